#!/usr/bin/env python3
"""Tunes the campaign's health factors (tools/campaign_tuning.json) from balance runs.

Each round writes the levels (tools/make_campaign.py), plays them with `ragfight balance` and
moves each level's factors: the player's health up where the autoplay bot wins less often than
the level's place in its mode asks for (falling from 95 % on level 1 to 40 % on level 15) and
down where it wins more often; both sides' health down where a fight runs long or into the time
limit, up where it is over in under 20 game seconds.

    tools/tune_campaign.py build/release/ragfight [--rounds 3] [--seeds 10] [--mode KEY]
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TUNING = os.path.join(HERE, "campaign_tuning.json")
LEVELS = 15


def target(level):
    return 97 - 57 * (level - 1) / (LEVELS - 1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("ragfight")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--mode", default="")
    ap.add_argument("--jobs", type=int, default=0)
    ap.add_argument("--step", type=float, default=1.0, help="share of each correction to apply")
    a = ap.parse_args()
    with open(TUNING) as f:
        table = json.load(f)
    for r in range(a.rounds):
        subprocess.run([sys.executable, os.path.join(HERE, "make_campaign.py")], check=True)
        out = "/tmp/ragfight-tune"
        cmd = [a.ragfight, "balance", "--seeds", str(a.seeds), "--out", out, "--jobs", str(a.jobs)]
        if a.mode:
            cmd += ["--mode", a.mode]
        subprocess.run(cmd, check=True, stderr=subprocess.DEVNULL)
        with open(os.path.join(out, "balance.json")) as f:
            report = json.load(f)
        print("round %d" % (r + 1))
        for lv in report["levels"]:
            mode, n = lv["mode"], lv["level"]
            f = table.setdefault(mode, {"player": [1.0] * LEVELS, "enemy": [1.0] * LEVELS})
            p, e = f["player"][n - 1], f["enemy"][n - 1]
            w, m, k = lv["winRate"], lv["meanSeconds"], lv["timeouts"] + lv["failures"]
            tp, te = 1.0, 1.0
            if k > 0 or m > 90:
                te, tp = 0.8, 0.85
            elif m < 20:
                te, tp = 1.3, 1.2
            d = w - target(n)
            if d < -10:
                tp *= 1 + min(0.5, -d / 100)
            elif d > 15:
                tp *= 1 - min(0.3, d / 150)
            tp = 1 + (tp - 1) * a.step
            te = 1 + (te - 1) * a.step
            f["player"][n - 1] = round(min(4.0, max(0.3, p * tp)), 3)
            f["enemy"][n - 1] = round(min(3.0, max(0.3, e * te)), 3)
            print("  %-10s win %3.0f%% (want %2.0f) mean %5.1f s  timeouts %d  -> player x%.2f enemy x%.2f"
                  % (lv["scene"], w, target(n), m, k, f["player"][n - 1], f["enemy"][n - 1]))
        with open(TUNING, "w") as fo:
            json.dump(table, fo, indent=1)
            fo.write("\n")
    subprocess.run([sys.executable, os.path.join(HERE, "make_campaign.py")], check=True)


if __name__ == "__main__":
    main()
