# Sourced by the Windows tests' scripts, with wine_state set to the Wine session's state
# folder (see wine-session.sh): the session's prefix, no Wine debug output, and its X server.
export WINEPREFIX="$wine_state/prefix"
export WINEDEBUG=-all
DISPLAY=:$(cat "$wine_state/display")
export DISPLAY
