#!/bin/sh
# One Wine session for all the Windows tests of a build folder:
#   wine-session.sh start|stop <wine> <wineserver> <Xvfb> <state folder>
# start makes the Wine prefix <state folder>/prefix on first use (windows left unmanaged, so
# that Wine does not wait on a window manager there is none of), keeps a wineserver running
# for the whole session and starts one X server (Xvfb), whose display number it writes to
# <state folder>/display. stop ends both.
set -eu
action=$1
wine=$2
wineserver=$3
xvfb=$4
state=$5
export WINEPREFIX="$state/prefix"
export WINEDEBUG=-all
mkdir -p "$state"

case $action in
start)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    "$wineserver" -w
  fi
  # Fails when one is running for the prefix already, which serves as well.
  "$wineserver" -p </dev/null >/dev/null 2>&1 || true
  # An X server left by a session that was interrupted before its stop goes first.
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
  fi
  rm -f "$state/display"
  "$xvfb" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" </dev/null >/dev/null 2>&1 &
  echo $! >"$state/xvfb.pid"
  # The display number is written once the server accepts clients.
  tries=0
  until [ -s "$state/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  ;;
stop)
  "$wineserver" -k 2>/dev/null || true
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid" "$state/display"
  fi
  ;;
esac
