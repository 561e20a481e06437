#!/usr/bin/env bash
# Watching a replay (`ragfight replay FILE` without --headless): the seeks, a seek back (the
# match is played again from its start) included, reach the frames asked for and every frame
# shown agrees with the recording; a replay that parts says so and fails; nothing saved changes.
# Without a display the viewer runs headless (SDL's dummy driver), on the same code.
set -u
bin="$1"
replays="$2"
work=$(mktemp -d /tmp/replay-watch-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Seeks ahead, back and ahead again, then on to a stop: each replay agrees on every frame shown.
for f in arena_bot two_player_bot; do
    out=$("$bin" replay "$replays/$f.rfrp" --speed 4 --seek 6 --seek 2 --seek 9 --until 10 2>"$work/err") ||
        fail "$f: watching exited $? ($(tail -3 "$work/err")): $out"
    [[ "$out" == "watched 600 of "*" frames; every frame shown agreed with the recording" ]] || fail "$f: $out"
done
# To the end at 0.5x from a seek near it: every recorded frame is shown.
out=$("$bin" replay "$replays/armory_bot.rfrp" --speed 0.5 --seek 24 2>"$work/err") || fail "armory: exited $?: $out"
[[ "$out" == "watched "*" of "*" frames; every frame shown agreed"* ]] || fail "armory: $out"
read -r shown total < <(echo "$out" | sed -E 's/watched ([0-9]+) of ([0-9]+).*/\1 \2/')
[[ "$shown" == "$total" ]] || fail "armory: the watch ended at frame $shown of $total"

# Other content whose physics differ: the world parts, the watch says where and fails, and the
# warning about the content is given.
content="$3"
cp -r "$content" "$work/content"
sed -i 's/"gravity": \[0, -9.81\]/"gravity": [0, -12.5]/' "$work/content/physics.json"
grep -q -- '-12.5' "$work/content/physics.json" || fail "could not change the gravity of the copied content"
out=$("$bin" replay "$replays/arena_bot.rfrp" --content "$work/content" --speed 4 --until 20 2>"$work/err")
status=$?
[[ $status -eq 1 ]] || fail "a watch on other physics exited $status: $out"
[[ "$out" == *"parted from the recording"* ]] || fail "a watch on other physics: $out"
grep -q "parted from the recording at frame [0-9]" "$work/err" || fail "no frame named: $(tail -3 "$work/err")"
grep -q "other content" "$work/err" || fail "no warning about other content: $(tail -3 "$work/err")"

# Settings: a watch never writes a settings file (its store lives in memory).
HOME="$work/home" XDG_DATA_HOME="$work/home" "$bin" replay "$replays/arena_bot.rfrp" --until 2 >/dev/null 2>"$work/err" ||
    fail "watch with an empty home exited $?"
[[ ! -e "$work/home" ]] || [[ -z "$(find "$work/home" -name settings.json)" ]] ||
    fail "watching a replay wrote a settings file: $(find "$work/home")"

# Bad controls are refused with the option named.
out=$("$bin" replay "$replays/arena_bot.rfrp" --speed 3 2>&1)
[[ $? -eq 2 && "$out" == *"--speed"* ]] || fail "--speed 3: $out"
echo "replay watch: ok"
