#!/bin/sh
# Configures and builds Tavlo (Release) in build/ with Ninja.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${TAVLO_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" ${TAVLO_JOBS:+-j "$TAVLO_JOBS"}
