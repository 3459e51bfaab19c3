#!/usr/bin/env bash
# Configures (when needed) and builds the project with CMake and Ninja.
# Arguments name the targets to build (e.g. "kelvandar", the program alone);
# without any, everything is built, the test programs too.
#   BUILD_DIR   build folder, relative to the repository root (default: build)
#   BUILD_TYPE  CMake build type (default: RelWithDebInfo for a new build folder;
#               an existing folder keeps its own type unless BUILD_TYPE is given)
#   SANITIZE    1: build with AddressSanitizer and UndefinedBehaviorSanitizer
#               (give it a folder of its own: every object differs), 0: without
#   BENCH       1: build the benchmarks under bench/ too, 0: without
#   WERROR      1: compiler warnings are errors, 0: they are not
#               (SANITIZE, BENCH and WERROR: off for a new build folder; an
#               existing folder keeps its own choice unless the variable is
#               given)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=${BUILD_DIR:-build}

for tool in cmake ninja; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "build: '$tool' not found; run: bash scripts/setup.sh" >&2
        exit 1
    fi
done

cached_type=""
if [ -f "$build_dir/CMakeCache.txt" ]; then
    cached_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
fi

# The on/off options: -D settings for those given that differ from the
# folder's (all of them for a new folder).
options=()
option_changed=0
for pair in SANITIZE:KELVANDAR_SANITIZE BENCH:KELVANDAR_BENCH WERROR:KELVANDAR_WERROR; do
    var=${pair%%:*}
    name=${pair#*:}
    cached=""
    if [ -f "$build_dir/CMakeCache.txt" ]; then
        cached=$(sed -n "s/^$name:[A-Z]*=//p" "$build_dir/CMakeCache.txt")
    fi
    cached=${cached:-OFF}
    wanted=$cached
    case ${!var:-} in
    1) wanted=ON ;;
    0) wanted=OFF ;;
    esac
    options+=("-D$name=$wanted")
    if [ "$wanted" != "$cached" ]; then
        option_changed=1
    fi
done

configure=()
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    configure=(cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${options[@]}")
elif [ -n "${BUILD_TYPE:-}" ] && [ "$BUILD_TYPE" != "$cached_type" ]; then
    configure=(cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${options[@]}")
elif [ "$option_changed" -eq 1 ]; then
    configure=(cmake -S . -B "$build_dir" "${options[@]}")
fi

if [ ${#configure[@]} -gt 0 ]; then
    echo "build: configuring $build_dir (${BUILD_TYPE:-${cached_type:-RelWithDebInfo}})"
    if ! "${configure[@]}"; then
        echo "build: FAILED to configure $build_dir (see the CMake output above)" >&2
        exit 1
    fi
fi

targets=()
for target in "$@"; do
    targets+=(--target "$target")
done

# A source file added to a library: bring the build files up to date first,
# then make that library's moc step run again (its Ninja rule does not see a
# new header by itself, and the link then misses the header's meta-object).
if [ -f "$build_dir/build.ninja" ]; then
    ninja -C "$build_dir" build.ninja >/dev/null
    find "$build_dir" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' | while read -r info; do
        dir=$(dirname "$info")
        stamp="$(dirname "$(dirname "$dir")")/$(basename "$dir" .dir)/timestamp"
        if [ -f "$stamp" ] && [ "$info" -nt "$stamp" ]; then
            rm -f "$stamp"
        fi
    done
fi

echo "build: building $build_dir${*:+ ($*)}"
if ! cmake --build "$build_dir" "${targets[@]}"; then
    echo "build: FAILED to build $build_dir (see the compiler output above)" >&2
    exit 1
fi
