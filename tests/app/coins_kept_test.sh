#!/usr/bin/env bash
# Coins earned in one run are still there in the next, whatever kind of run it is: a sim, then a
# headless run of the same fight scene, then a sim again, all on one data folder. Each run starts
# from the stored balance and adds what it earned; none writes a balance it never loaded.
# Usage: coins_kept_test.sh path/to/ragfight
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["values"].get("COIN", {}).get("i", 0))' "$work/data/settings.json"; }
# A field of the sim's JSON line: coinsPaid (kill rewards) or COIN (the balance it ended with,
# which also holds any win and star rewards).
field() { python3 -c 'import json,sys; print(json.loads(sys.stdin.read().strip().splitlines()[-1])[sys.argv[1]])' "$1"; }

# A player who already has coins: more than one short run could ever earn, so a run that started
# from 0 instead of the stored balance cannot hide behind its own earnings.
mkdir -p "$work/data"
python3 - "$work/data/settings.json" <<'PY'
import json, sys
values = {"COIN": {"i": 5000}, "FirstTimePlayGame": {"i": 1}, "Classic1": {"i": 4}, "Classicunlocked": {"i": 1}}
text = json.dumps(values, separators=(",", ":"), sort_keys=True)
h = 0xcbf29ce484222325
for c in text.encode():
    h = ((h ^ c) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
json.dump({"version": 1, "count": len(values), "checksum": "%016x" % h, "values": values}, open(sys.argv[1], "w"), indent=2)
PY
[[ "$(stored)" -eq 5000 ]] || fail "the test's starting balance did not load"

out=$("$bin" sim --scene Arena --autoplay --seed 1 --seconds 60 --data-dir "$work/data" 2>"$work/err") ||
    fail "first sim exited $? ($(tail -3 "$work/err"))"
first=$(echo "$out" | field coinsPaid)
c1=$(stored)
[[ "$first" -gt 0 ]] || fail "the first sim earned nothing ($out)"
[[ "$c1" -eq "$(echo "$out" | field COIN)" ]] || fail "the store holds $c1, the first sim ended with $(echo "$out" | field COIN)"
[[ "$c1" -ge $((5000 + first)) ]] || fail "after the first sim the store holds $c1, expected 5000 + at least $first"

"$bin" --scene Arena --headless --autoplay --seed 2 --seconds 30 --data-dir "$work/data" 2>"$work/err" >/dev/null ||
    fail "headless run exited $? ($(tail -3 "$work/err"))"
c2=$(stored)
[[ "$c2" -gt "$c1" ]] || fail "after the headless run the store holds $c2: the $c1 coins before it (plus its kills) are not kept"

out=$("$bin" sim --scene Arena --autoplay --seed 3 --seconds 60 --data-dir "$work/data" 2>"$work/err") ||
    fail "second sim exited $? ($(tail -3 "$work/err"))"
third=$(echo "$out" | field coinsPaid)
c3=$(stored)
[[ "$c3" -eq "$(echo "$out" | field COIN)" ]] || fail "the store holds $c3, the second sim ended with $(echo "$out" | field COIN)"
[[ "$c3" -ge $((c2 + third)) ]] || fail "after the second sim the store holds $c3, expected $c2 + at least $third"
echo "coins kept: $c1 -> $c2 -> $c3"
