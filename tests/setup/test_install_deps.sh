#!/bin/sh
# What scripts/install-deps.sh finds missing on machines that have only some of its packages:
# dpkg's own dpkg-query reads a package database made here (DPKG_ADMINDIR), one per case.
# Usage: test_install_deps.sh INSTALL_DEPS_SCRIPT
set -eu
script=$1
native=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# One stanza of dpkg's status file, as dpkg writes it: package, architecture, status, version.
stanza() {
  printf 'Package: %s\nStatus: %s\nPriority: optional\nSection: libs\nMaintainer: Debian\n' "$1" "$3"
  printf 'Architecture: %s\n' "$2"
  [ "$2" = all ] || printf 'Multi-Arch: same\n'
  printf 'Version: %s\nDescription: %s\n\n' "$4" "$1"
}

# case name | packages dpkg knows (package arch status-words version, ';' between) |
# must be missing | must not be missing
while IFS='|' read -r name known wanted unwanted; do
  [ -n "$name" ] || continue
  mkdir -p "$work/$name/updates"
  echo "$known" | tr ';' '\n' | while read -r package arch want flag state version; do
    [ -n "$package" ] || continue
    [ "$arch" = native ] && arch=$native
    stanza "$package" "$arch" "$want $flag $state" "$version"
  done > "$work/$name/status"
  missing=$(DPKG_ADMINDIR="$work/$name" "$script" --list-missing)
  for p in $wanted; do
    echo "$missing" | grep -qxF "$(echo "$p" | sed "s/:native$/:$native/")" ||
      { echo "$name: $p is not reported missing"; failures=$((failures + 1)); }
  done
  for p in $unwanted; do
    ! echo "$missing" | grep -qxF "$(echo "$p" | sed "s/:native$/:$native/")" ||
      { echo "$name: $p is reported missing although installed"; failures=$((failures + 1)); }
  done
done <<'CASES'
only the 32-bit SQLite ODBC driver|libsqliteodbc i386 install ok installed 0.9998-3+b1|libsqliteodbc:native libodbc2:i386|libsqliteodbc:i386
only the 64-bit SQLite ODBC driver|libsqliteodbc native install ok installed 0.9998-3+b1|libsqliteodbc:i386|libsqliteodbc:native
both drivers and the 32-bit driver manager|libsqliteodbc native install ok installed 0.9998-3+b1;libsqliteodbc i386 install ok installed 0.9998-3+b1;libodbc2 i386 install ok installed 2.3.11-2+deb12u1||libsqliteodbc:native libsqliteodbc:i386 libodbc2:i386
a package for all architectures|fonts-dejavu-core all install ok installed 2.37-6;time native install ok installed 1.9-0.2|osslsigncode:native|fonts-dejavu-core:native time:native
removed with its settings kept, and held|libsqliteodbc i386 deinstall ok config-files 0.9998-3+b1;cmake native hold ok installed 3.25.1-1|libsqliteodbc:i386|cmake:native
an empty machine||libsqliteodbc:native libsqliteodbc:i386 wine32:i386 osslsigncode:native|
CASES

[ "$failures" -eq 0 ] || exit 1
echo "install-deps.sh: every case reports exactly the missing packages"
