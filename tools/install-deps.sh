#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kalmora need,
# as far as they are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  qt6-tools-dev qt6-l10n-tools  # lupdate and lrelease for the translations
  qt6-translations-l10n  # Qt's own texts in German
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth netcat-openbsd
  desktop-file-utils appstream dpkg-dev file lintian
  help2man  # the manual page from the program's --help
  librsvg2-bin  # rsvg-convert renders the PNG icons
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
