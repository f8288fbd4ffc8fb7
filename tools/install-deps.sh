#!/usr/bin/env bash
# Installs the Debian packages that Kalmora needs, as far as they are missing:
#
#   tools/install-deps.sh           building and running the program
#   tools/install-deps.sh package   also the Debian package: its manual page,
#                                   its PNG icons and the package tools
#   tools/install-deps.sh test      also the tests, benchmarks and fuzz
#                                   targets, which check the package too
#
# It installs as root, or through sudo. Without either it names the packages
# and how to install them as root, then to run AGAIN once more: the command
# that called it, given as a second argument, or itself.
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
  # and against real web servers, with three netcats; the tests start the
  # servers themselves, so their system services are kept off (below)
  netcat-traditional dash busybox apache2 lighttpd nginx
  # every shell a router may run the script with, in locales whose characters take two bytes,
  # which localedef builds from the locales' sources
  bash yash ksh mksh posh zsh locales
  shellcheck  # the update script is checked as the POSIX shell reads it
  libssl-dev  # the script's tests serve TLS themselves, as servers that drop close_notify do
  strace  # the file writer's tests make system calls fail for real
)

list=${1:-build}
case $list in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${package[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [build|package|test] [AGAIN]" >&2; exit 2 ;;
esac
again=${2:-$0}

missing=()
for name in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$name")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  # Debian's default where a root password was set when it was installed.
  {
    echo "Kalmora needs these Debian packages, and installing them needs root,"
    echo "but there is no sudo:"
    echo
    echo "  ${missing[*]}"
    echo
    echo "Install them as root with this script (su asks for root's password):"
    echo
    echo "  su -c '$(printf '%q %q' "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")" "$list")'"
    echo
    [ "$list" != test ] || echo "It keeps the system's web servers off: the tests start their own."
    echo "Then run $again again."
  } >&2
  exit 1
fi

# Debian starts a web server as it installs it, and enables it at boot. The
# tests start instances of their own, so the system's stay off: kept from
# starting while they install (a policy-rc.d, unless one is there already),
# then disabled, and stopped where another policy let them start. Servers
# that were installed before are the user's and stay as they are.
servers=()
for name in "${missing[@]}"; do
  case $name in
    apache2 | lighttpd | nginx) servers+=("$name") ;;
  esac
done
policy=/usr/sbin/policy-rc.d
if [ ${#servers[@]} -gt 0 ] && [ ! -e "$policy" ]; then
  trap '"${sudo[@]}" rm -f "$policy"' EXIT
  printf '#!/bin/sh\n# tools/install-deps.sh: no service starts while it installs.\nexit 101\n' |
    "${sudo[@]}" tee "$policy" >/dev/null
  "${sudo[@]}" chmod 755 "$policy"
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"

for server in "${servers[@]}"; do
  services=("$server")
  [ "$server" = apache2 ] && services+=(apache-htcacheclean)
  for service in "${services[@]}"; do
    if command -v systemctl >/dev/null; then
      "${sudo[@]}" systemctl disable --quiet "$service" 2>/dev/null || true
    fi
    if [ -x "/etc/init.d/$service" ]; then
      "${sudo[@]}" update-rc.d "$service" disable >/dev/null 2>&1 || true
    fi
    if [ -d /run/systemd/system ]; then
      "${sudo[@]}" systemctl stop "$service" 2>/dev/null || true
    elif [ -x "/etc/init.d/$service" ]; then
      "${sudo[@]}" "/etc/init.d/$service" stop >/dev/null 2>&1 || true
    fi
  done
  echo "Disabled the system's $server: the tests start servers of their own."
done
