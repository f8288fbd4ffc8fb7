#!/usr/bin/env bash
# Builds the Debian package from a finished build, has lintian judge it,
# unpacks it into a scratch root and checks that everything is where it
# belongs, that the program's search finds the installed dyndns.conf and that
# the installed program runs. Then the same for a plain `cmake --install`
# tree. Last it builds the same sources again in another folder and expects
# the very same package. Needs no root: dpkg -x only unpacks.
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

expect_same() {
  local installed=$1 source=$2
  cmp -s "$installed" "$source" || fail "${installed#"$scratch"/} is not $source"
}

# What every installed tree holds below its prefix.
check_tree() {
  local prefix=$1 share=$1/share
  expect_kind "$prefix/bin/kalmora" '^ELF .*pie executable'
  [ -x "$prefix/bin/kalmora" ] || fail "${prefix#"$scratch"/}/bin/kalmora is not executable"
  expect_same "$share/kalmora/dyndns.conf" data/dyndns.conf
  expect_same "$share/applications/org.example.kalmora.desktop" packaging/org.example.kalmora.desktop
  expect_kind "$share/metainfo/org.example.kalmora.metainfo.xml" 'XML'
  expect_kind "$share/icons/hicolor/scalable/apps/kalmora.svg" 'SVG'
  local size
  for size in 16 22 24 32 48 64 128 256; do
    expect_kind "$share/icons/hicolor/${size}x${size}/apps/kalmora.png" "^PNG image data, $size x $size,"
  done
  expect_kind "$share/man/man1/kalmora.1.gz" '^gzip compressed'
  # The page holds the options of --help and the hand-written sections, in roff.
  local item
  for item in '\-\-check' '\-\-write\-script' '\-\-providers' '\-\-help' '\-\-version' '.SH FILES' \
              '.B kalmora \-\-check' '.B kalmora \-\-write\-script' '.B kalmora \-\-try' \
              '.SH "EXIT STATUS"' '.SH EXAMPLES' \
              '.SH "SEE ALSO"' '.SS "The window"' '  GET /update?domains=myrouter&token=***'; do
    zcat "$share/man/man1/kalmora.1.gz" | grep -qF -- "$item" || fail "the manual page lacks $item"
  done
  expect_kind "$share/doc/kalmora/copyright" 'text'
  expect_kind "$share/doc/kalmora/changelog.gz" '^gzip compressed'
  zcmp -s "$share/doc/kalmora/changelog.gz" NEWS || fail "changelog.gz is not NEWS"
  expect_same "$share/doc/kalmora/examples/dyndns.txt" data/dyndns.txt
  expect_same "$share/doc/kalmora/handbook.md" docs/handbook.md
  expect_same "$share/doc/kalmora/handbook_de.md" docs/handbook_de.md
  expect_same "$share/doc/kalmora/try.png" docs/try.png
  expect_same "$share/doc/kalmora/try_de.png" docs/try_de.png
}

# The program's search from the installed program's folder and an empty
# current folder, with the XDG data folders given below the tree's root,
# must find the expected copy of the shipped file.
check_search() {
  local program_folder=$1 data_dirs=$2 expected=$3 found
  if ! found=$(XDG_DATA_HOME="$scratch/empty/home" XDG_DATA_DIRS="$data_dirs" \
               "$probe" "$program_folder" "$scratch/empty"); then
    fail "no dyndns.conf found from ${program_folder#"$scratch"/}"
  elif [ "$found" != "$expected" ]; then
    fail "the search from ${program_folder#"$scratch"/} found $found, expected $expected"
  fi
}

# The installed program itself, without a display and without a dyndns.conf
# in the current folder, checks the shipped example against its own copy.
check_program() {
  local prefix=$1 out
  if ! out=$(cd "$scratch/empty" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
             XDG_DATA_HOME="$scratch/empty/home" XDG_DATA_DIRS="$scratch/empty" \
             "$prefix/bin/kalmora" --check "$prefix/share/doc/kalmora/examples/dyndns.txt" 2>&1); then
    fail "the installed program does not accept the example: $out"
  elif [ "$(grep -v '^  ' <<<"$out")" != "$(printf 'myrouter.duckdns.org duckdns.org\noffice.ddns.net No-IP')" ]; then
    fail "the installed program checks the example as: $out"
  fi
  # The manual page's example is what the program prints for it.
  local example
  example=$(sed -n '/^\$ kalmora \\-\\-check dyndns.txt$/,/^\.fi$/p' packaging/kalmora.h2m | sed '1d;$d;s/\\-/-/g')
  [ "$example" = "$out" ] || fail "the manual page's --check example differs from the program's output: $out"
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

echo "-- lintian"
# Errors and warnings fail. Of the informational and pedantic tags, which
# also flag chance byte sequences in the program as misspellings, only the
# ones this package once had fail: hardening, stripping, licence, layout.
lintian --display-info --pedantic --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian"
grep -E '^[EWIP]: ' "$scratch/lintian.log" || true
if grep -Eq '^[IP]: kalmora: (hardening-|binary-has-unneeded-section|extra-license-file|repeated-path-segment)' \
     "$scratch/lintian.log"; then
  fail "lintian finds the hardening, stripping, licence or layout faults again"
fi

echo "-- unpacking into a scratch root"
root="$scratch/root"
dpkg -x "$deb" "$root"
listing=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
grep -Eq '^\./opt(/|$)' <<<"$listing" && fail "files under /opt: $(grep -E '^\./opt(/|$)' <<<"$listing")"
outside=$(grep -Ev '^\./$|^\./usr/' <<<"$listing" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
check_tree "$root/usr"
expect_same "$root/usr/share/lintian/overrides/kalmora" packaging/kalmora.lintian-overrides
appstreamcli validate-tree --no-net --pedantic "$root" >"$scratch/tree.log" 2>&1 ||
  { cat "$scratch/tree.log"; fail "appstreamcli validate-tree"; }
check_search "$root/usr/bin" "$root/usr/local/share:$root/usr/share" "$root/usr/share/kalmora/dyndns.conf"
check_program "$root/usr"

echo "-- a plain cmake --install"
plain="$scratch/plain"
cmake --install "$build" --prefix "$plain" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; exit 1; }
check_tree "$plain"
# Lintian's overrides are the package's alone.
[ ! -e "$plain/share/lintian" ] || fail "a plain install holds lintian's overrides: $(find "$plain/share/lintian")"
# Below a prefix that no XDG folder names, the program finds its own copy.
check_search "$plain/bin" "$scratch/empty" "$plain/share/kalmora/dyndns.conf"
check_program "$plain"

echo "-- a second build of the same sources gives the same package"
# Another folder, another time: paths and dates of the build must not show.
again="$scratch/again"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
{ cmake -S . -B "$again" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DBUILD_TESTING=OFF \
        -DKALMORA_BUILD_BENCHMARKS=OFF &&
  cmake --build "$again" &&
  (cd "$again" && cpack -G DEB -B "$scratch/again-out"); } >"$scratch/again.log" 2>&1 ||
  { cat "$scratch/again.log"; exit 1; }
second="$scratch/again-out/$(basename "$deb")"
if ! cmp -s "$deb" "$second"; then
  fail "two builds of the same sources give different packages"
  diff <(dpkg-deb --ctrl-tarfile "$deb" | tar -tv) <(dpkg-deb --ctrl-tarfile "$second" | tar -tv) >&2 || true
  diff <(dpkg-deb --fsys-tarfile "$deb" | tar -tv) <(dpkg-deb --fsys-tarfile "$second" | tar -tv) >&2 || true
  dpkg -x "$second" "$scratch/root-again"
  diff -r "$root" "$scratch/root-again" >&2 || true
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures packaging check(s) failed" >&2
  exit 1
fi
echo "-- package and installed trees are complete"
