#!/usr/bin/env bash
# Runs the window tests on a virtual X display with no window manager.
#   xvfb_window_test.sh XVFB_RUN ENGINE_TESTS
# A display that does not come up (a busy machine, or another xvfb-run taking the same display
# number at the same instant) is no fault of the window code: it is tried again, up to three times,
# and after that the test is reported skipped (exit 77), not failed.
set -u
xvfb_run="$1"
tests="$2"
for attempt in 1 2 3; do
    out="$("$xvfb_run" -a -n $((70 + attempt * 5)) -s "-screen 0 1600x900x24" \
        "$tests" --gtest_filter='WindowOnXTest.*' 2>&1)"
    status=$?
    if [[ $status -ne 0 && ( "$out" == *"xvfb-run: error"* || "$out" == *"No available video device"* ||
                             "$out" == *"no video display"* ) ]]; then
        echo "note: the virtual display did not come up (attempt $attempt); trying again"
        sleep 1
        continue
    fi
    echo "$out"
    exit $status
done
echo "$out"
echo "skipped: no virtual display could be started in three attempts; the window was not checked"
exit 77
