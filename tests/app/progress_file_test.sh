#!/usr/bin/env bash
# `ragfight progress`: a save exported from one data folder and imported into another arrives
# whole (its values and its kept replays); a damaged or hostile file, or a bad command line, is
# refused with the file and the problem named, and the data folder keeps every byte.
# Usage: progress_file_test.sh path/to/ragfight
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A first launch fills a settings file; a kept replay sits beside it.
"$bin" --headless --frames 5 --data-dir "$work/home" >/dev/null 2>&1 || fail "the first launch failed"
mkdir -p "$work/home/replays"
printf 'replay bytes\001\377' >"$work/home/replays/match-1.json"
out="$("$bin" progress --data-dir "$work/home" --export "$work/save.json" 2>&1)" || fail "export: $out"

# Imported into another folder: the same values, the same replay.
"$bin" --headless --frames 5 --data-dir "$work/other" >/dev/null 2>&1
out="$("$bin" progress --data-dir "$work/other" --import "$work/save.json" 2>&1)" || fail "import: $out"
values() { sed -n '/"values"/,$p' "$1"; }
[[ "$(values "$work/home/settings.json")" == "$(values "$work/other/settings.json")" ]] ||
    fail "the imported values differ from the exported ones"
cmp -s "$work/home/replays/match-1.json" "$work/other/replays/match-1.json" || fail "the replay did not arrive whole"

# expect_refused NAME FILE_TEXT WORDS: the import fails naming the file and WORDS, and changes nothing.
expect_refused() {
    local name="$1" text="$2" words="$3"
    printf '%s' "$text" >"$work/$name.json"
    local before
    before="$(cat "$work/other/settings.json")"
    out="$("$bin" progress --data-dir "$work/other" --import "$work/$name.json" 2>&1)"
    local status=$?
    if [[ $status -ne 1 ]]; then
        fail "$name: exit $status, expected 1 ($out)"
    elif [[ "$out" != *"$work/$name.json: "*"$words"*"nothing was changed"* ]]; then
        fail "$name: the message lacks the file, \"$words\" or \"nothing was changed\": $out"
    fi
    [[ "$(cat "$work/other/settings.json")" == "$before" ]] || fail "$name: the settings file changed"
    [[ ! -e "$work/other/evil" && ! -e "$work/evil" ]] || fail "$name: a file was written outside the replays"
}
good="$(cat "$work/save.json")"
expect_refused "edited" "$(printf '%s' "$good" | sed 's/"i": \([0-9]\)/"i": 9\1/')" "/settings/checksum"
expect_refused "escaping" "$(printf '%s' "$good" | sed 's#"path": "replays/match-1.json"#"path": "replays/../evil"#')" "/files/0/path"
expect_refused "cut" "${good:0:200}" "parse error"
expect_refused "settings" "$(cat "$work/home/settings.json")" "/ragfightProgress: missing"

# The command line: one of --export and --import, an existing file to import.
"$bin" progress --data-dir "$work/other" >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "progress with neither --export nor --import is not a usage error"
out="$("$bin" progress --export "$work/x.json" --import "$work/save.json" 2>&1)"
[[ $? -eq 2 && "$out" == *"excludes"* ]] || fail "--export with --import: $out"
out="$("$bin" progress --data-dir "$work/other" --import "$work/none.json" 2>&1)"
[[ $? -eq 2 && "$out" == *"none.json"* ]] || fail "a missing file to import: $out"
out="$("$bin" progress --data-dir "$work/other" --export "$work" 2>&1)"
[[ $? -eq 1 && "$out" == *"is a folder"* ]] || fail "export onto a folder: $out"

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "progress file: all checks passed"
