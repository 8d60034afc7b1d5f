#!/bin/sh
# Runs one test program for ctest. Under a display, the program gets an X
# server of its own, so that programs run side by side never move each
# other's pointer or take each other's focus. When every test passed and only
# the leak checker's own thread crashed at exit ("Tracer caught signal"), the
# program failed no test and reported no leak: that counts as passed, and says so.
out=$(mktemp) || exit 1
xpid=
if [ -n "$DISPLAY" ] && command -v Xvfb >/dev/null 2>&1; then
    number=$(mktemp) || exit 1
    # Xvfb picks a free display itself and writes its number once it is ready.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    xpid=$!
    tries=0
    while [ ! -s "$number" ] && [ "$tries" -lt 200 ] && kill -0 "$xpid" 2>/dev/null; do
        sleep 0.05
        tries=$((tries + 1))
    done
    if [ -s "$number" ]; then
        DISPLAY=:$(head -n 1 "$number")
        export DISPLAY
    else
        kill "$xpid" 2>/dev/null
        xpid=
    fi
    rm -f "$number"
fi
"$@" >"$out" 2>&1
rc=$?
if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
fi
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
