#!/usr/bin/env bash
# Makes the Debian package from a configured build folder and checks it as a
# user meets it: file name and version, dependencies, launcher and icons; then
# installs it, starts the installed program in a private X server, closes it
# and removes the package again.
#
#   tools/check-package.sh [BUILD_DIR]     (default: the repository's build/)
#
# dpkg needs root: the script uses sudo when it is not run as root. The
# machine is left as it was found: the package, and whatever apt-get had to
# add for it, is removed on every way out. A cylflow package that a user
# installed is never touched: the check refuses to run instead.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
main_title="Движение цилиндра в идеальной жидкости"
window_width=819
client_height=630
# Left by a run that was killed before it could remove what it installed; it
# names the packages to remove, the first being cylflow.
marker=/var/tmp/cylflow-check-package.installed

say() { echo "check-package: $*"; }
reported=0
fail() {
  say "FAIL: $*"
  reported=1
  exit 1
}

tmp=""
xvfb_pid=""
app_pid=""
installed=()    # packages this run added to the system, cylflow first

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

remove_installed() {
  [ ${#installed[@]} -gt 0 ] || return 0
  # dpkg, not apt-get: it refuses to take away what something else needs
  # instead of removing that too.
  "${sudo_cmd[@]}" dpkg -r "${installed[@]}" >"$tmp/remove.log" 2>&1 || { cat "$tmp/remove.log"; return 1; }
  "${sudo_cmd[@]}" rm -f "$marker"
  installed=()
}

stop() {
  local pid="$1"
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

clean_up() {
  local status=$?
  set +e
  stop "$app_pid"
  stop "$xvfb_pid"
  if [ ${#installed[@]} -gt 0 ]; then
    say "removing ${installed[*]}"
    remove_installed || say "could not remove ${installed[*]}: see $marker"
  fi
  [ -n "$tmp" ] && rm -rf "$tmp"
  if [ "$status" -ne 0 ] && [ "$reported" -eq 0 ]; then
    say "FAIL (exit status $status)"
  fi
  exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# ---- what the check needs -------------------------------------------------
for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate identify file Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done
if [ ${#sudo_cmd[@]} -gt 0 ]; then
  command -v sudo >/dev/null || fail "not root and sudo is missing: dpkg needs root"
fi
[ -f "$build/CMakeCache.txt" ] || fail "$build is no configured build folder"
build="$(cd "$build" && pwd)"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/cylflow-package.XXXXXX")"

# ---- the package file ------------------------------------------------------
# A build first: it reconfigures when CMakeLists.txt changed, so that the
# version read below is the current one.
cmake --build "$build" -j"$(nproc)" >"$tmp/build.log" 2>&1 || { tail -n 40 "$tmp/build.log"; fail "the build failed"; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no x.y.z project version in $build/CMakeCache.txt (found '$version')"
arch="$(dpkg --print-architecture)"

(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack failed"; }
debs=("$tmp"/out/*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "cpack made ${#debs[@]} .deb files, expected one: $(ls "$tmp/out")"
deb="${debs[0]}"
expected="cylflow_${version}_${arch}.deb"
[ "$(basename "$deb")" = "$expected" ] || fail "the package is $(basename "$deb"), expected $expected"
say "made $expected"

# ---- the control file -----------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cylflow ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends="$(field Depends)"
# The bare package names of Depends, alternatives included.
depends_names="$(tr ',|' '\n' <<<"$depends" | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/[[:space:]]//g' | grep -v '^$' || true)"
for needed in fonts-liberation qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6; do
  grep -qx "$needed" <<<"$depends_names" || fail "Depends lacks $needed: $depends"
done
say "Depends: $depends"

# ---- the files ------------------------------------------------------------
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
binary="$root/usr/bin/cylflow"
[ -x "$binary" ] || fail "usr/bin/cylflow is missing or not executable"
file -b "$binary" | grep -q '^ELF .*executable' || fail "usr/bin/cylflow is no executable: $(file -b "$binary")"

launcher="$root/usr/share/applications/cylflow.desktop"
[ -f "$launcher" ] || fail "usr/share/applications/cylflow.desktop is missing"
desktop-file-validate "$launcher" >"$tmp/validate.log" 2>&1 || { cat "$tmp/validate.log"; fail "desktop-file-validate rejects the launcher"; }
if grep -q 'error:' "$tmp/validate.log"; then
  cat "$tmp/validate.log"
  fail "desktop-file-validate reports errors"
fi
for line in 'Exec=cylflow' 'Icon=cylflow' 'Terminal=false' 'Type=Application'; do
  grep -qx "$line" "$launcher" || fail "the launcher lacks the line $line"
done
grep -qE '^Categories=(.*;)?Education;' "$launcher" || fail "the launcher is not in the Education category"
# Cyrillic letters start with the byte D0 or D1 in UTF-8; bytes work in any locale.
cyrillic=$'[\xd0\xd1][\x80-\xbf]'
LC_ALL=C grep -qE "^Name\[ru\]=.*$cyrillic" "$launcher" || fail "the launcher has no Russian name"
LC_ALL=C grep -qE "^Comment\[ru\]=.*$cyrillic" "$launcher" || fail "the launcher has no Russian comment"

icons="$root/usr/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/cylflow.svg" 2>/dev/null || fail "the scalable icon is missing or no SVG"
for size in 48 256; do
  png="$icons/${size}x${size}/apps/cylflow.png"
  [ -f "$png" ] || fail "the ${size}x${size} icon is missing"
  got="$(identify -format '%m %wx%h' "$png")"
  [ "$got" = "PNG ${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
say "launcher and icons are in place"

# ---- installing -----------------------------------------------------------
installed_state() { dpkg-query -W -f='${db:Status-Abbrev}' cylflow 2>/dev/null || true; }
is_installed() { [ "$(installed_state)" != "" ] && [ "$(installed_state)" != "un " ]; }
installed_packages() {
  dpkg-query -W -f='${binary:Package} ${db:Status-Abbrev}\n' | awk '$2 == "ii" { print $1 }' | LC_ALL=C sort
}
if [ -f "$marker" ]; then
  # The packages it names that are still installed, cylflow aside.
  mapfile -t leftover < <(installed_packages | grep -Fx -f "$marker" | grep -vx cylflow || true)
  is_installed && leftover=(cylflow "${leftover[@]}")
  say "an interrupted earlier check left installed: ${leftover[*]:-nothing}; removing it"
  installed=(cylflow "${leftover[@]}")
  remove_installed
fi
if is_installed; then
  fail "a cylflow package is installed already ($(dpkg-query -W -f='${Version}' cylflow)); this check installs and removes its own, so remove that one first: dpkg -r cylflow"
fi

installed_packages >"$tmp/before"
installed=(cylflow)
printf '%s\n' cylflow | "${sudo_cmd[@]}" tee "$marker" >/dev/null
if ! "${sudo_cmd[@]}" dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1; then
  say "dpkg -i left dependencies open; apt-get -f install completes them"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -f install -y -qq >"$tmp/apt.log" 2>&1 || { cat "$tmp/dpkg.log" "$tmp/apt.log"; fail "the package does not install"; }
fi
installed_packages >"$tmp/after"
mapfile -t added < <(LC_ALL=C comm -13 "$tmp/before" "$tmp/after" | grep -vx 'cylflow\(:[a-z0-9]*\)\?' || true)
installed=(cylflow "${added[@]}")
printf '%s\n' "${installed[@]}" | "${sudo_cmd[@]}" tee "$marker" >/dev/null
[ "$(installed_state)" = "ii " ] || { cat "$tmp/dpkg.log"; fail "cylflow is not installed after dpkg -i (state '$(installed_state)')"; }
[ "$(dpkg-query -W -f='${Version}' cylflow)" = "$version" ] || fail "the installed version is not $version"
say "installed${added[*]:+, with ${added[*]}}"
[ -x /usr/bin/cylflow ] || fail "/usr/bin/cylflow is missing after the installation"
missing_libs="$(ldd /usr/bin/cylflow | grep 'not found' || true)"
[ -z "$missing_libs" ] || fail "the installed program misses libraries: $missing_libs"

# ---- running the installed program ---------------------------------------
# Xvfb's lock file decides who gets a display: a taken number makes it exit at
# once and the next one is tried. It writes the number once it accepts clients.
display=""
base=$((600 + $$ % 300))
for number in $(seq "$base" $((base + 40))); do
  [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
  : >"$tmp/display"
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  deadline=$((SECONDS + 20))
  while kill -0 "$xvfb_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] && ! grep -q . "$tmp/display"; do
    sleep 0.05
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ "$(tr -d '[:space:]' <"$tmp/display")" = "$number" ]; then
    display=":$number"
    break
  fi
  stop "$xvfb_pid"
  xvfb_pid=""
done
[ -n "$display" ] || fail "found no free X display (last Xvfb log: $(tail -n 3 "$tmp/xvfb.log" 2>/dev/null))"

# A UTF-8 locale for both: in the C locale Qt writes the title into WM_NAME
# as Latin-1 bytes, and that is the name xdotool matches.
mkdir -m 700 "$tmp/runtime" "$tmp/home"
(
  cd "$tmp/home"
  exec env DISPLAY="$display" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp/runtime" HOME="$tmp/home" \
    /usr/bin/cylflow </dev/null >"$tmp/program.log" 2>&1
) &
app_pid=$!
xdo() { DISPLAY="$display" LC_ALL=C.UTF-8 xdotool "$@"; }

deadline=$((SECONDS + 30))
window=""
geometry=""
while [ "$SECONDS" -lt "$deadline" ]; do
  kill -0 "$app_pid" 2>/dev/null || { cat "$tmp/program.log"; fail "the installed program ended before showing its window"; }
  window="$(xdo search --onlyvisible --name "^$main_title\$" 2>/dev/null | head -n 1 || true)"
  if [ -n "$window" ]; then
    geometry="$(xdo getwindowgeometry --shell "$window" 2>/dev/null || true)"
    grep -qx "WIDTH=$window_width" <<<"$geometry" && break
  fi
  sleep 0.1
done
[ -n "$window" ] || { cat "$tmp/program.log"; fail "no window named '$main_title' within 30 s"; }
grep -qx "WIDTH=$window_width" <<<"$geometry" || fail "the window is not $window_width wide: $(tr '\n' ' ' <<<"$geometry")"
eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$' <<<"$geometry")"
say "the installed program shows its window (${WIDTH}x${HEIGHT})"

# A normal end goes through the menu: "Файл" is the first title of the menu
# bar above the client area, "Выход" the last entry of its menu. Without a
# window manager there is nobody to pass on a close request.
menu_height=$((HEIGHT - client_height))
[ "$menu_height" -gt 4 ] || fail "the window has no menu bar above its client area (height $HEIGHT)"
xdo mousemove --sync $((X + 12)) $((Y + menu_height / 2)) click 1
deadline=$((SECONDS + 10))
while [ "$SECONDS" -lt "$deadline" ]; do
  [ "$(xdo search --onlyvisible --classname cylflow 2>/dev/null | grep -cvx "$window" || true)" -ge 1 ] && break
  sleep 0.1
done
xdo key Up Return
deadline=$((SECONDS + 15))
while kill -0 "$app_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  say "note: the menu did not end the program; ending it with SIGTERM"
  kill -TERM "$app_pid"
  code=0
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 143 ] || { cat "$tmp/program.log"; fail "after SIGTERM the program ended with exit code $code"; }
else
  code=0
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || { cat "$tmp/program.log"; fail "the program ended with exit code $code"; }
  say "the program ended through Файл → Выход with exit code 0"
fi
stop "$xvfb_pid"
xvfb_pid=""

# ---- removing -------------------------------------------------------------
remove_installed
! is_installed || fail "cylflow is still known to dpkg after its removal (state '$(installed_state)')"
[ ! -e /usr/bin/cylflow ] || fail "/usr/bin/cylflow is still there after the removal"
say "removed cylflow again"
say "PASS ($expected)"
