#!/usr/bin/env bash
# A first SIGTERM or SIGINT during a long load ends the run soon, with the signal's status and the
# settings file whole: a copy of the content in a temporary folder gains a scene of 49,000 objects
# with ten sprites each (seconds to build in the sanitizer build), the game is started on it, and
# the signal comes as soon as the load has begun. Without a way out of the load, the run would
# have to finish building the scene and its first frame before it saw the signal.
# Usage: interrupt_during_load_test.sh path/to/ragfight path/to/content
set -u
bin="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$content" "$work/content"
python3 - "$work/content" <<'PY'
import json, sys
root = sys.argv[1]
objects = [{"name": "Piece %d" % i, "components": {"SpriteRenderer": [{}] * 10}} for i in range(49000)]
json.dump({"objects": objects}, open(root + "/scenes/Heap.json", "w"), separators=(",", ":"))
PY

# A settings file as the store writes it (the checksum is FNV-1a of the compact, sorted values).
settings() {
    python3 - "$@" <<'PY'
import json, sys
path, mode = sys.argv[1], sys.argv[2]
def checksum(values):
    h = 0xcbf29ce484222325
    for c in json.dumps(values, separators=(",", ":"), sort_keys=True).encode():
        h = ((h ^ c) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h
if mode == "write":
    values = {"COIN": {"i": 777}, "FirstTimePlayGame": {"i": 1}, "NEVERSHOWAGAIN": {"i": 1}}
    json.dump({"version": 1, "count": len(values), "checksum": checksum(values), "values": values}, open(path, "w"))
else:
    doc = json.load(open(path))
    values = doc["values"]
    ok = doc["count"] == len(values) and doc["checksum"] == checksum(values) and values["COIN"] == {"i": 777}
    print("intact" if ok else "damaged: %r" % doc)
PY
}

failures=0
for sig in TERM INT; do
    for mode in play sim; do
        rm -rf "$work/data"
        mkdir -p "$work/data"
        settings "$work/data/settings.json" write
        if [[ $mode == play ]]; then
            "$bin" --headless --content "$work/content" --scene Heap --seconds 100000 --data-dir "$work/data" \
                >"$work/log" 2>&1 &
        else
            "$bin" sim --content "$work/content" --scene Heap --seconds 100000 --data-dir "$work/data" \
                >"$work/log" 2>&1 &
        fi
        pid=$!
        # The load begins once the settings folder is open.
        for _ in $(seq 400); do grep -q "Settings folder" "$work/log" 2>/dev/null && break; sleep 0.02; done
        sent=$(date +%s.%N)
        kill -"$sig" "$pid"
        wait "$pid"
        status=$?
        took=$(python3 -c "import sys,time; print('%.2f' % (time.time() - float(sys.argv[1])))" "$sent")
        want=$((128 + $(kill -l "$sig")))
        state=$(settings "$work/data/settings.json" check 2>&1)
        if [[ $status -ne $want ]]; then
            echo "FAIL: $mode run sent SIG$sig during the load exited $status (expected $want)"
            tail -5 "$work/log"
            failures=$((failures + 1))
        elif [[ $state != intact ]]; then
            echo "FAIL: $mode run sent SIG$sig during the load left the settings $state"
            failures=$((failures + 1))
        elif python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 3 else 1)" "$took"; then
            # A second is the aim; three leave room for a loaded machine and the sanitizer.
            echo "FAIL: $mode run sent SIG$sig during the load took $took s to end"
            failures=$((failures + 1))
        else
            echo "$mode, SIG$sig during the load: exit $status after $took s, settings intact"
        fi
    done
done
[[ $failures -eq 0 ]] || exit 1
echo "interrupts during a load end the run with the settings intact"
