#!/usr/bin/env bash
# Starts the demo program beside its data file: in its window where there is a display,
# otherwise unattended, printing what the window would show.
set -euo pipefail
program="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: applying the patch to the demo data file unattended."
  exec "$program" --unattended
fi
exec "$program"
