#!/usr/bin/python3
"""Writes the UI font of the web build with only the characters the game can show, so that the
page downloads a few tens of kilobytes of font instead of the whole font's 700.

    subset-font.py SOURCE.ttf OUT.ttf CONTENT_DIR

Kept: printable ASCII, the Latin-1 and Latin Extended-A letters (names typed on a keyboard),
general punctuation, currency signs, arrows, the minus sign, and every character any text file
under CONTENT_DIR uses (labels, symbols), so content that adds a symbol gets its glyph. A
character outside these draws as the font's empty box, as one the font lacks would. Hinting
stays, so the letters are drawn as on the desktop, which uses the whole font.

Needs Debian's fontTools (python3-fonttools; scripts/deps web installs it).
"""
import json
import os
import sys

BASE_RANGES = [
    (0x20, 0x7E),  # ASCII
    (0xA0, 0x17F),  # Latin-1 Supplement, Latin Extended-A
    (0x2000, 0x206F),  # general punctuation (dashes, quotes, ellipsis, bullets)
    (0x20A0, 0x20CF),  # currency signs
    (0x2190, 0x21FF),  # arrows
    (0x2212, 0x2212),  # minus sign
    (0xFFFD, 0xFFFD),  # replacement character
]
TEXT_FILES = (".json", ".txt")


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def content_characters(content_dir):
    """Each character above ASCII that a text file under content_dir uses, with the first file."""
    chars = {}
    for root, dirs, files in os.walk(content_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(TEXT_FILES):
                continue
            path = os.path.join(root, name)
            try:
                with open(path, encoding="utf-8") as f:
                    text = f.read()
            except (OSError, UnicodeDecodeError) as e:
                sys.exit(f"subset-font.py: {path}: cannot read it as UTF-8 text: {e}")
            # A JSON file's strings as they read ("\u2605" is a star too); a file that does not
            # parse (the content check reports it) counts as plain text.
            if name.endswith(".json"):
                try:
                    text = "\n".join(json_strings(json.loads(text)))
                except ValueError:
                    pass
            for c in text:
                if ord(c) > 0x7E:
                    chars.setdefault(c, path)
    return chars


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: subset-font.py SOURCE.ttf OUT.ttf CONTENT_DIR")
    source, out, content_dir = argv[1:]
    if not os.path.isfile(source):
        sys.exit(f"subset-font.py: {source}: no such font file")
    if not os.path.isdir(content_dir):
        sys.exit(f"subset-font.py: {content_dir}: no such content folder")
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("subset-font.py: Python's fontTools is missing (Debian's python3-fonttools: run scripts/deps web)")
    used = content_characters(content_dir)
    codes = {c for lo, hi in BASE_RANGES for c in range(lo, hi + 1)}
    codes.update(ord(c) for c in used)
    unicodes = ",".join(f"U+{c:04X}" for c in sorted(codes))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    # SDL_ttf without HarfBuzz reads no layout tables: they go too.
    args = [source, f"--output-file={out}", f"--unicodes={unicodes}", "--notdef-outline",
            "--layout-features=", "--drop-tables+=GSUB,GPOS,GDEF,FFTM", "--name-IDs=*", "--name-languages=*"]
    subset.main(args)
    # Every character of the content the whole font has must have come along.
    from fontTools.ttLib import TTFont
    whole = TTFont(source).getBestCmap()
    kept = TTFont(out).getBestCmap()
    for c, path in sorted(used.items()):
        if ord(c) not in whole:
            print(f"subset-font.py: {path}: the font has no glyph for U+{ord(c):04X} ({c}): it draws as a box "
                  "on the desktop and in the browser alike", file=sys.stderr)
        elif ord(c) not in kept:
            os.remove(out)
            sys.exit(f"subset-font.py: {out}: U+{ord(c):04X} ({c}), used in {path}, did not reach the font")


if __name__ == "__main__":
    main(sys.argv)
