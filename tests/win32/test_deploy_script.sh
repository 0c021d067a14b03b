#!/bin/sh
# The deployment kit's Deploy-ORVAPatch.cmd under Wine's cmd, with the Windows programs that
# `make windows` built laid out as a release holds them, on real data files: one table of PCs,
# each an Access driver list in the registry, a data file and a log folder.
# Usage: test_deploy_script.sh WINE STATE_FOLDER KIT_FOLDER X86_PROGRAM X64_PROGRAM LINUX_PROGRAM FIXTURE_SQL
# (STATE_FOLDER holds the Wine prefix and display of wine-session.sh.)
set -eu
wine=$1
state=$2
kit_source=$3
x86_program=$4
x64_program=$5
linux_program=$6
fixture=$7
wine_state=$state
. "$(dirname "$0")/wine-environment.sh"
for program in "$x86_program" "$x64_program"; do
  [ -f "$program" ] || { echo "$program is missing: make windows builds it"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "$WINEPREFIX/dosdevices/unc/orvaserver/rollout logs"' EXIT
failures=0
fail() {
  echo "$name: $*"
  failures=$((failures + 1))
}

# The release's layout: the scripts beside x86\ and x64\, in a folder whose name has no blank
# (cmd /c takes a first word in quotes as the whole command).
kit=$work/kit
mkdir -p "$kit/x86" "$kit/x64"
cp "$kit_source"/* "$kit/"
cp "$x86_program" "$kit/x86/"
cp "$x64_program" "$kit/x64/"
windows() { printf 'Z:%s\n' "$1" | tr / '\\'; }
drivers='HKLM\SOFTWARE\ODBC\ODBCINST.INI\ODBC Drivers'
mdb='Microsoft Access Driver (*.mdb)'
accdb='Microsoft Access Driver (*.mdb, *.accdb)'
# The log folder on a share, \\orvaserver\rollout logs, which Wine serves from dosdevices/unc.
mkdir -p "$WINEPREFIX/dosdevices/unc/orvaserver" "$work/share"
ln -sfn "$work/share" "$WINEPREFIX/dosdevices/unc/orvaserver/rollout logs"
local_logs=$WINEPREFIX/drive_c/ProgramData/ORVAPatch
history() { sqlite3 "$1" "SELECT COUNT(*) FROM updates WHERE Reason = 'Patch 0613'"; }

# PC | Access drivers in the registry (view:name) | data file | log folder |
# exit status (cmd's, as Linux sees its low byte) | program | --check's status | the patch's
while IFS='|' read -r name registered data share status bits check patch; do
  [ -n "$name" ] || continue
  failures_before=$failures
  for view in 32 64; do
    for driver in "$mdb" "$accdb"; do
      "$wine" reg delete "$drivers" /v "$driver" /reg:$view /f >/dev/null 2>&1 || true
    done
  done
  for entry in $registered; do
    [ "$entry" != none ] || continue
    driver=$mdb
    [ "${entry#*:}" = accdb ] && driver=$accdb
    "$wine" reg add "$drivers" /v "$driver" /t REG_SZ /d Installed /reg:"${entry%%:*}" /f >/dev/null 2>&1 ||
      fail "reg add $entry failed"
  done
  folder="$work/$name/ORVA (x86) Daten & Co"
  mkdir -p "$folder"
  path=$folder/ORVAData.mdb
  [ "$data" = none ] || sqlite3 "$path" < "$fixture"
  [ "$data" != patched ] || "$linux_program" --unattended --data-file "$path" >/dev/null ||
    fail "the Linux program did not patch the file"
  holder=
  if [ "$data" = held ]; then
    # The compendium at work: its write lock held, readers let on.
    mkfifo "$work/$name/hold"
    sqlite3 "$path" < "$work/$name/hold" &
    holder=$!
    exec 3>"$work/$name/hold"
    echo "BEGIN IMMEDIATE; UPDATE updates SET Reason = Reason;" >&3
    tries=0
    while sqlite3 "$path" "BEGIN IMMEDIATE; ROLLBACK;" >/dev/null 2>&1; do
      tries=$((tries + 1))
      [ $tries -lt 100 ] || { fail "the write lock was never held"; break; }
      sleep 0.1
    done
  fi
  before=$(cat "$path" 2>/dev/null | md5sum)
  rm -rf "$local_logs" "$work/share"/*
  log_folder=
  case $share in
  share) log_folder='\\orvaserver\rollout logs\' ;;
  unreachable) log_folder='\\nosuchserver\logs' ;;
  esac
  if [ -n "$log_folder" ]; then
    (cd "$work" && "$wine" cmd /c "$(windows "$kit")\\Deploy-ORVAPatch.cmd" "$(windows "$path")" "$log_folder") \
      > "$work/$name/out" 2>&1 && code=0 || code=$?
  else
    (cd "$work" && "$wine" cmd /c "$(windows "$kit")\\Deploy-ORVAPatch.cmd" "$(windows "$path")") \
      > "$work/$name/out" 2>&1 && code=0 || code=$?
  fi
  if [ -n "$holder" ]; then
    echo "ROLLBACK;" >&3
    exec 3>&-
    wait "$holder" || true
  fi
  out=$(tr -d '\r' < "$work/$name/out")
  # The program's own status: the patch's, or --check's where the patch did not run.
  result=$check
  [ "$patch" = - ] || result=$patch

  [ "$code" = $((status % 256)) ] || fail "exit status $code, not that of $status"
  printf '%s\n' "$out" | tail -n 1 | grep -q "^Deploy-ORVAPatch: program status $result, exit $status (" ||
    fail "the last line is not the statuses: $(printf '%s\n' "$out" | tail -n 1)"
  printf '%s\n' "$out" | grep -qF "Deploy-ORVAPatch: program $(windows "$kit")\\$bits\\ORVAPatch-0613.exe (" ||
    fail "not the $bits program"
  printf '%s\n' "$out" | grep -qx "Deploy-ORVAPatch: --check ended with $check" || fail "--check did not end with $check"
  if [ "$patch" = - ]; then
    ! printf '%s\n' "$out" | grep -q "the patch ended" || fail "the patch ran"
    [ "$data" = none ] || [ "$(cat "$path" | md5sum)" = "$before" ] || fail "the data file changed"
  else
    printf '%s\n' "$out" | grep -qx "Deploy-ORVAPatch: the patch ended with $patch" || fail "the patch did not end with $patch"
  fi
  if [ "$patch" = 0 ] || [ "$data" = patched ]; then
    [ "$(history "$path")" = 1 ] || fail "the data file is not patched"
  elif [ "$data" != none ]; then
    [ "$(cat "$path" | md5sum)" = "$before" ] || fail "the data file changed"
  fi
  # The local log: one run's records for --check and one for the patch, then the script's own.
  logs=$(ls "$local_logs"/ORVAPatch-0613-*.log 2>/dev/null || true)
  runs=1
  [ "$patch" = - ] || runs=2
  if [ "$(echo "$logs" | wc -w)" != 1 ]; then
    fail "no local log in C:\\ProgramData\\ORVAPatch"
  else
    [ "$(grep -c '^start ' "$logs")" = $runs ] || fail "the local log does not hold $runs runs"
    last=$(tail -n 1 "$logs" | tr -d '\r')
    [ "$last" = "deploy program=$bits check=$check status=$result exit=$status" ] || fail "the log ends: $last"
  fi
  case $share in
  share)
    cmp -s "$logs" "$work/share/$(basename "$logs")" || fail "the log was not copied to the share"
    printf '%s\n' "$out" | grep -q "^Deploy-ORVAPatch: log copied to " || fail "the copy is not told" ;;
  unreachable)
    printf '%s\n' "$out" | grep -q "^Deploy-ORVAPatch: the log could not be copied to " || fail "the failed copy is not told" ;;
  esac
  [ $failures = "$failures_before" ] || { echo "--- $name: the script's output"; printf '%s\n' "$out"; }
done <<'CASES'
fresh PC, Windows' 32-bit driver|32:mdb|fresh|none|0|x86|3|0
patched PC: --check says so, no run|32:mdb|patched|none|0|x86|0|-
data file in use: retry later|32:mdb 64:accdb|held|none|1618|x86|3|75
log copied to a share|32:accdb|fresh|share|0|x86|3|0
share that cannot be reached: the result stands|32:mdb|fresh|unreachable|0|x86|3|0
only the 64-bit Access Database Engine|64:accdb|fresh|none|0|x64|3|0
no Access driver: the x86 program, a SQLite file needs none|none|fresh|none|0|x86|3|0
no data file|32:mdb|none|none|2|x86|2|-
CASES

[ $failures = 0 ] || { echo "$failures failures"; exit 1; }
echo "every case passed"
