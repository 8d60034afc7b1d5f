#!/bin/sh
# Configures and builds Tavlo (Release) in build/ with Ninja: the targets given
# (./scripts/build.sh tavlo builds only the program), or everything with the tests.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${TAVLO_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$BUILD_DIR" ${TAVLO_JOBS:+-j "$TAVLO_JOBS"} --target "$@"
else
    cmake --build "$BUILD_DIR" ${TAVLO_JOBS:+-j "$TAVLO_JOBS"}
fi
