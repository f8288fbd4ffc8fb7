#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a scratch
# root and checks that everything is where it belongs and that the program,
# run from its installed folder, would find the installed dyndns.conf. Then
# the same for a plain `cmake --install` tree. Needs no root: dpkg -x only
# unpacks.
#
# Usage: tools/check-package.sh BUILD-DIR   (configured with BUILD_TESTING on)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: $0 BUILD-DIR}" && pwd)
probe="$build/tests/provider_search_probe"
[ -x "$probe" ] || { echo "missing $probe: build the tests first" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/empty"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A file of the expected kind, checked with file(1) so that an empty or
# wrongly rendered file does not pass.
expect_kind() {
  local path=$1 pattern=$2
  if [ ! -f "$path" ] || [ -L "$path" ]; then
    fail "${path#"$scratch"/} is missing"
  elif ! file -b "$path" | grep -Eq "$pattern"; then
    fail "${path#"$scratch"/} is $(file -b "$path"), expected $pattern"
  fi
}

# What every installed tree holds below the folder that takes share/.
check_share() {
  local share=$1
  expect_kind "$share/applications/kalmora.desktop" 'text'
  cmp -s "$share/applications/kalmora.desktop" packaging/kalmora.desktop ||
    fail "installed desktop entry differs from packaging/kalmora.desktop"
  expect_kind "$share/metainfo/org.example.kalmora.metainfo.xml" 'XML'
  expect_kind "$share/icons/hicolor/scalable/apps/kalmora.svg" 'SVG'
  local size
  for size in 16 22 24 32 48 64 128 256; do
    expect_kind "$share/icons/hicolor/${size}x${size}/apps/kalmora.png" "^PNG image data, $size x $size,"
  done
  cmp -s "$share/doc/kalmora/examples/dyndns.txt" data/dyndns.txt ||
    fail "share/doc/kalmora/examples/dyndns.txt is not the shipped example"
}

# The search of the program, from the installed program's folder and an empty
# current folder, must find the installed copy of the shipped file.
check_search() {
  local program_folder=$1 expected=$2 found
  if ! found=$("$probe" "$program_folder" "$scratch/empty"); then
    fail "no dyndns.conf found from ${program_folder#"$scratch"/}"
  elif [ "$found" != "$expected" ]; then
    fail "the search from ${program_folder#"$scratch"/} found $found, expected $expected"
  elif ! cmp -s "$found" data/dyndns.conf; then
    fail "$found is not the shipped data/dyndns.conf"
  fi
}

echo "-- building the package"
(cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb="$scratch/out/kalmora_0.3.1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { cat "$scratch/cpack.log"; echo "FAIL: no $deb" >&2; exit 1; }

[ "$(dpkg-deb --field "$deb" Package)" = kalmora ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Version)" = 0.3.1 ] || fail "package version"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

echo "-- unpacking into a scratch root"
root="$scratch/root"
dpkg -x "$deb" "$root"
# Only the program's own folder and /usr; nothing in /etc, /bin or elsewhere.
outside=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -Ev '^\./$|^\./opt/$|^\./opt/kalmora/|^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /opt/kalmora and /usr: $outside"

expect_kind "$root/opt/kalmora/bin/kalmora" '^ELF .*executable'
[ -x "$root/opt/kalmora/bin/kalmora" ] || fail "opt/kalmora/bin/kalmora is not executable"
expect_kind "$root/opt/kalmora/opt/etc/dyndns.conf" 'text'
link=$(readlink "$root/usr/bin/kalmora" || true)
[ "$link" = /opt/kalmora/bin/kalmora ] || fail "usr/bin/kalmora links to '$link', expected /opt/kalmora/bin/kalmora"
check_share "$root/usr/share"
appstreamcli validate-tree --no-net "$root" >"$scratch/tree.log" 2>&1 ||
  { cat "$scratch/tree.log"; fail "appstreamcli validate-tree"; }
# The program's folder is the resolved path of its executable, so starting it
# through the link means starting it from the link's target folder.
check_search "$root$(dirname "$link")" "$root/opt/kalmora/opt/etc/dyndns.conf"

echo "-- a plain cmake --install"
plain="$scratch/plain"
cmake --install "$build" --prefix "$plain" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; exit 1; }
expect_kind "$plain/bin/kalmora" '^ELF .*executable'
check_share "$plain/share"
check_search "$plain/bin" "$plain/opt/etc/dyndns.conf"

if [ "$failures" -ne 0 ]; then
  echo "$failures packaging check(s) failed" >&2
  exit 1
fi
echo "-- package and installed trees are complete"
