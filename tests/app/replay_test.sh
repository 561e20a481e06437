#!/usr/bin/env bash
# Replays end to end: a sim's recording plays back to the same line and verifies; a match the
# game plays from the menu is kept in the data folder and verifies too, and playing it changes
# nothing saved; other content plays with a warning and is not claimed to verify; damaged and
# hostile files get an error naming the file and the problem, and a failure status.
# Usage: replay_test.sh path/to/ragfight path/to/content
set -u
bin="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
# The JSON line without the replay's own keys.
strip() { python3 -c 'import json,sys; d=json.loads(sys.stdin.read().strip().splitlines()[-1]); [d.pop(k,None) for k in ("verified","partedAtFrame","partedBecause","warning")]; print(json.dumps(d,sort_keys=True))'; }
field() { python3 -c 'import json,sys; print(json.loads(sys.stdin.read().strip().splitlines()[-1]).get(sys.argv[1]))' "$1"; }

# 1. A sim's recording.
sim=$("$bin" sim --scene Arena --autoplay --seed 3 --seconds 40 --record "$work/a.rfrp" 2>"$work/err") ||
    fail "sim --record exited $? ($(tail -3 "$work/err"))"
rep=$("$bin" replay "$work/a.rfrp" --headless 2>"$work/err") || fail "replay exited $? ($(tail -3 "$work/err")): $rep"
[[ "$(echo "$rep" | field verified)" == "True" ]] || fail "the sim's replay did not verify: $rep"
[[ "$(echo "$sim" | strip)" == "$(echo "$rep" | strip)" ]] || fail "the replay's line differs from the sim's: $sim / $rep"

# 2. A match the game plays from the menu (endless, the bot steering) is kept and verifies.
"$bin" --headless --seed 5 --autoplay --data-dir "$work/data" --press /Canvas/winDaily/Card/BtnClose \
    --press /Canvas/GUIStart/Buttons/BtnPlay --press /Canvas/GUIContinue/Card/BtnEndless --seconds 30 \
    >/dev/null 2>"$work/err" || fail "the game run exited $? ($(tail -3 "$work/err"))"
kept=("$work"/data/replays/recent/*_EndlessMode_*.rfrp)
[[ -f "${kept[0]}" ]] || fail "no replay of the endless match in $work/data/replays/recent: $(ls -R "$work/data/replays" 2>&1)"
before=$(sha1sum "$work/data/settings.json")
rep=$("$bin" replay "${kept[0]}" --headless 2>"$work/err") || fail "the kept replay exited $?: $rep ($(tail -3 "$work/err"))"
[[ "$(echo "$rep" | field verified)" == "True" ]] || fail "the kept replay did not verify: $rep"
[[ "$(sha1sum "$work/data/settings.json")" == "$before" ]] || fail "playing a replay changed the saved settings"

# 3. Other content: it plays, says so, and is not claimed to verify.
cp -r "$content" "$work/content"
echo " " >>"$work/content/physics.json"
rep=$("$bin" replay "$work/a.rfrp" --headless --content "$work/content" 2>"$work/err")
status=$?
[[ $status -eq 1 ]] || fail "a replay on other content exited $status"
grep -q "other content" "$work/err" || fail "no warning about other content: $(cat "$work/err")"
[[ "$(echo "$rep" | field verified)" == "False" ]] || fail "a replay on other content claimed to verify: $rep"

# 4. Damaged and hostile files: exit 3, the file and the problem named.
: >"$work/empty.rfrp"
echo '{"COIN": 5}' >"$work/text.rfrp"
head -c 300 "$work/a.rfrp" >"$work/cut.rfrp"
python3 - "$work/a.rfrp" "$work" <<'PY'
import sys
src, out = sys.argv[1], sys.argv[2]
b = bytearray(open(src, "rb").read())
flip = bytearray(b); flip[len(flip) // 2] ^= 0x20
open(out + "/flipped.rfrp", "wb").write(flip)
def sealed(body):
    h = 2166136261
    for c in body:
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return bytes(body) + h.to_bytes(4, "little")
# The scene renamed in place, the checksum made good again: a well-formed file of a scene that is not there.
i = b.index(b"Arena")
body = bytearray(b[:-4]); body[i:i + 5] = b"Nopea"
open(out + "/unknown.rfrp", "wb").write(sealed(body))
PY
check() { # file, words the error must hold; played headless and watched alike
    local f="$work/$1" out status how
    for how in --headless --paused; do
        out=$("$bin" replay "$f" $how 2>&1 >/dev/null)
        status=$?
        [[ $status -eq 3 ]] || fail "$1 $how: exit $status, expected 3 ($out)"
        [[ "$out" == *"$f"* ]] || fail "$1 $how: the error does not name the file: $out"
        [[ "$out" == *"$2"* ]] || fail "$1 $how: the error lacks \"$2\": $out"
    done
    echo "$1: $(echo "$out" | tail -1)"
}
check missing.rfrp "cannot read it"
check empty.rfrp "not a replay"
check text.rfrp "not a replay"
check cut.rfrp "cut short"
check flipped.rfrp "damaged"
check unknown.rfrp 'its scene "Nopea" is not in this game'

# 5. Usage.
# Without --headless the replay is watched (here, without a display, in the same viewer run
# headless) to its last frame, every one agreeing with the recording.
out=$("$bin" replay "$work/a.rfrp" 2>/dev/null)
[[ $? -eq 0 && "$out" =~ ^watched\ ([0-9]+)\ of\ ([0-9]+)\ frames\;\ every\ frame\ shown\ agreed ]] ||
    fail "replay without --headless: $out"
[[ "${BASH_REMATCH[1]}" == "${BASH_REMATCH[2]}" ]] || fail "the watch stopped short: $out"
out=$("$bin" sim --from-menu --record "$work/b.rfrp" 2>&1)
[[ $? -eq 2 && "$out" == *"--record"* ]] || fail "sim --from-menu --record: $out"
echo "replays: ok"
