#!/usr/bin/env bash
# `ragfight balance` and `ragfight shots` over a small campaign made of copies of the Arena:
# the report's three files, a level that cannot load reported as a failed row, a column per
# policy and the fight measures picked up from the result lines, the contact sheet.
# Usage: balance_test.sh path/to/ragfight path/to/content
set -u
bin="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$content" "$work/content"
rm -f "$work/content"/scenes/*_[0-9]*.json # only this test's levels
for s in Alpha_1 Alpha_2 Beta_1; do cp "$work/content/scenes/Arena.json" "$work/content/scenes/$s.json"; done
echo '{"objects": [{"prefab": "no/such/prefab"}]}' > "$work/content/scenes/Beta_2.json"

# The broken level's runs fail: the report is written all the same, and the tool fails naming them.
"$bin" balance --jobs 2 --seeds 2 --seconds 20 --policies bot,idle --content "$work/content" --out "$work/report" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "balance with a broken level exited $status, expected 1 ($(tail -3 "$work/err"))"
grep -q '^ragfight balance: Beta_2 (bot): 2 failed: ' "$work/err" || fail "balance does not name the failed level: $(tail -3 "$work/err")"
grep -q '^ragfight balance: 4 of 16 matches failed$' "$work/err" || fail "balance does not count the failed matches: $(tail -3 "$work/err")"
for f in balance.md balance.json balance.png; do [[ -s "$work/report/$f" ]] || fail "no $f"; done
grep -q '^## Alpha' "$work/report/balance.md" || fail "no Alpha table"
grep -q '^## Beta' "$work/report/balance.md" || fail "no Beta table"
grep -E '^\| 2 \| 0 / 0 % .*2 failed' "$work/report/balance.md" | grep -q . || fail "the broken level is not a failed row: $(grep '^| 2' "$work/report/balance.md")"
grep -q '^| level | win % idle / bot | mean stars idle / bot |' "$work/report/balance.md" || fail "no win rate per policy: $(grep '^| level' "$work/report/balance.md")"
grep -q '^| Alpha | .* | .* % / .* % |' "$work/report/balance.md" || fail "no summary of the measures per mode"
python3 - "$work/report/balance.json" <<'PY' || fail "balance.json does not hold the levels"
import json, sys
d = json.load(open(sys.argv[1]))
names = [l["scene"] for l in d["levels"]]
assert names == ["Alpha_1", "Alpha_2", "Beta_1", "Beta_2"], names
assert d["levels"][0]["runs"] == 2 and d["levels"][3]["failures"] == 2 and d["levels"][3]["failure"]
assert d["policies"] == ["idle", "bot"] and d["detailsPolicy"] == "bot", d["policies"]
# The bot's runs where they always were, the idle player's beside them; each line says its policy.
assert [r["policy"] for r in d["runs"]] == ["bot"] * 6, [r["policy"] for r in d["runs"]]
assert [r["policy"] for r in d["policyRuns"]["idle"]] == ["idle"] * 6
first = d["levels"][0]
assert first["policies"]["idle"]["runs"] == 2 and first["policies"]["bot"]["runs"] == 2
# Every number of a result line the report does not read itself is a measure: mean and max.
for k in ("deadTime", "slowMotionShare", "outsideArenaMean", "outsideArenaMax"):
    m = first["measures"][k]
    assert m["matches"] == 2 and 0 <= m["mean"] <= m["max"] <= 1, (k, m)
    assert k in d["modes"][0]["measures"]["idle"], d["modes"][0]
assert "seed" not in first["measures"] and "COIN" not in first["measures"], first["measures"]
assert set(d["modes"][0]["winRate"]) == {"idle", "bot"}
PY

"$bin" shots --jobs 2 --mode Alpha --seconds 2 --content "$work/content" --out "$work/shots" 2>"$work/err" ||
    fail "shots exited $? ($(tail -3 "$work/err"))"
[[ -s "$work/shots/contact_sheet.png" && -s "$work/shots/levels/Alpha_2.png" ]] || fail "no contact sheet"
"$bin" shots --jobs 2 --mode Beta --seconds 2 --content "$work/content" --out "$work/beta" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "shots with a broken level exited $status, expected 1"
grep -q '^ragfight shots: 1 of 2 levels failed: Beta_2 (exit ' "$work/err" || fail "shots does not name the failed level: $(tail -3 "$work/err")"
[[ -s "$work/beta/contact_sheet.png" ]] || fail "no contact sheet beside the failure"
echo "balance and shots: ok"
