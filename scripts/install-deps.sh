#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, then SQLite's source for the
# Windows programs (fetch-sqlite.sh); does nothing when all are present.
# --list-missing only prints the missing packages, one a line, as package:architecture.
set -euo pipefail

# Each package for the machine's own architecture unless another is named: the Windows tests
# need some for both (the 32-bit side of Wine and its ODBC driver from i386).
native=$(dpkg --print-architecture)
packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools
  unixodbc unixodbc-dev libsqliteodbc sqlite3 libsqlite3-dev doctest-dev
  fonts-dejavu-core fonts-liberation time
  bsdutils
  # The Windows programs, built with MinGW-w64 and run under Wine (32-bit side from i386).
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine64 wine32:i386 libodbc2:i386 libsqliteodbc:i386
  xvfb xdotool gcc-multilib
  # chattr, which makes a file that Wine must not write even for root in the Windows tests.
  e2fsprogs
  # Signing the release.
  osslsigncode
)
# The npm client fetches SQLite's source for the Windows programs; one that came with another
# Node.js (which Debian's npm package would conflict with) serves as well.
command -v npm >/dev/null || packages+=(npm)

# A package is there when dpkg has it installed for that architecture, or for all of them.
installed=$(dpkg-query -W -f='${Package}:${Architecture} ${Status}\n' |
            awk '$3 == "ok" && $4 == "installed" { print $1 }')
missing=()
for p in "${packages[@]}"; do
  [[ "$p" == *:* ]] || p=$p:$native
  grep -qxF -e "$p" -e "${p%:*}:all" <<<"$installed" || missing+=("$p")
done
if [ "${1:-}" = --list-missing ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}. Run as root (or install them) and try again." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

"$(dirname "$0")/fetch-sqlite.sh"
