#!/usr/bin/env bash
# Starts the demo program beside its data file; without a display it cannot open its window.
set -euo pipefail
program="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the patch window cannot be opened here (set DISPLAY, or run under xvfb-run)." >&2
  exit 1
fi
exec "$program"
