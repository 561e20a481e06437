#!/bin/sh
# Records the golden replays the tests play back (tests/replays/*.rfrp) again, with the release
# build: run it when a change is meant to alter how matches play, and commit the changed files
# with that change, so the review shows which matches it altered.
# Usage: tools/record_golden_replays.sh [RAGFIGHT]   (default build/release/ragfight)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release/ragfight}
if [ ! -x "$game" ]; then
  echo "record_golden_replays: no game at $game (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
out="$root/tests/replays"
mkdir -p "$out"
# name | scene | sim options: the bot in the Arena, on a weapon level, in endless mode and in a
# two-player arena, and the chaser taking the rewarded revive (pressed on the loss panel; the
# video closes 4 s later).
while IFS='|' read -r name scene options; do
  [ -n "$name" ] || continue
  # shellcheck disable=SC2086 # the options are words
  "$game" sim --scene "$scene" $options --record "$out/$name.rfrp" >"$out/$name.json"
  echo "$name: $(wc -c <"$out/$name.rfrp") bytes, $(cat "$out/$name.json")"
done <<'LIST'
arena_bot|Arena|--policy bot --seed 7 --seconds 120
armory_bot|Armory|--policy bot --seed 4 --seconds 120
endless_bot|EndlessMode|--policy bot --seed 6 --seconds 60
two_player_bot|2 Player|--policy bot --seed 8 --seconds 60
arena_chase_revive|Arena|--policy chase --seed 8 --revive --ad-delay 4 --seconds 120
LIST
