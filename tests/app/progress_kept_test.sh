#!/usr/bin/env bash
# A won level is kept when the game is closed on the end panel, and the next run sees it: a sim
# wins Classic 1 and exits there (nothing pressed after the win); the settings file then has
# level 2 open and the Continue point on it, and a second process, played from the menu, goes
# to level 2 as the first level open and not yet won.
# Usage: progress_kept_test.sh path/to/ragfight
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
value() { python3 -c 'import json,sys; v=json.load(open(sys.argv[1]))["values"].get(sys.argv[2], {}); print(next(iter(v.values()), ""))' "$work/data/settings.json" "$1"; }
field() { python3 -c 'import json,sys; print(json.loads(sys.stdin.read().strip().splitlines()[-1])[sys.argv[1]])' "$1"; }

# A player past the first launch, with only Classic 1 open.
mkdir -p "$work/data"
python3 - "$work/data/settings.json" <<'PY'
import json, sys
values = {"FirstTimePlayGame": {"i": 1}, "Classic1": {"i": 4}, "Classicunlocked": {"i": 1}, "NEVERSHOWAGAIN": {"i": 1}}
text = json.dumps(values, separators=(",", ":"), sort_keys=True)
h = 0xcbf29ce484222325
for c in text.encode():
    h = ((h ^ c) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
json.dump({"version": 1, "count": len(values), "checksum": "%016x" % h, "values": values}, open(sys.argv[1], "w"), indent=2)
PY

won=""
for seed in 1 2 3 4; do
    out=$("$bin" sim --scene Classic_1 --autoplay --seed $seed --seconds 200 --data-dir "$work/data" 2>"$work/err") ||
        fail "sim exited $? ($(tail -3 "$work/err"))"
    [[ "$(echo "$out" | field outcome)" == won ]] && { won=$seed; break; }
done
[[ -n "$won" ]] || fail "the bot won none of four matches of Classic 1"
[[ "$(value Classic2)" == 4 ]] || fail "after the win and exit Classic2 is \"$(value Classic2)\", expected 4 (open)"
[[ "$(value MODE_CONTINUE)" == Classic ]] || fail "MODE_CONTINUE is \"$(value MODE_CONTINUE)\", expected Classic"
[[ "$(value LEVEL_CONTINUE)" == 2 ]] || fail "LEVEL_CONTINUE is \"$(value LEVEL_CONTINUE)\", expected 2"

out=$("$bin" sim --from-menu --levels 1 --seed 1 --data-dir "$work/data" 2>"$work/err") ||
    fail "the second run exited $? ($(tail -3 "$work/err"))"
[[ "$(echo "$out" | field scene)" == Classic_2 ]] ||
    fail "the second run played $(echo "$out" | field scene), expected Classic_2 (open, not won yet)"
echo "progress kept: Classic 1 won (seed $won), Classic 2 open and the Continue point on it in the next run"
