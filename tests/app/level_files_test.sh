#!/usr/bin/env bash
# Level files on the command line: `check --level` names each problem, `sim --level` plays a level
# file to its end, `balance --levels` reports on a folder of them, and `--import` takes a good file
# into the data folder's levels and leaves them as they were for a bad one.
# Usage: level_files_test.sh path/to/ragfight path/to/content
set -u
bin="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect CODE TEXT ARGS... : exit status CODE and TEXT somewhere in stdout+stderr
expect() {
    local code="$1" text="$2"
    shift 2
    local out status
    out="$("$bin" "$@" 2>&1)"
    status=$?
    if [[ $status -ne $code ]]; then
        fail "ragfight $* -> exit $status, expected $code"
        echo "$out" | tail -20
    elif [[ -n "$text" && "$out" != *"$text"* ]]; then
        fail "ragfight $* -> output lacks \"$text\""
        echo "$out" | tail -20
    fi
}

mkdir -p "$work/levels"
cp "$content/scenes/Classic_4.json" "$work/levels/Ledges.json"
cp "$content/scenes/Hazard_7.json" "$work/levels/Saws.json"
printf '{"objects": [{"prefab": "../../../etc/passwd"}]}' >"$work/escape.json"
printf '{"objects": [{"prefab": "arena/no_such_room"}]}' >"$work/unknown.json"
printf '{"objects": [{"set": {"x": %s%s}}]}' "$(printf '[%.0s' $(seq 100))" "$(printf ']%.0s' $(seq 100))" >"$work/deep.json"
printf '{"objects": [{"prefab": "fighters/player", "position": [1e999, 0]}]}' >"$work/nan.json"
head -c 2000000 /dev/zero | tr '\0' ' ' >"$work/huge.json"
printf '{"objects": []}' >"$work/empty-level.json"

expect 0 "level check: $work/levels/Ledges.json: OK" check "$content" --level "$work/levels/Ledges.json"
expect 1 "leaves the game's folders" check --level "$work/escape.json"
expect 1 "arena/no_such_room" check --level "$work/unknown.json"
expect 1 "nested more than 32 deep" check --level "$work/deep.json"
expect 1 "number overflow" check --level "$work/nan.json"
expect 1 "expected at most 1048576" check --level "$work/huge.json"
expect 1 "has no player" check --level "$work/empty-level.json"
expect 1 "no such file" check --level "$work/missing.json"
# Several files: each is named, good or bad.
expect 1 "Saws.json: OK" check --level "$work/levels/Saws.json" --level "$work/escape.json"

# A level file plays to its end with the bot, as the scene of its own name.
out="$("$bin" sim --level "$work/levels/Ledges.json" --autoplay --seed 3 --seconds 200 2>/dev/null)"
status=$?
[[ $status -eq 0 ]] || fail "sim --level exited $status: $out"
[[ "$out" == *'"scene":"Ledges.json"'* ]] || fail "sim --level names another scene: $out"
[[ "$out" == *'"outcome":"won"'* || "$out" == *'"outcome":"lost"'* ]] || fail "sim --level did not play to an end: $out"
expect 1 "leaves the game's folders" sim --level "$work/escape.json" --autoplay --seed 1
expect 2 "--level" sim --level "$work/levels/Ledges.json" --scene Classic_4

# balance over a folder: a row per file.
expect 0 "" balance --levels "$work/levels" --seeds 2 --jobs 2 --out "$work/report"
grep -q "Ledges.json" "$work/report/balance.md" || fail "balance --levels has no row for Ledges.json"
grep -q "Saws.json" "$work/report/balance.md" || fail "balance --levels has no row for Saws.json"
expect 2 "" balance --levels "$work/levels" --mode Classic

# --import: a good file comes in, a bad one changes nothing saved.
expect 0 "" --headless --frames 30 --data-dir "$work/data" --import "$work/levels/Saws.json"
[[ -f "$work/data/levels/level-1.json" ]] || fail "--import stored no level"
before="$(cat "$work/data/levels/index.json")"
expect 0 "leaves the game's folders" --headless --frames 30 --data-dir "$work/data" --import "$work/escape.json"
[[ "$(cat "$work/data/levels/index.json")" == "$before" ]] || fail "a refused --import changed the index"
[[ ! -f "$work/data/levels/level-2.json" ]] || fail "a refused --import stored a level"

if [[ $failures -gt 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "level files: all good"
