#!/usr/bin/env bash
# Builds SDL2, SDL2_image and SDL2_mixer for the browser (emscripten) from
# Debian's own source packages, the same versions as the desktop build, and
# installs them into a prefix kept outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/broadside/web-sdl-<key>
# where <key> covers the versions, the build flags, this script and the
# configure answers kept beside it (web-sdl-checks/). A second
# run with the same key finds the prefix and only prints its path.
#
#   scripts/web-sdl.sh        prints the prefix on its last line of output
#
# The deb-src entries come from the machine's own apt sources (the same
# addresses, suites and components, with Types: deb-src), in a private apt
# state folder: nothing is written into the system's apt configuration.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

sdl_version=2.26.5
image_version=2.6.3
mixer_version=2.6.2
cflags="-O2"
export NODE_PATH=/usr/share/nodejs

key=$( { echo "$sdl_version $image_version $mixer_version $cflags"; emcc --version 2>/dev/null | head -n 1; cat "$0"
         find "$here/web-sdl-checks" -type f -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 -r sha256sum | sed "s|$here/||"; } |
      sha256sum | cut -c1-16)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/broadside
prefix=$cache_root/web-sdl-$key
if [ -f "$prefix/.complete" ]; then
    echo "web-sdl: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

for tool in emcmake emcc apt-get dpkg-source ninja; do
    command -v "$tool" >/dev/null || { echo "web-sdl: error: $tool is missing (run: bash scripts/install-deps.sh web)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/broadside-web-sdl.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=${BROADSIDE_JOBS:-$(nproc)}
start=$(date +%s)

# --- Source packages -------------------------------------------------------
# deb-src stanzas made from every enabled deb entry of the system's sources.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/preferences.d"
python3 - "$apt_dir/sources.list.d/broadside-src.sources" <<'PY'
import glob, os, re, sys
out = []
def stanza(uris, suites, comps, signed):
    s = "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n" % (uris, suites, comps)
    if signed:
        s += "Signed-By: %s\n" % signed
    out.append(s)
# deb822 files
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    text = open(path, encoding="utf-8", errors="replace").read()
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        key = None
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            if ":" in line:
                key, value = line.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        if not fields.get("uris") or not fields.get("suites"):
            continue
        stanza(fields["uris"], fields["suites"], fields.get("components", "main"), fields.get("signed-by"))
# one-line files
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    if not os.path.exists(path):
        continue
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.split("#", 1)[0].strip()
        if not line.startswith("deb "):
            continue
        words = line.split()[1:]
        signed = None
        if words and words[0].startswith("["):
            opts = []
            while words:
                w = words.pop(0)
                opts.append(w)
                if w.endswith("]"):
                    break
            m = re.search(r"signed-by=([^\s\]]+)", " ".join(opts))
            signed = m.group(1) if m else None
        if len(words) < 2:
            continue
        stanza(words[0], words[1], " ".join(words[2:]) or "main", signed)
if not out:
    sys.exit("web-sdl: error: no deb entries found in the apt sources")
open(sys.argv[1], "w").write("\n".join(out))
PY
apt_opts=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::State::status=/var/lib/dpkg/status"
    -o "APT::Sandbox::User=$(id -un)"
    -o "Debug::NoLocking=1"
)
echo "web-sdl: fetching the source package lists" >&2
apt-get "${apt_opts[@]}" -qq update >&2 || { echo "web-sdl: error: apt-get update for the source lists failed" >&2; exit 1; }

src=$work/src
mkdir -p "$src"
fetch() { # source package, upstream version -> unpacked directory on stdout
    local pkg=$1 want=$2 version dir
    version=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null | awk '/^Version:/ {print $2}' | grep "^$want+" | sort -V | tail -1)
    [ -n "$version" ] || { echo "web-sdl: error: no source package $pkg $want in the apt sources" >&2; exit 1; }
    (cd "$src" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg=$version" >&2)
    dir=$src/$pkg-$want
    (cd "$src" && dpkg-source --no-check -x "$(ls ./${pkg}_*.dsc | head -1)" "$dir" >/dev/null)
    echo "$dir"
}
sdl_src=$(fetch libsdl2 "$sdl_version")
image_src=$(fetch libsdl2-image "$image_version")
mixer_src=$(fetch libsdl2-mixer "$mixer_version")

# --- Build -----------------------------------------------------------------
# CMake's configuration checks run emcc once each: about 250 links, minutes
# even on a big machine, nearly all of the time of this build. Their answers
# for this emscripten are kept beside this script (web-sdl-checks/
# emscripten-<version>/, written by a run with BROADSIDE_WEB_SDL_WRITE_CHECKS=1)
# and given to CMake up front; another emscripten runs the checks itself.
emcc_version=emscripten-$(emcc --version | head -n 1 | grep -o '[0-9]\+\.[0-9]\+\.[0-9]\+' | head -n 1)
checks=$here/web-sdl-checks/$emcc_version
seed() { [ -z "${BROADSIDE_WEB_SDL_WRITE_CHECKS:-}" ] && [ -f "$checks/$1.cmake" ] && echo "-C$checks/$1.cmake"; true; }
keep_checks() { # part, build dir
    [ -n "${BROADSIDE_WEB_SDL_WRITE_CHECKS:-}" ] || return 0
    mkdir -p "$checks"
    { echo "# Answers of CMake's configuration checks for SDL's $1 under $emcc_version (scripts/web-sdl.sh)."
      sed -n 's/^\(HAVE_[A-Za-z0-9_]*\|LIBC_HAS_[A-Za-z0-9_]*\|COMPILER_SUPPORTS_[A-Za-z0-9_]*\|HAS_[A-Za-z0-9_]*\):INTERNAL=\(.*\)$/set(\1 "\2" CACHE INTERNAL "")/p' "$2/CMakeCache.txt"
    } > "$checks/$1.cmake"
}
stage=$work/prefix
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$cflags" "-DCMAKE_INSTALL_PREFIX=$stage"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_PREFIX_PATH="$stage" -Wno-dev)

echo "web-sdl: building SDL2 $sdl_version" >&2
t0=$(date +%s)
emcmake cmake -S "$sdl_src" -B "$work/b-sdl" "${common[@]}" $(seed sdl) \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_INSTALL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
    -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON \
    -DSDL_ASSEMBLY=OFF -DSDL_CCACHE=OFF -DSDL_CLOCK_GETTIME=OFF >"$work/sdl.log" 2>&1 \
    || { tail -40 "$work/sdl.log" >&2; exit 1; }
keep_checks sdl "$work/b-sdl"
echo "web-sdl: SDL2 configured in $(( $(date +%s) - t0 )) s" >&2
cmake --build "$work/b-sdl" -j "$jobs" >>"$work/sdl.log" 2>&1 && cmake --install "$work/b-sdl" >>"$work/sdl.log" 2>&1 \
    || { tail -40 "$work/sdl.log" >&2; exit 1; }

# SDL2_image and SDL2_mixer only need SDL2: configure and build them side by side.
echo "web-sdl: building SDL2_image $image_version and SDL2_mixer $mixer_version" >&2
(
    emcmake cmake -S "$image_src" -B "$work/b-image" "${common[@]}" $(seed image) -DSDL2_DIR="$stage/lib/cmake/SDL2" \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
        -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
        && keep_checks image "$work/b-image" && cmake --build "$work/b-image" -j "$jobs" && cmake --install "$work/b-image"
) >"$work/image.log" 2>&1 &
image_pid=$!
(
    emcmake cmake -S "$mixer_src" -B "$work/b-mixer" "${common[@]}" $(seed mixer) -DSDL2_DIR="$stage/lib/cmake/SDL2" \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        && keep_checks mixer "$work/b-mixer" && cmake --build "$work/b-mixer" -j "$jobs" && cmake --install "$work/b-mixer"
) >"$work/mixer.log" 2>&1 &
mixer_pid=$!
failed=0
wait "$image_pid" || { tail -40 "$work/image.log" >&2; failed=1; }
wait "$mixer_pid" || { tail -40 "$work/mixer.log" >&2; failed=1; }
[ "$failed" -eq 0 ] || { echo "web-sdl: error: build failed" >&2; exit 1; }

for lib in libSDL2.a libSDL2_image.a libSDL2_mixer.a; do
    [ -f "$stage/lib/$lib" ] || { echo "web-sdl: error: $lib was not installed" >&2; exit 1; }
done

# Move the finished prefix into the cache in one step, so an interrupted run
# never leaves a half-built prefix behind that a later run would trust.
mkdir -p "$cache_root"
rm -rf "$prefix.tmp"
cp -a "$stage" "$prefix.tmp"
touch "$prefix.tmp/.complete"
rm -rf "$prefix"
mv "$prefix.tmp" "$prefix"
echo "web-sdl: built in $(( $(date +%s) - start )) s, installed in $prefix" >&2
echo "$prefix"
