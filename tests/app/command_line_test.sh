#!/usr/bin/env bash
# Runs the ragfight program with good and bad command lines and checks what it answers.
# Usage: command_line_test.sh path/to/ragfight
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0

# expect CODE TEXT ARGS... : exit status CODE and TEXT somewhere in stdout+stderr (TEXT may be empty)
expect() {
    local code="$1" text="$2"
    shift 2
    local out status
    out="$("$bin" "$@" 2>&1)"
    status=$?
    if [[ $status -ne $code ]]; then
        echo "FAIL: ragfight $* -> exit $status, expected $code"
        echo "$out" | head -20
        failures=$((failures + 1))
    elif [[ -n "$text" && "$out" != *"$text"* ]]; then
        echo "FAIL: ragfight $* -> output lacks \"$text\""
        echo "$out" | head -20
        failures=$((failures + 1))
    fi
}

# Usage errors: status 2, the problem named, the usage shown.
expect 2 "--bogus" --bogus
expect 2 "Usage:" --bogus
expect 2 "--frames" --frames
expect 2 "--frames" --frames abc
expect 2 "--frames" --frames -1
expect 2 "--frames" --frames 1.5
expect 2 "--seed" --seed -3
expect 2 "--seed" --seed 99999999999999999999999
expect 2 "--seconds" --seconds 0
expect 2 "--seconds" --seconds nan
expect 2 "--seconds" --seconds -2
expect 2 "--content" --content "$work/does-not-exist"
expect 2 "" extra-positional
expect 2 "" sim --seconds x
expect 2 "" sim --autoplay=maybe
expect 2 "" check "$work/does-not-exist"
expect 2 "" check a b

# Help is not an error.
expect 0 "--headless" --help
expect 0 "--autoplay" sim --help

# A short headless run exits 0 and keeps its settings in the given folder.
expect 0 "" --headless --frames 3 --seed 1 --data-dir "$work/data"
[[ -d "$work/data" ]] || { echo "FAIL: no settings folder after a headless run"; failures=$((failures + 1)); }

# The simulation prints one JSON line on stdout.
line="$("$bin" sim --seconds 0.5 --seed 9 2>/dev/null)"
if [[ "$line" != "{"*"\"seed\":9"*"}" ]]; then
    echo "FAIL: sim printed: $line"
    failures=$((failures + 1))
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures command-line check(s) failed"
    exit 1
fi
echo "command-line checks passed"
