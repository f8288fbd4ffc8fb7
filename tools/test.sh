#!/usr/bin/env bash
# Installs what is missing, builds Kalmora and runs every test: the normal
# build, clang-tidy on the core, the Debian package and an installed tree,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and
# a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test tools/test.sh

jobs=$(nproc)
fuzz_seconds=${KALMORA_FUZZ_SECONDS:-20}

echo "== includes"
# The compiler looks for "../x.h" and "folder/x.h" beside the including file
# first, past the walls between the layers: a source names a header alone,
# and its layer's include paths say where it may be found.
if grep -rnE '#include +"\.\./' src tests bench fuzz; then
  echo "an #include through ../ reaches past the walls between the layers" >&2
  exit 1
fi
if grep -rnE '#include +"[^"]*/' src; then
  echo "an #include that names a folder reaches past the walls between the layers" >&2
  exit 1
fi

echo "== layout"
# Every source as .clang-format lays it out; clang-format -i mends one. The
# sources are git's, or, in a tree without git (from git archive), those of
# the folders that hold them.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror

echo "== build and test"
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

echo "== clang-tidy: the checks of .clang-tidy on the core, the member rule above it"
# Any finding fails the run (WarningsAsErrors). The network, widgets, pages
# and windows are held to the naming of members only: the other checks are
# meant for the core (the analyzer takes Qt's own templates for leaks).
tidy=(run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p build/ci -j "$jobs" -quiet)
# A layer's folder and its subfolders, not the build's generated files below
# build/ci/src (in folders named like kalmora_app_autogen and .rcc).
"${tidy[@]}" '/src/(foundation|config|providers|dyndns)/([a-z]+/)?[^/]*\.cpp$'
above='/src/(network|widgets|pages|app)/([a-z]+/)?[^/]*'
"${tidy[@]}" -checks='-*,readability-identifier-naming' -header-filter="$above\.h$" "$above\.cpp$"

echo "== the Debian package and a plain install, unpacked and checked"
timeout 300 tools/check-package.sh build/ci

echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

echo "== fuzz targets, ${fuzz_seconds} s each"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
for target in build/fuzz/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  cp fuzz/corpus/"${name#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  "$target" -max_total_time="$fuzz_seconds" -max_len=4096 "$corpus"
  rm -rf "$corpus"
done
echo "== all tests passed"
