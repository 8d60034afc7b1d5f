#!/bin/sh
# Installs what is missing, builds the program alone (the tests have their own
# build in scripts/test.sh), and starts Tavlo with the given arguments.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh tavlo
BUILD_DIR=${TAVLO_BUILD_DIR:-build}
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    echo "No display: Tavlo runs under a virtual X display (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$BUILD_DIR/tavlo" "$@"
fi
exec "$BUILD_DIR/tavlo" "$@"
