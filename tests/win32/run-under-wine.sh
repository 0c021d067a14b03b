#!/bin/sh
# Runs a Windows test program under Wine, in the session's prefix (wine-session.sh makes it):
# usage run-under-wine.sh <wine> <tests.exe> <session state folder> [arguments]. The tests run inside
# a pseudo-terminal, so that they have a console that a program they start can attach to;
# their report goes through a file. Every Wine program of the session is shown on the session's
# X server, the first one's desktop process included.
set -eu
wine=$1
tests=$2
wine_state=$3
. "$(dirname "$0")/wine-environment.sh"
shift 3
report=$(mktemp)
trap 'rm -f "$report"' EXIT
command="\"$wine\" \"$tests\""
for argument in "$@"; do
  command="$command \"$argument\""
done
status=0
script -qec "$command >\"$report\" 2>&1" /dev/null >/dev/null || status=$?
cat "$report"
exit "$status"
