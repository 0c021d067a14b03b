#!/usr/bin/env bash
# Apply with its checks and backup against the patch's own statements in the sqlite3 shell plus
# a copy of the file, side by side on a 40 MB data file (25,000 extra taxa per panel, an index
# on each panel's name column), and the same Apply by the x86 Windows program under Wine.
# Targets: the program takes at most 1.5 times the yardstick, and peaks under 40 MB of memory;
# the x86 program under Wine takes at most 1.5 times the Linux program; --check on the patched
# file takes under a second.
# Usage: scripts/benchmark.sh [rounds]   (from the project root; builds into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
build=${BUILD_DIR:-build}

number=$(scripts/patch-field.sh PATCH_NUMBER)
make --no-print-directory program "dist/windows-x86/ORVAPatch-$number.exe" >/dev/null
cmake --build "$build" --target orva_patch_statements >/dev/null
program="$build/ORVAPatch-$number"
windows_program="dist/windows-x86/ORVAPatch-$number.exe"

work=$(mktemp -d)
# The Windows program runs in a Wine prefix of its own, whose wineserver stays up between the
# runs as a Windows machine's system does.
export WINEPREFIX="$work/wine" WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
wine wineboot --init >/dev/null 2>&1
"$wineserver" -w
"$wineserver" -p
"$build/bench/orva_patch_statements" > "$work/statements.sql"

# The demo file, grown by 25,000 taxa with notes in every panel, each panel's names indexed.
sqlite3 "$work/base.mdb" < tests/fixtures/orvadata.sql
{
  echo "BEGIN;"
  sqlite3 "$work/base.mdb" "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%BASE'" |
    while read -r taxa; do
      notes=${taxa%BASE}INFO
      echo "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 25999)
            INSERT INTO $taxa (ID, TAXA) SELECT i, 'Extra $taxa taxon ' || i FROM n;"
      echo "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 25999)
            INSERT INTO $notes (ID, Comment) SELECT i, 'Extra taxon ' || i || ' of $taxa. ' ||
              substr(hex(randomblob(64)), 1, 84) FROM n;"
      echo "CREATE INDEX ${taxa}_names ON $taxa (TAXA);"
    done
  echo "COMMIT;"
} | sqlite3 "$work/base.mdb"
size_mb=$(( $(stat -c %s "$work/base.mdb") / 1048576 ))

measure() { # seconds (to the millisecond: time's own are hundredths) and peak kilobytes of a command, as "S KB"
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }') $(cat "$work/time")"
}

program_times=() yardstick_times=() windows_times=() check_times=() peak_kb=0
for round in $(seq "$rounds"); do
  rm -rf "$work/p" "$work/s" "$work/w" && mkdir "$work/p" "$work/s" "$work/w"
  cp "$work/base.mdb" "$work/p/ORVAData.mdb"
  cp "$work/base.mdb" "$work/s/ORVAData.mdb"
  cp "$work/base.mdb" "$work/w/ORVAData.mdb"
  sync
  read -r seconds kb < <(measure "$program" --unattended --data-file "$work/p/ORVAData.mdb")
  [ -s "$work/p/ORVAData-before-$number.mdb" ] || { echo "round $round: the program made no backup" >&2; exit 1; }
  program_times+=("$seconds")
  (( kb > peak_kb )) && peak_kb=$kb
  sync
  # The detection rule's question, on the file just patched: exit 0.
  "$program" --check --data-file "$work/p/ORVAData.mdb" >/dev/null ||
    { echo "round $round: --check did not find the patched file at the patch" >&2; exit 1; }
  read -r seconds _ < <(measure "$program" --check --data-file "$work/p/ORVAData.mdb")
  check_times+=("$seconds")
  read -r seconds _ < <(measure sh -c "cp '$work/s/ORVAData.mdb' '$work/s/copy.mdb' && sync '$work/s/copy.mdb' &&
                                     sqlite3 '$work/s/ORVAData.mdb' < '$work/statements.sql'")
  yardstick_times+=("$seconds")
  sync
  read -r seconds _ < <(measure wine "$windows_program" --unattended --data-file "$work/w/ORVAData.mdb")
  [ -s "$work/w/ORVAData-before-$number.mdb" ] || { echo "round $round: the Windows program made no backup" >&2; exit 1; }
  windows_times+=("$seconds")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
program_median=$(median "${program_times[@]}")
yardstick_median=$(median "${yardstick_times[@]}")
windows_median=$(median "${windows_times[@]}")
check_median=$(median "${check_times[@]}")
ratio=$(awk -v p="$program_median" -v y="$yardstick_median" 'BEGIN { printf "%.2f", p / y }')
windows_ratio=$(awk -v w="$windows_median" -v p="$program_median" 'BEGIN { printf "%.2f", w / p }')
size_kb() { echo $(( $(stat -c %s "$1") / 1024 )); }
peak_mb=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')

echo "data file:   ${size_mb} MB, ${rounds} rounds, medians"
echo "program:     ${program_median} s (Apply with checks and backup, --unattended)"
echo "yardstick:   ${yardstick_median} s (copy of the file + the patch's statements in sqlite3)"
echo "ratio:       ${ratio} (target at most 1.5)"
echo "peak memory: ${peak_mb} MB (target under 40)"
echo "x86 program: ${windows_median} s under Wine, ${windows_ratio} times the Linux program's (target at most 1.5)"
echo "--check:     ${check_median} s on the patched file (target under 1)"
echo "sizes:       Linux program $(size_kb "$program") KB, x86 program $(size_kb "$windows_program") KB"
awk -v r="$ratio" -v m="$peak_mb" -v w="$windows_ratio" -v c="$check_median" \
    'BEGIN { exit !(r <= 1.5 && m < 40 && w <= 1.5 && c < 1) }' &&
  echo "targets met" ||
  { echo "targets missed"; exit 1; }
