#!/usr/bin/env bash
# Builds the release package and checks it as a desktop Linux user meets it: the installed files
# validate, the package lints clean and leaves nothing behind when purged, and the binary taken out
# of the package opens its window under the entry's window class and exits 0 when closed.
set -euo pipefail
cd "$(dirname "$0")/.."

app_id=app.lockwell.desktop
build=build/release

cmake --preset release >/dev/null
cmake --build --preset release

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  printf 'check-package: %s\n' "$*" >&2
  exit 1
}

# Polls a command for up to $1 seconds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

echo "-- no diagnostics in the release binary"
# The package strips the binary; the build's own copy still has its symbol table. The timing marks
# and the main-loop probe (host/diagnostics/) are for test builds only: here every mark is nothing.
binary="$build/src/lockwell-desktop"
symbols=$(nm -C "$binary") || fail "cannot read the symbols of $binary"
[ -n "$symbols" ] || fail "$binary has no symbol table to check"
grep -q 'lockwell::' <<<"$symbols" || fail "no lockwell symbols in $binary: is it stripped?"
leaked=$(grep -E 'lockwell::(diagnostics|trace)::|probe_main_loop|timed_poll|trace_from_command_line' <<<"$symbols" || true)
[ -z "$leaked" ] || fail "the release binary holds diagnostics code: $leaked"
grep -qa -- '--trace=' "$binary" && fail "the release binary reads --trace="

echo "-- installed files"
tree="$work/tree"
prefix="$tree/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
expected_files=(
  bin/lockwell-desktop
  "share/applications/$app_id.desktop"
  share/doc/lockwell-desktop/changelog.gz
  share/doc/lockwell-desktop/copyright
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/man/man1/lockwell-desktop.1.gz
  "share/metainfo/$app_id.metainfo.xml"
)
icon_sizes=(16 32 48 64 128 256 512)
for size in "${icon_sizes[@]}"; do expected_files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
diff -u <(printf '%s\n' "${expected_files[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
  fail "the install holds other files than expected"
for size in "${icon_sizes[@]}"; do
  actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done

echo "-- desktop entry and AppStream metadata"
entry="$prefix/share/applications/$app_id.desktop"
report=$(desktop-file-validate "$entry") || true
[ -n "$report" ] && echo "$report"
grep -qE ': (error|warning):' <<<"$report" && fail "desktop-file-validate found problems"
# The tree check also ties the metadata's launchable to the desktop entry.
appstreamcli validate-tree --no-net "$tree"
entry_value() { sed -n "s/^$1=//p" "$entry"; }
[ -x "$prefix/bin/$(entry_value Exec)" ] || fail "the entry's Exec names no installed program"
[ "$(entry_value Icon)" = "$app_id" ] || fail "the entry's Icon names no installed icon"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream release is not $version"

echo "-- Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
package="$build/lockwell-desktop_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || fail "cpack made no $package"
field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), not $version"
for name in Maintainer Section Description Depends; do [ -n "$(field "$name")" ] || fail "no $name field"; done
grep -q 'libwebkit2gtk-4.1-0' <<<"$(field Depends)" || fail "the dependencies were not computed from the binary"
outside=$(dpkg-deb --contents "$package" | awk '{print $6}' | grep -v '^\./usr/' || true)
[ -z "$outside" ] || fail "the package ships files outside /usr: $outside"
printf '%s, %s KiB installed\nDepends: %s\n' "$(du -h "$package" | cut -f1)" "$(field Installed-Size)" "$(field Depends)"

# Every tag at warning level or above fails; none is accepted at present.
lintian --fail-on error,warning --display-info "$package"

# A private dpkg database under a scratch root: the machine's own stays untouched.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Its database holds none of the dependencies; dpkg's complaints about them are expected.
scratch_dpkg() {
  dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }
}
scratch_dpkg --install "$package"
[ -x "$root/usr/bin/lockwell-desktop" ] || fail "dpkg did not install the binary"
scratch_dpkg --purge lockwell-desktop
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
[ -z "$left" ] || fail "purging left behind: $left"

echo "-- the packaged binary under Xvfb"
dpkg-deb --extract "$package" "$work/extract"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_CACHE_HOME="$work/home/cache"
mkdir -p "$HOME"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# Openbox runs its startup command once it manages windows. With the fresh home above it first
# builds the font caches, which can take tens of seconds on a busy machine.
openbox --startup "touch $work/openbox-ready" >"$work/openbox.log" 2>&1 &
openbox=$!
pids+=("$openbox")
openbox_settled() { test -e "$work/openbox-ready" || ! kill -0 "$openbox"; }
wait_for 60 openbox_settled || true
if [ ! -e "$work/openbox-ready" ]; then
  cat "$work/openbox.log" >&2
  fail "openbox did not start"
fi

log="$work/app.log"
"$work/extract/usr/bin/lockwell-desktop" >"$log" 2>&1 &
app=$!
pids+=("$app")
app_failed() {
  cat "$log" >&2
  fail "$@"
}

window=""
find_window() { window=$(xdotool search --onlyvisible --class "^${app_id//./\\.}$" | head -n1) && [ -n "$window" ]; }
wait_for 60 find_window || app_failed "no visible window of class $app_id"
props=$(xprop -id "$window" WM_CLASS WM_NAME)
entry_class=$(entry_value StartupWMClass)
grep -qx "WM_CLASS(STRING) = \"$app_id\", \"$entry_class\"" <<<"$props" ||
  app_failed "the window's class does not match the desktop entry: $props"
grep -q 'WM_NAME([A-Z_]*) = "lockwell-desktop"' <<<"$props" || app_failed "unexpected window title: $props"

# The page has painted once the window shows more than a handful of colours.
painted() { [ "$(import -window "$window" -format '%k' info:)" -gt 16 ]; }
wait_for 60 painted || app_failed "the window never showed the page"

# The window manager's close, as the user's close button on a decorated window would send it.
wmctrl -i -c "$window"
wait_for 15 sh -c "! kill -0 $app" || app_failed "the app did not exit after its window was closed"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || app_failed "the app exited with status $status on close"
echo "package checks passed"
