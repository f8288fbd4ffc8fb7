#!/usr/bin/env bash
# Installs the Debian packages that Kalmora needs, as far as they are missing:
#
#   tools/install-deps.sh           building and running the program
#   tools/install-deps.sh package   also the Debian package: its manual page,
#                                   its PNG icons and the package tools
#   tools/install-deps.sh test      also the tests, benchmarks and fuzz
#                                   targets, which check the package too
set -euo pipefail

build=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libxxhash-dev  # XXH3, the hash of what a save writes
  qt6-tools-dev qt6-l10n-tools  # lupdate and lrelease for the translations
  qt6-translations-l10n         # Qt's own texts in German
)
package=(
  dpkg-dev file lintian desktop-file-utils appstream
  help2man      # the manual page from the program's --help
  librsvg2-bin  # rsvg-convert renders the PNG icons
)
tests=(
  clang libclang-rt-14-dev  # the fuzz targets
  clang-format  # the layout every source must have
  clang-tidy-14  # the static checks of .clang-tidy
  googletest libgtest-dev libbenchmark-dev
  netcat-openbsd  # the update script runs against a local server
  netcat-traditional dash busybox apache2 lighttpd nginx  # and against real web servers, with three netcats
  bash yash ksh locales  # in GBK, GB18030 and Shift_JIS, which localedef builds from the locales' sources
  strace  # the file writer's tests make system calls fail for real
)

case "${1:-build}" in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${package[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [build|package|test]" >&2; exit 2 ;;
esac

missing=()
for name in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$name")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
