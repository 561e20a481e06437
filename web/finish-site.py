#!/usr/bin/env python3
"""Finishes the browser build's folder after the game is built: names the build after its files,
writes that name into index.html, and writes the service worker (the offline copy) with the
build's name and the list of files it keeps.

    web/finish-site.py SITE_DIR SERVICE_WORKER_TEMPLATE

The build's name is the start of a SHA-256 over every file of the site (index.html with its name
left out), so that any change to the page, the program or the data makes a new one, and the
same files always make the same one."""
import hashlib
import pathlib
import re
import sys

BUILD_META = re.compile(r'(<meta name="ragfight-build" content=")[^"]*(">)')
# Not kept offline: the worker itself (the browser fetches it on its own), precompressed twins of
# files (the server picks them) and anything hidden.
def kept(path: pathlib.Path) -> bool:
    return not (path.name == "service-worker.js" or path.name.startswith(".") or path.suffix in (".br", ".gz"))

def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, template = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    index = site / "index.html"
    page = index.read_text(encoding="utf-8")
    if not BUILD_META.search(page):
        print(f"finish-site: {index}: no <meta name=\"ragfight-build\"> to hold the build's name", file=sys.stderr)
        return 1
    page = BUILD_META.sub(r"\1@BUILD@\2", page)
    files = sorted(p for p in site.iterdir() if p.is_file() and kept(p))
    digest = hashlib.sha256()
    for p in files:
        data = page.encode("utf-8") if p == index else p.read_bytes()
        digest.update(p.name.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)
    build = digest.hexdigest()[:16]
    index.write_text(BUILD_META.sub(rf"\g<1>{build}\g<2>", page), encoding="utf-8")

    worker = template.read_text(encoding="utf-8")
    if '"@BUILD@"' not in worker or "/*@FILES@*/" not in worker:
        print(f"finish-site: {template}: the marks for the build's name and files are missing", file=sys.stderr)
        return 1
    listed = "".join(f', "{p.name}"' for p in files)
    worker = worker.replace('"@BUILD@"', f'"{build}"').replace(" /*@FILES@*/", listed)
    (site / "service-worker.js").write_text(worker, encoding="utf-8")
    size = sum(p.stat().st_size for p in files)
    print(f"finish-site: build {build}: {len(files)} files kept offline ({size} bytes)")
    return 0

if __name__ == "__main__":
    sys.exit(main())
