#!/usr/bin/env bash
# Apply with its checks and backup against the patch's own statements in the sqlite3 shell plus
# a copy of the file, side by side on a 40 MB data file (25,000 extra taxa per panel, an index
# on each panel's name column).
# Targets: the program takes at most 1.5 times the yardstick, and peaks under 40 MB of memory.
# Usage: scripts/benchmark.sh [rounds]   (from the project root; builds into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
build=${BUILD_DIR:-build}

make --no-print-directory program >/dev/null
cmake --build "$build" --target orva_patch_statements >/dev/null
program="$build/ORVAPatch-0613"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

measure() { # seconds and peak kilobytes of a command, as "S KB"
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
  cat "$work/time"
}

program_times=() yardstick_times=() peak_kb=0
for round in $(seq "$rounds"); do
  rm -rf "$work/p" "$work/s" && mkdir "$work/p" "$work/s"
  cp "$work/base.mdb" "$work/p/ORVAData.mdb"
  cp "$work/base.mdb" "$work/s/ORVAData.mdb"
  sync
  read -r seconds kb < <(measure "$program" --unattended --data-file "$work/p/ORVAData.mdb")
  [ -s "$work/p/ORVAData-before-0613.mdb" ] || { echo "round $round: the program made no backup" >&2; exit 1; }
  program_times+=("$seconds")
  (( kb > peak_kb )) && peak_kb=$kb
  sync
  read -r seconds _ < <(measure sh -c "cp '$work/s/ORVAData.mdb' '$work/s/copy.mdb' && sync '$work/s/copy.mdb' &&
                                     sqlite3 '$work/s/ORVAData.mdb' < '$work/statements.sql'")
  yardstick_times+=("$seconds")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
program_median=$(median "${program_times[@]}")
yardstick_median=$(median "${yardstick_times[@]}")
ratio=$(awk -v p="$program_median" -v y="$yardstick_median" 'BEGIN { printf "%.2f", p / y }')
peak_mb=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')

echo "data file:   ${size_mb} MB, ${rounds} rounds, medians"
echo "program:     ${program_median} s (Apply with checks and backup, --unattended)"
echo "yardstick:   ${yardstick_median} s (copy of the file + the patch's statements in sqlite3)"
echo "ratio:       ${ratio} (target at most 1.5)"
echo "peak memory: ${peak_mb} MB (target under 40)"
awk -v r="$ratio" -v m="$peak_mb" 'BEGIN { exit !(r <= 1.5 && m < 40) }' && echo "targets met" ||
  { echo "targets missed"; exit 1; }
