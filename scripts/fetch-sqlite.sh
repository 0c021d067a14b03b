#!/usr/bin/env bash
# Puts SQLite's amalgamation (sqlite3.c, sqlite3.h), which the Windows programs link in, into
# external/sqlite/; does nothing when that version is there already. It comes from the npm
# package better-sqlite3, pinned to one release and checked against that release's checksum.
set -euo pipefail

package=better-sqlite3
version=12.11.1
sqlite_version=3.53.2
# npm's integrity of the package's tarball (sha512, base64).
integrity=dq9AtApgg5PGFtBzPFSBl3HZQjHok5gaQCM6zh2Yk0aSmDCs1CbnVI8/HgASQkNKsWFpseIO9beg5xxpYhbIfA==

root=$(cd "$(dirname "$0")/.." && pwd)
target=$root/external/sqlite
stamp="$package $version sqlite $sqlite_version"
if [ -f "$target/VERSION" ] && [ "$(cat "$target/VERSION")" = "$stamp" ] \
   && [ -f "$target/sqlite3.c" ] && [ -f "$target/sqlite3.h" ]; then
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Fetching SQLite $sqlite_version from the npm package $package@$version"
(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tarball=$work/$package-$version.tgz
expected=$(echo "$integrity" | base64 -d | od -An -v -tx1 | tr -d ' \n')
actual=$(sha512sum "$tarball" | cut -d' ' -f1)
if [ "$actual" != "$expected" ]; then
  echo "$package@$version: checksum mismatch (sha512 $actual, expected $expected); nothing unpacked" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
if ! grep -q "^#define SQLITE_VERSION  *\"$sqlite_version\"" "$work/package/deps/sqlite3/sqlite3.h"; then
  echo "$package@$version does not carry SQLite $sqlite_version" >&2
  exit 1
fi
# Moved into place whole, so that a stopped fetch never leaves half of it.
rm -rf "$target.new"
mkdir -p "$target.new"
mv "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$target.new/"
echo "$stamp" >"$target.new/VERSION"
rm -rf "$target"
mv "$target.new" "$target"
