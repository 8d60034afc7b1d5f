#!/bin/sh
# Builds the fuzz targets (tests/fuzz/) with clang against libFuzzer and the
# address and undefined-behaviour sanitizers in build-fuzz/, then fuzzes each
# target for the given seconds (default 60), starting from its seed corpus.
# New inputs go to build-fuzz/corpus/<target>/; a crash, hang or excess of
# memory leaves its input in build-fuzz/findings/<target>/ and fails the run.
# TAVLO_FUZZ_TARGETS limits the run to some targets, TAVLO_FUZZ_PARALLEL runs
# that many targets at once (default 1).
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
./scripts/install-deps.sh clang libclang-rt-14-dev
BUILD_DIR=${TAVLO_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTAVLO_FUZZ=ON -DTAVLO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_targets ${TAVLO_JOBS:+-j "$TAVLO_JOBS"}

TARGETS=${TAVLO_FUZZ_TARGETS:-$(ls tests/fuzz/corpus)}
PARALLEL=${TAVLO_FUZZ_PARALLEL:-1}
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
fuzz() {
    target=$1
    mkdir -p "$BUILD_DIR/corpus/$target" "$BUILD_DIR/findings/$target"
    # The CGNS library leaks what a failed open allocated: a leak check after every such input would
    # cost more than the input; leaks are still checked when the target ends.
    leaks=1
    [ "$target" = cgns ] && leaks=0
    "$BUILD_DIR/tests/fuzz/fuzz_$target" "$BUILD_DIR/corpus/$target" "tests/fuzz/corpus/$target" \
        -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -detect_leaks=$leaks \
        -artifact_prefix="$BUILD_DIR/findings/$target/" >"$BUILD_DIR/findings/$target.log" 2>&1
}
running=0
pids=""
for target in $TARGETS; do
    echo "fuzzing $target for $SECONDS_EACH s"
    fuzz "$target" &
    pids="$pids $!:$target"
    running=$((running + 1))
    if [ "$running" -ge "$PARALLEL" ]; then
        for entry in $pids; do
            wait "${entry%%:*}" || { echo "FAILED: ${entry#*:} (see $BUILD_DIR/findings/${entry#*:}.log)"; status=1; }
        done
        pids=""
        running=0
    fi
done
for entry in $pids; do
    wait "${entry%%:*}" || { echo "FAILED: ${entry#*:} (see $BUILD_DIR/findings/${entry#*:}.log)"; status=1; }
done
for target in $TARGETS; do
    grep -h "stat::number_of_executed_units\|stat::peak_rss_mb" "$BUILD_DIR/findings/$target.log" |
        sed "s/^/$target: /"
done
exit $status
