#!/usr/bin/env bash
# Installs what is missing, builds Kalmora and starts it in a scratch folder
# that holds a copy of the example dyndns.txt; the shipped dyndns.conf stands
# beside the program, so the open dialog only needs Enter.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build/run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DKALMORA_BUILD_BENCHMARKS=OFF
cmake --build "$top/build/run" --target kalmora
scratch=$(mktemp -d)
cp "$top/data/dyndns.txt" "$scratch/"
echo "Scratch folder: $scratch"
cd "$scratch"
exec "$top/build/run/bin/kalmora"
