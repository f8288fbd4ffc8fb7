#!/usr/bin/env bash
# Installs what is missing, builds Kalmora and starts it on a copy of the
# example dyndns.txt in a scratch folder, which is removed when Kalmora ends.
# The shipped dyndns.conf stands beside the program, where it is found.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh" build tools/run.sh
cmake -S "$top" -B "$top/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DKALMORA_BUILD_BENCHMARKS=OFF
cmake --build "$top/build/run" --target kalmora
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$top/data/dyndns.txt" "$scratch/"
echo "Scratch folder: $scratch"
cd "$scratch"
"$top/build/run/bin/kalmora" dyndns.txt
