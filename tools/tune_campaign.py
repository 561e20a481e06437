#!/usr/bin/env python3
"""Tunes the campaign's health factors (tools/campaign_tuning.json) from autoplay matches.

Each round writes the levels (tools/make_campaign.py), plays every level that is not yet in
shape with the autoplay bot over the same seeds `ragfight balance --seeds N` plays, and moves
that level's two factors:

- the balance of strength (player's health against the enemies'), where the bot wins more or
  less often than the level's place in its mode asks for: from 96 % on level 1 down to 45 % on
  level 15, give or take 12 points;
- the toughness of both sides together, where a fight is over in under 18 game seconds on
  average, or runs past 100 or near the match's time limit;
- and, where a player who leaves the stick alone wins too often (over half of the matches on
  level 1, a fifth elsewhere) while the bot has wins to spare, the balance again, towards the
  enemies, aiming the bot at the bottom of its band.

A level in shape is left alone (each level is its own scene, so the others do not move it).
With --missions it plays nothing and sets each level's third mission from a balance report's
winning matches instead (see set_missions).

    tools/tune_campaign.py build/release/ragfight [--rounds 8] [--seeds 20] [--jobs 5] [--mode KEY]
    build/release/ragfight balance --seeds 20 --out /tmp/report
    tools/tune_campaign.py build/release/ragfight --missions /tmp/report/balance.json
"""
import argparse
import concurrent.futures
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_campaign  # noqa: E402

TUNING = make_campaign.TUNING_FILE
LEVELS = make_campaign.LEVELS
CONTENT = os.path.join(HERE, "..", "content")
LIMIT = 180  # real seconds a balance match may take
BAND = 12


def target(level):
    return 96 - 51 * (level - 1) / (LEVELS - 1)


def idle_cap(level):
    return 50 if level == 1 else 20


def play(ragfight, scene, seed, policy="bot"):
    out = subprocess.run([ragfight, "sim", "--scene", scene, "--policy", policy, "--seed", str(seed),
                          "--seconds", str(LIMIT), "--content", CONTENT],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in out.stdout.splitlines():
        try:
            j = json.loads(line)
        except ValueError:
            continue
        if "outcome" in j:
            return j
    return {"scene": scene, "seed": seed, "outcome": "", "error": "no result (status %d)" % out.returncode}


def judge(n, runs, idle_runs=()):
    """The level's figures and what is wrong with them (empty: in shape)."""
    k = len(runs)
    wins = [r for r in runs if r["outcome"] == "won"]
    w = 100.0 * len(wins) / k
    mean = sum(r.get("seconds", 0) for r in runs) / k
    # Real seconds: the fight, the slow motion on top and the countdown before it.
    real = max(r.get("seconds", 0) + r.get("slowMotionSeconds", 0) + 4 for r in runs)
    bad = sum(1 for r in runs if r["outcome"] not in ("won", "lost") or r.get("nonFinite")
              or r.get("maxAbsX", 0) >= 23 or r.get("maxAbsY", 0) >= 20)
    lo = 90 if n == 1 else max(5, target(n) - BAND)
    hi = min(100, target(n) + BAND)
    if n == LEVELS:
        lo, hi = max(lo, 30), min(hi, 57)
    idle = 100.0 * sum(r["outcome"] == "won" for r in idle_runs) / len(idle_runs) if idle_runs else 0
    faults = []
    if not lo <= w <= hi:
        faults.append("win")
    elif idle > idle_cap(n) and w > lo + 4:
        faults.append("idle")
    if mean < 18:
        faults.append("short")
    if mean > 100 or real > LIMIT - 15 or bad:
        faults.append("long")
    return {"win": w, "idle": idle, "lo": lo, "mean": mean, "real": real, "bad": bad, "faults": faults}


def step(history, n, p, e, res):
    """New factors for a level out of shape. The bot's win rate rises steeply with the balance of
    strength x = log(player / enemy), and one measure of it is noisy, so x moves towards the
    target between the nearest measures on either side of it once there are both, and by a small
    step until then. The toughness log(player * enemy) / 2 moves on its own for the fight's length."""
    x, s = math.log(p / e), math.log(p * e) / 2
    history.append((x, res["win"]))
    want = target(n) if n > 1 else 97
    if "idle" in res["faults"]:
        want = res["lo"] + 2
    x_new = x
    if "win" in res["faults"] or "idle" in res["faults"]:
        below = [h for h in history if h[1] < want]
        above = [h for h in history if h[1] > want]
        if below and above:
            xa, wa = max(below)
            xb, wb = min(above)
            x_new = xa + (want - wa) / (wb - wa) * (xb - xa) if xa < xb else (xa + xb) / 2
        else:
            x_new = x + max(-0.25, min(0.25, 0.006 * (want - res["win"])))
    if "short" in res["faults"]:
        s += 0.2
    elif "long" in res["faults"]:
        s -= 0.2
    p = min(8.0, max(0.2, math.exp(s + x_new / 2)))
    e = min(5.0, max(0.15, math.exp(s - x_new / 2)))
    return p, e


def set_missions(table, report):
    """Third missions from a balance report's runs: the time limit at the bot's winning time in
    three quarters of its wins (rounded up to 5 s), the health to keep just under what it kept in
    three quarters of them (rounded down to 5 %). The bot plays well but not perfectly, so a good
    player can meet either and a careless one does not. Where the report also has matches with
    the stick left alone, the limit is tightened past every one of their wins (a time under the
    fastest, a health at or over the best kept), so that doing nothing never earns the third star."""
    with open(report) as f:
        doc = json.load(f)
    by, idle_by = {}, {}
    for r in doc["runs"]:
        if r.get("outcome") == "won":
            by.setdefault(r["scene"], []).append(r)
    for r in doc.get("policyRuns", {}).get("idle", []):
        if r.get("outcome") == "won":
            idle_by.setdefault(r["scene"], []).append(r)
    for m, _ in make_campaign.MODES:
        f = table.setdefault(m, {"player": [1.0] * LEVELS, "enemy": [1.0] * LEVELS})
        for n in range(1, LEVELS + 1):
            scene = "%s_%d" % (m, n)
            wins = by.get(scene, [])
            idle = idle_by.get(scene, [])
            times = sorted(r["fightSeconds"] for r in wins if "fightSeconds" in r)
            health = sorted((r["healthLeft"] for r in wins if "healthLeft" in r), reverse=True)
            if times:
                q = times[int(math.ceil(0.75 * len(times))) - 1]
                limit = min(make_campaign.TIME_MISSION_MAX, max(15, int(5 * math.ceil(q / 5))))
                idle_times = [r["fightSeconds"] for r in idle if "fightSeconds" in r]
                if idle_times and limit >= min(idle_times):
                    limit = max(10, int(5 * math.ceil(min(idle_times) / 5)) - 5)
                f.setdefault("time", [0] * LEVELS)[n - 1] = limit
            if health:
                q = health[int(math.ceil(0.75 * len(health))) - 1]
                keep = min(90, max(5, int(5 * ((q - 1) // 5))))
                idle_health = [r["healthLeft"] for r in idle if "healthLeft" in r]
                if idle_health and keep < max(idle_health):
                    keep = min(95, int(5 * math.ceil(max(idle_health) / 5)))
                f.setdefault("health", [0] * LEVELS)[n - 1] = keep
                # Wins with the stick left alone that keep nearly all their health would meet
                # any health limit: such a level gets a time mission (set above from the same
                # wins) if the bot can still meet it.
                kinds = f.setdefault("kind", [""] * LEVELS)
                limit = f.get("time", [0] * LEVELS)[n - 1]
                if idle_health and max(idle_health) > 95 and limit and any(t <= limit for t in times):
                    kinds[n - 1] = "time"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("ragfight")
    ap.add_argument("--rounds", type=int, default=8)
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=5)
    ap.add_argument("--mode", default="")
    ap.add_argument("--missions", metavar="BALANCE_JSON",
                    help="only set the third missions from this balance report's runs, play nothing")
    a = ap.parse_args()
    with open(TUNING) as f:
        table = json.load(f)
    if a.missions:
        set_missions(table, a.missions)
        with open(TUNING, "w") as fo:
            json.dump(table, fo, indent=1)
            fo.write("\n")
        make_campaign.main()
        return
    modes = [m for m, _ in make_campaign.MODES if not a.mode or m == a.mode]
    pending = [(m, n) for m in modes for n in range(1, LEVELS + 1)]
    results = {}
    history = {}
    pool = concurrent.futures.ThreadPoolExecutor(a.jobs)
    for r in range(a.rounds + 1):
        make_campaign.main()
        jobs = {(m, n, s, pol): pool.submit(play, a.ragfight, "%s_%d" % (m, n), s, pol)
                for (m, n) in pending for s in range(1, a.seeds + 1) for pol in ("bot", "idle")}
        print("round %d: %d levels" % (r + 1, len(pending)), flush=True)
        still = []
        for (m, n) in pending:
            runs = [jobs[(m, n, s, "bot")].result() for s in range(1, a.seeds + 1)]
            idle_runs = [jobs[(m, n, s, "idle")].result() for s in range(1, a.seeds + 1)]
            res = judge(n, runs, idle_runs)
            results[(m, n)] = res
            f = table.setdefault(m, {"player": [1.0] * LEVELS, "enemy": [1.0] * LEVELS})
            p, e = f["player"][n - 1], f["enemy"][n - 1]
            note = ",".join(res["faults"]) or "ok"
            if res["faults"] and r < a.rounds:
                still.append((m, n))
                p, e = step(history.setdefault((m, n), []), n, p, e, res)
                f["player"][n - 1], f["enemy"][n - 1] = round(p, 3), round(e, 3)
                note = ",".join(res["faults"]) + " -> player x%.2f enemy x%.2f" % (p, e)
            print("  %-10s win %3.0f%% (want %2.0f) idle %3.0f%%  mean %5.1f s  longest real %5.1f s  bad %d  %s"
                  % ("%s_%d" % (m, n), res["win"], target(n), res["idle"], res["mean"], res["real"], res["bad"],
                     note),
                  flush=True)
        with open(TUNING, "w") as fo:
            json.dump(table, fo, indent=1)
            fo.write("\n")
        pending = still
        if not pending:
            break
    make_campaign.main()
    left = [k for k, v in results.items() if v["faults"]]
    print("levels not in shape: %s" % (", ".join("%s_%d" % k for k in left) or "none"))


if __name__ == "__main__":
    main()
