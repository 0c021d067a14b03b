#!/bin/sh
# Runs the Windows tests under Wine: usage run-under-wine.sh <wine> <tests.exe> <prefix folder>.
# The prefix is made on first use. The tests run inside a pseudo-terminal, so that they have a
# console that a program they start can attach to; their report goes through a file.
set -eu
wine=$1
tests=$2
export WINEPREFIX=$3
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
script -qec "\"$wine\" \"$tests\" >\"$report\" 2>&1" /dev/null >/dev/null || status=$?
cat "$report"
exit "$status"
