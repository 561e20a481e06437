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
# An empty folder name is refused rather than read as the default folder.
expect 2 "expected a folder, got an empty name" --headless --frames 1 --data-dir ""
expect 2 "expected a folder, got an empty name" sim --data-dir ""
# A tool that could not do all of its job says so and fails.
expect 1 "Sound recording not written" --headless --frames 3 --record-audio /dev/full --data-dir "$work/data"
expect 2 "--content" --content "$work/does-not-exist"
expect 2 "" extra-positional
expect 2 "" sim --seconds x
expect 2 "" sim --autoplay=maybe
expect 2 "--policy" sim --policy sprint
expect 2 "--policy bot" sim --autoplay --policy chase
expect 2 "not chase" sim --from-menu --policy chase
expect 2 "--policies" balance --policies idle,walk
expect 2 "" check "$work/does-not-exist"
expect 2 "" check a b

expect 2 "Unknown scene \"Nowhere\"" --headless --frames 1 --scene Nowhere --data-dir "$work/data"

# Help is not an error.
expect 0 "--headless" --help
expect 0 "--autoplay" sim --help
expect 0 "--policy" sim --help
expect 0 "--policies" balance --help

# A short headless run exits 0 and keeps its settings in the given folder.
expect 0 "" --headless --frames 3 --seed 1 --data-dir "$work/data"
[[ -d "$work/data" ]] || { echo "FAIL: no settings folder after a headless run"; failures=$((failures + 1)); }

# A demo match: the bot takes the player's fighter of the scene played.
out="$("$bin" --headless --autoplay --seconds 3 --seed 1 --scene Arena --data-dir "$work/data" 2>&1)"
if [[ $? -ne 0 || "$out" == *"for the autoplay bot"* ]]; then
    echo "FAIL: ragfight --headless --autoplay did not hand the player to the bot"
    echo "$out" | head -20
    failures=$((failures + 1))
fi

# A demo started on the menu: the level chosen there is played by the bot too (it wins the first
# level within the run, which lasts past the round limit, so the level is decided), and the menu
# itself, which has no fighter, draws no warning.
out="$("$bin" --headless --autoplay --seed 1 --seconds 150 --data-dir "$work/menu" \
    --press /Canvas/winDaily/Card/Days/Day1 --press /Canvas/GUIStart/Buttons/BtnPlay \
    --press /Canvas/GUIContinue/Card/BtnCampaign --press /Canvas/GUISelectMode/Modes/Mode_Classic/bttnMode \
    --press /Canvas/GUISelect/Levels/Level1 2>&1)"
stars="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["values"].get("Classic1", {}).get("i", 0))' \
    "$work/menu/settings.json" 2>/dev/null)"
if [[ "$out" == *"for the autoplay bot"* || "$stars" != [123] ]]; then
    echo "FAIL: ragfight --autoplay started on the menu did not play the chosen level (Classic1 = $stars)"
    echo "$out" | tail -10
    failures=$((failures + 1))
fi

# A press goes where a finger would: on a first launch the daily panel covers the title screen,
# so PLAY cannot be pressed; the run fails and says what the tap reached and what can be pressed.
expect 1 "reaches /Canvas/winDaily" --headless --data-dir "$work/fresh1" --press /Canvas/GUIStart/Buttons/BtnPlay
expect 1 "  /Canvas/winDaily/Card/BtnClose" --headless --data-dir "$work/fresh2" --press /Canvas/GUIStart/Buttons/BtnPlay
expect 1 "/Canvas/Nowhere: no such object" --headless --data-dir "$work/fresh3" --press /Canvas/Nowhere
# --list-buttons prints the pressable paths of the screen reached, one a line, and ends the run.
out="$("$bin" --headless --data-dir "$work/fresh4" --press /Canvas/winDaily/Card/BtnClose \
    --press /Canvas/GUIStart/Buttons/BtnPlay --list-buttons 2>/dev/null)"
if [[ $? -ne 0 || "$out" != *$'\n/Canvas/GUIContinue/Card/BtnCampaign\n'* || "$out" == *"/Canvas/GUIStart/"* ]]; then
    echo "FAIL: --list-buttons after PLAY did not list the play panel's buttons (and only those)"
    echo "$out" | head -20
    failures=$((failures + 1))
fi
out="$("$bin" --headless --scene Classic_1 --data-dir "$work/fresh4" --list-buttons 2>/dev/null)"
if [[ "$out" != *"/canvasTutorial/Card/BtnDone"* ]]; then
    echo "FAIL: --list-buttons in a fight did not list the tutorial's buttons"
    echo "$out" | head -20
    failures=$((failures + 1))
fi
# sim --list-buttons: after the result line, the buttons of the screen the match ended on.
out="$("$bin" sim --scene Arena --autoplay --seed 1 --seconds 150 --list-buttons 2>/dev/null)"
if [[ "$(head -1 <<<"$out")" != "{"*"\"outcome\":\"won\""* || "$out" != *$'\n/GUIManager/CanvasPanels/EndPanel/Card/Normal/BtnReplay'* ]]; then
    echo "FAIL: sim --list-buttons did not list the end panel's buttons after the result line"
    echo "$out" | head -20
    failures=$((failures + 1))
fi
expect 2 "--from-menu" sim --from-menu --list-buttons

# Coins earned in a fight scene add to the stored balance: two runs on one data folder pay twice
# (the second, a replay of a level won before, also pays its star coins).
coins_after() {
    "$bin" sim --scene Arena --seconds 0.05 --data-dir "$1" 2>/dev/null | sed -nE 's/.*"COIN":([0-9]+).*/\1/p'
}
"$bin" --scene Arena --headless --autoplay --seed 3 --seconds 25 --data-dir "$work/coins" >/dev/null 2>&1
first="$(coins_after "$work/coins")"
"$bin" --scene Arena --headless --autoplay --seed 3 --seconds 25 --data-dir "$work/coins" >/dev/null 2>&1
second="$(coins_after "$work/coins")"
if [[ -z "$first" || "$first" -le 0 || -z "$second" || "$second" -lt "$((first * 2))" ]]; then
    echo "FAIL: stored coins after two Arena runs: \"$first\" then \"$second\" (expected at least twice the first)"
    failures=$((failures + 1))
fi

# A settings folder that cannot be made: the game runs on in-memory settings and says so.
expect 0 "keeps its settings in memory only" --headless --frames 2 --data-dir /dev/null/settings

# Without a display a windowed run falls back to headless and says so.
expect 0 "running headless instead" --frames 3 --data-dir "$work/data"
# That fallback demo ends by itself when no limit was given.
expect 0 "Headless demo" --data-dir "$work/data"

# A headless screenshot is drawn through the offscreen target.
expect 0 "Screenshot saved" --headless --frames 2 --data-dir "$work/data" --screenshot "$work/shots/end.png"
[[ -s "$work/shots/end.png" ]] || { echo "FAIL: no screenshot file"; failures=$((failures + 1)); }
expect 1 "not written" --headless --frames 1 --data-dir "$work/data" --screenshot "/proc/no/such/place.png"
# A write that fails at the end (a full disk) is an error with the reason, not "saved".
expect 1 "No space left on device" --headless --frames 1 --data-dir "$work/data" --screenshot /dev/full

# In a window (on a virtual X display when there is one to start). Leak checking is off here:
# the X and D-Bus client libraries keep allocations until exit.
if command -v xvfb-run >/dev/null 2>&1; then
    for attempt in 1 2 3; do
        out="$(SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "$bin" --frames 20 --data-dir "$work/data" \
            --screenshot "$work/shots/window.png" 2>&1)"
        status=$?
        # A virtual display that did not come up (busy machine, display numbers raced) is no fault of ours.
        [[ "$out" == *"xvfb-run: error"* || "$out" == *"running headless instead"* ]] || break
        out=""
        sleep 1
    done
    if [[ -z "$out" ]]; then
        echo "note: no virtual display could be started; the windowed run was not checked"
    elif [[ $status -ne 0 || "$out" != *"Running in a window"* || ! -s "$work/shots/window.png" ]]; then
        echo "FAIL: windowed run (exit $status)"
        echo "$out" | head -20
        failures=$((failures + 1))
    fi
fi

# The content check passes on the game's content, and names the file and place of a problem.
expect 0 "OK" check
mkdir -p "$work/bad/scenes"
echo '{"objects": [{"name": 5}]}' >"$work/bad/scenes/Broken.json"
echo '{"scenes": ["Broken"]}' >"$work/bad/scenes/build.json"
echo '{"layers": ["Default"], "tags": ["Untagged"]}' >"$work/bad/physics.json"
expect 1 "scenes/Broken.json: /objects/0/name" check "$work/bad"
# Playing a scene that does not load fails with the reason.
expect 1 "scenes/Broken.json: /objects/0/name" --headless --frames 3 --content "$work/bad" --data-dir "$work/data"

# Run-time refusals: content that the check refuses is never played, in play mode or in a sim.
# Each row: exit status | text in the output | change to a copy of the game's content | arguments.
content="$(cd "$(dirname "$0")/../.." && pwd)/content"
edit_json() { # FILE PYTHON-STATEMENT-ON-d
    python3 - "$1" "$2" <<'PY'
import json, sys
path, statement = sys.argv[1], sys.argv[2]
d = json.load(open(path))
exec(statement)
json.dump(d, open(path, "w"))
PY
}
refusals=(
    '1|physics.json: /velocityIterations: expected an int from 1 to 100|physics.json|d["velocityIterations"] = "eight"|--headless --frames 3'
    '1|physics.json: /velocityIterations: expected an int from 1 to 100|physics.json|d["velocityIterations"] = "eight"|sim --seconds 1'
    '1|physics.json: /gravity|physics.json|d["gravity"] = [0, -3e38]|--headless --frames 3'
    '1|physics.json: /gravity|physics.json|d["gravity"] = [0, 1e6]|sim --seconds 1'
    "1|scenes/build.json: /scenes/0: unknown scene 'Nowhere'|scenes/build.json|d[\"scenes\"][0] = \"Nowhere\"|--headless --frames 3"
    "1|scenes/build.json: /scenes/0: unknown scene 'Nowhere'|scenes/build.json|d[\"scenes\"][0] = \"Nowhere\"|sim --seconds 1"
    '2|Unknown scene "Nowhere"|||--headless --frames 3 --scene Nowhere'
    '2|unknown scene \"Nowhere\"|||sim --seconds 1 --scene Nowhere'
)
for row in "${refusals[@]}"; do
    IFS='|' read -r code text file change args <<<"$row"
    rm -rf "$work/c"
    cp -r "$content" "$work/c"
    [[ -n "$file" ]] && edit_json "$work/c/$file" "$change"
    read -r -a argv <<<"$args"
    if [[ "${argv[0]}" == sim ]]; then
        expect "$code" "$text" "${argv[@]}" --content "$work/c"
    else
        expect "$code" "$text" "${argv[@]}" --content "$work/c" --data-dir "$work/data"
    fi
done

# SIGTERM and SIGINT end a run cleanly: the settings are flushed and the status says the run was
# interrupted (128 + the signal), in play mode and in a sim.
for sig in TERM INT; do
    for mode in play sim; do
        rm -rf "$work/sig"
        if [[ $mode == play ]]; then
            "$bin" --headless --seconds 100000 --data-dir "$work/sig" >"$work/sig.log" 2>&1 &
        else
            "$bin" sim --seconds 100000 --data-dir "$work/sig" >"$work/sig.log" 2>&1 &
        fi
        pid=$!
        for _ in $(seq 100); do [[ -s "$work/sig/settings.json" ]] && break; sleep 0.1; done
        sleep 0.5
        kill -"$sig" "$pid"
        wait "$pid"
        status=$?
        want=$((128 + $(kill -l "$sig")))
        if [[ $status -ne $want || ! -s "$work/sig/settings.json" ]]; then
            echo "FAIL: $mode run sent SIG$sig -> exit $status (expected $want), settings file: $(ls "$work/sig" 2>&1)"
            tail -5 "$work/sig.log"
            failures=$((failures + 1))
        elif [[ $mode == play ]] && ! grep -q "Interrupted by signal" "$work/sig.log"; then
            echo "FAIL: play run sent SIG$sig does not say it was interrupted"
            failures=$((failures + 1))
        elif [[ $mode == sim ]] && ! grep -q '"interrupted":true' "$work/sig.log"; then
            echo "FAIL: sim sent SIG$sig printed: $(tail -1 "$work/sig.log")"
            failures=$((failures + 1))
        fi
    done
done

# The simulation prints one JSON line on stdout.
line="$("$bin" sim --seconds 0.5 --seed 9 2>/dev/null)"
if ! [[ "$line" =~ ^\{.*\"seed\"[[:space:]]*:[[:space:]]*9[,}].*$ ]]; then
    echo "FAIL: sim printed: $line"
    failures=$((failures + 1))
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures command-line check(s) failed"
    exit 1
fi
echo "command-line checks passed"
