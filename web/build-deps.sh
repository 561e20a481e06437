#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's own source packages with emscripten:
#
#   web/build-deps.sh DIR
#
# DIR/prefix gets zlib, libpng, freetype, SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and Box2D as
# static WebAssembly libraries with their headers; DIR/headers the header-only libraries
# (nlohmann-json, spdlog, fmt, CLI11) as Debian installs them, so that no other host header
# reaches the web compiler. A library already built (DIR/stamps/NAME) is not built again, so an
# interrupted run goes on where it stopped. Nothing is downloaded from anywhere but Debian's
# archive (`apt-get source`).
#
# Exit status 3: the sources could not be fetched (no deb-src entry could be added, or the
# archive did not answer). Any other failure is a build failure.
#
# scripts/web keeps DIR in a cache keyed by this file's text, the emscripten version and the
# Debian versions of the libraries: change a build flag here and the cache is rebuilt.
set -euo pipefail
DEPS=${1:?usage: web/build-deps.sh DIR}
mkdir -p "$DEPS"
DEPS=$(cd "$DEPS" && pwd)
SRC=$DEPS/src
PREFIX=$DEPS/prefix
STAMPS=$DEPS/stamps
mkdir -p "$SRC" "$PREFIX" "$STAMPS"
JOBS=${RAGFIGHT_WEB_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

log() { echo "web/build-deps.sh: $*"; }
cannot_fetch() {
  log "cannot fetch: $*" >&2
  exit 3
}

# Debian's source packages need a deb-src line; it mirrors the main archive's own entry.
ensure_deb_src() {
  if apt-get source --dry-run -qq zlib >/dev/null 2>&1; then return; fi
  local list=/etc/apt/sources.list.d/debian.sources
  local out=/etc/apt/sources.list.d/ragfight-deb-src.sources
  local SUDO=
  if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || cannot_fetch "adding a deb-src entry needs root"
    SUDO=sudo
  fi
  if [ -f "$list" ]; then
    # The first stanza is the main archive; security updates can lag behind it in the pool.
    awk 'BEGIN{RS="";ORS="\n\n"} NR==1' "$list" | sed -e 's/^Types: deb$/Types: deb-src/' | $SUDO tee "$out" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | grep -v security | head -1 | sed -e 's/^deb /deb-src /' | $SUDO tee "$out" >/dev/null
  else
    cannot_fetch "no Debian archive entry found to derive a deb-src line from"
  fi
  $SUDO apt-get update -qq >/dev/null 2>&1 || cannot_fetch "apt-get update failed (no connection to Debian's archive?)"
  apt-get source --dry-run -qq zlib >/dev/null 2>&1 || cannot_fetch "Debian's source packages are not available"
}

# unpack PACKAGE: the Debian source package, patched, in $SRC/PACKAGE (printed).
unpack() {
  local pkg=$1 dir=$SRC/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$SRC/dl-$pkg"
    mkdir -p "$SRC/dl-$pkg"
    (cd "$SRC/dl-$pkg" && apt-get source -qq "$pkg" >"$DEPS/fetch-$pkg.log" 2>&1) ||
      cannot_fetch "apt-get source $pkg failed: $(tail -1 "$DEPS/fetch-$pkg.log")"
    local unpacked
    unpacked=$(find "$SRC/dl-$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$unpacked" "$dir"
    rm -rf "$SRC/dl-$pkg"
    echo "$pkg $(dpkg-parsechangelog -l "$dir/debian/changelog" -S Version 2>/dev/null || echo '?')" >>"$DEPS/VERSIONS"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# build NAME PACKAGE [cmake options...]: configure, build and install one library, once.
build_lib() {
  local name=$1 pkg=$2
  shift 2
  [ -f "$STAMPS/$name" ] && return
  local src t0
  t0=$(date +%s)
  src=$(unpack "$pkg")
  log "building $name from Debian's $pkg"
  rm -rf "$DEPS/build-$name"
  emcmake cmake -S "$src" -B "$DEPS/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$DEPS/$name.log" 2>&1 &&
    cmake --build "$DEPS/build-$name" -j "$JOBS" >>"$DEPS/$name.log" 2>&1 &&
    cmake --install "$DEPS/build-$name" >>"$DEPS/$name.log" 2>&1 || {
    log "building $name failed; the last lines of $DEPS/$name.log:" >&2
    tail -30 "$DEPS/$name.log" >&2
    exit 1
  }
  rm -rf "$DEPS/build-$name"
  touch "$STAMPS/$name"
  log "$name built in $(($(date +%s) - t0)) s"
}

need_sources=0
for s in zlib libpng freetype sdl2 sdl2_ttf sdl2_image sdl2_mixer box2d; do
  [ -f "$STAMPS/$s" ] || need_sources=1
done
[ $need_sources -eq 1 ] && ensure_deb_src

# zlib's own CMake file wants Windows resources that Debian's source leaves out: its dozen C
# files are compiled straight into the static archive instead.
build_zlib() {
  [ -f "$STAMPS/zlib" ] && return
  local src b
  src=$(unpack zlib)
  b=$DEPS/build-zlib
  log "building zlib from Debian's zlib"
  rm -rf "$b" && mkdir -p "$b" "$PREFIX/lib" "$PREFIX/include"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    echo "$f"
  done | xargs -P "$JOBS" -I{} emcc -O2 -DHAVE_UNISTD_H -c "$src/{}.c" -o "$b/{}.o" 2>>"$DEPS/zlib.log" || {
    log "building zlib failed" >&2
    exit 1
  }
  emar rcs "$PREFIX/lib/libz.a" "$b"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
  rm -rf "$b"
  touch "$STAMPS/zlib"
}
build_zlib
build_lib libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_BUILD_ZLIB=OFF -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON
build_lib freetype freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
build_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
  -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF
build_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
build_lib sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
  -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include"
build_lib sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
build_lib box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# The sources are not needed once everything is installed.
rm -rf "$SRC"

# Header-only libraries, as Debian installs them, in a folder of their own.
HDR=$DEPS/headers
if [ ! -f "$STAMPS/headers" ]; then
  rm -rf "$HDR" && mkdir -p "$HDR"
  for d in nlohmann spdlog fmt CLI; do cp -r "/usr/include/$d" "$HDR/"; done
  touch "$STAMPS/headers"
fi
