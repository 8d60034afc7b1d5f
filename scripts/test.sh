#!/bin/sh
# Installs what is missing, builds every test with AddressSanitizer,
# UndefinedBehaviorSanitizer and every assertion on in a build folder of its own (build-sanitize/;
# scripts/run.sh keeps the Release build in build/), and runs them under a
# virtual X server (Mesa's llvmpipe gives the GL tests a real OpenGL context).
# The fuzz targets' corpora are replayed as tests of their own.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR=${TAVLO_TEST_BUILD_DIR:-build-sanitize}
# Debug keeps every assertion on (no NDEBUG, and Qt's CMake files add
# QT_NO_DEBUG to every other build type); -O1 keeps the tests quick.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTAVLO_SANITIZE=ON \
    -DTAVLO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" ${TAVLO_JOBS:+-j "$TAVLO_JOBS"}
# Each test program keeps its settings in a home of its own, so they run side by side.
exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$BUILD_DIR" \
    --parallel "${TAVLO_JOBS:-$(nproc)}" --output-on-failure
