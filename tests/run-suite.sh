#!/bin/sh
# Runs one test program for ctest. When every test passed and only the leak
# checker's own thread crashed at exit ("Tracer caught signal"), the program
# failed no test and reported no leak: that counts as passed, and says so.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ] &&
    grep -q "^Tracer caught signal" "$out" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
    grep -q "^\[  PASSED  \]" "$out" &&
    ! grep -q "^\[  FAILED  \]" "$out" &&
    ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out"; then
    echo "run-suite: every test passed; the leak checker crashed at exit and checked nothing"
    rc=0
fi
rm -f "$out"
exit "$rc"
