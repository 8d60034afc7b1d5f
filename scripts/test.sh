#!/bin/sh
# Installs what is missing, builds, and runs every test under a virtual X
# server (Mesa's llvmpipe gives the GL tests a real OpenGL context).
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${TAVLO_BUILD_DIR:-build}
exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$BUILD_DIR" --output-on-failure
