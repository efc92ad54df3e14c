#!/usr/bin/env bash
# Makes the Debian package from a configured build folder and checks it as a
# user and a distribution's reviewer meet it: file name and version,
# dependencies, launcher and icons, the software-centre metadata, the manual
# page against the program's --help, the copyright and changelog, and lintian;
# then installs it, starts the installed program in a private X server, closes
# it and removes the package again.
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
# The launcher, the icon and the software-centre metadata are named by it.
app_id=io.github.cylflow.Cylflow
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
for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate identify file Xvfb xdotool \
            appstreamcli lintian man gzip python3; do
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
field() { dpkg-deb -f "$deb" "$1"; }
# The project's version with the Debian revision of the changelog's top entry.
package_version="$(field Version)"
revision="${package_version#"$version"-}"
[[ "$package_version" = "$version-$revision" && "$revision" =~ ^[0-9]+$ ]] || fail "Version is '$package_version', not the project's $version with a Debian revision"
expected="cylflow_${package_version}_${arch}.deb"
[ "$(basename "$deb")" = "$expected" ] || fail "the package is $(basename "$deb"), expected $expected"
say "made $expected"

# ---- the control file -----------------------------------------------------
[ "$(field Package)" = cylflow ] || fail "Package is '$(field Package)'"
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

launcher="$root/usr/share/applications/$app_id.desktop"
[ -f "$launcher" ] || fail "usr/share/applications/$app_id.desktop is missing"
desktop-file-validate "$launcher" >"$tmp/validate.log" 2>&1 || { cat "$tmp/validate.log"; fail "desktop-file-validate rejects the launcher"; }
# Hints count too: one about two main categories means the entry shows in two menus.
if [ -s "$tmp/validate.log" ]; then
  cat "$tmp/validate.log"
  fail "desktop-file-validate reports errors or hints"
fi
for line in 'Exec=cylflow' "Icon=$app_id" 'Terminal=false' 'Type=Application'; do
  grep -qx "$line" "$launcher" || fail "the launcher lacks the line $line"
done
grep -qE '^Categories=(.*;)?Education;' "$launcher" || fail "the launcher is not in the Education category"
# Cyrillic letters start with the byte D0 or D1 in UTF-8; bytes work in any locale.
cyrillic=$'[\xd0\xd1][\x80-\xbf]'
LC_ALL=C grep -qE "^Name\[ru\]=.*$cyrillic" "$launcher" || fail "the launcher has no Russian name"
LC_ALL=C grep -qE "^Comment\[ru\]=.*$cyrillic" "$launcher" || fail "the launcher has no Russian comment"

icons="$root/usr/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/$app_id.svg" 2>/dev/null || fail "the scalable icon $app_id.svg is missing or no SVG"
for size in 48 256; do
  png="$icons/${size}x${size}/apps/$app_id.png"
  [ -f "$png" ] || fail "the ${size}x${size} icon is missing"
  got="$(identify -format '%m %wx%h' "$png")"
  [ "$got" = "PNG ${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
say "launcher and icons are in place"

# ---- the software-centre metadata ----------------------------------------
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "usr/share/metainfo/$app_id.metainfo.xml is missing"
# --strict fails on anything above the pedantic hints; validate-tree also
# matches the metadata with the launcher and the icons of the tree.
appstreamcli validate --no-net --strict --pedantic "$metainfo" >"$tmp/appstream.log" 2>&1 \
  || { cat "$tmp/appstream.log"; fail "appstreamcli validate rejects the metadata"; }
appstreamcli validate-tree --no-net --strict "$root" >>"$tmp/appstream.log" 2>&1 \
  || { cat "$tmp/appstream.log"; fail "appstreamcli validate-tree rejects the installed tree"; }
for element in "<id>$app_id</id>" "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
               '<binary>cylflow</binary>' '<project_license>MIT</project_license>' \
               '<content_rating type="oars-1.1"' "<release version=\"$version\""; do
  grep -qF "$element" "$metainfo" || fail "the metadata lacks $element"
done
for element in name summary; do
  LC_ALL=C grep -qE "<$element xml:lang=\"ru\">.*$cyrillic" "$metainfo" || fail "the metadata has no Russian $element"
done
say "the metadata passes appstreamcli validate and validate-tree$(grep -q '^P:' "$tmp/appstream.log" && echo ", with pedantic hints: $(grep -o '^P: [^ ]* [^ ]*' "$tmp/appstream.log" | cut -d' ' -f3 | sort -u | tr '\n' ' ')")"

# ---- the manual page --------------------------------------------------------
page="$root/usr/share/man/man1/cylflow.1.gz"
[ -f "$page" ] || fail "usr/share/man/man1/cylflow.1.gz is missing"
gzip -t "$page" || fail "the manual page is no sound gzip file"
python3 "$repo/tools/check-manpage.py" --program "$binary" "$page" >"$tmp/manpage.log" 2>&1 \
  || { cat "$tmp/manpage.log"; fail "the manual page and --help of the packaged program name different options"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES 'EXIT STATUS'; do
  zgrep -qE "^\.SH \"?$section\"?\$" "$page" || fail "the manual page has no $section section"
done
# man reports what groff could not lay out on standard error.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$tmp/man.txt" 2>"$tmp/man.log" \
  || { cat "$tmp/man.log"; fail "man cannot show the manual page"; }
[ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log"; fail "man warns about the manual page"; }
say "$(cat "$tmp/manpage.log")"

# ---- copyright and changelog ---------------------------------------------
docs="$root/usr/share/doc/cylflow"
copyright="$docs/copyright"
[ -f "$copyright" ] || fail "usr/share/doc/cylflow/copyright is missing"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
  || fail "the copyright file is not in the machine-readable format"
# The licence paragraph carries the text of LICENSE, from its grant on.
diff <(sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') \
     <(sed -n '/^Permission/,$p' "$repo/LICENSE") >"$tmp/licence.diff" \
  || { cat "$tmp/licence.diff"; fail "the copyright file's Expat text differs from LICENSE"; }
changelog="$docs/changelog.Debian.gz"
[ -f "$changelog" ] || fail "usr/share/doc/cylflow/changelog.Debian.gz is missing"
gzip -t "$changelog" || fail "changelog.Debian.gz is no sound gzip file"
top="$(zcat "$changelog" | head -n 1)"
[[ "$top" == "cylflow ($package_version) "* ]] || fail "the changelog's top entry is '$top', the package is $package_version"
say "copyright and changelog.Debian are in place"

# ---- lintian ----------------------------------------------------------------
# Errors and warnings fail; the overrides the package carries give the reason
# for each one let pass, and an override that no longer matches fails too.
lintian_status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>"$tmp/lintian.err" || lintian_status=$?
grep -E '^[EWIX]: ' "$tmp/lintian.log" | sed 's/^/  /' || true
[ "$lintian_status" -eq 0 ] || { cat "$tmp/lintian.err"; fail "lintian reports errors or warnings (exit status $lintian_status)"; }
! grep -qE '^[A-Z]: cylflow: (unused|mismatched)-override' "$tmp/lintian.log" || fail "the lintian overrides no longer match"
say "lintian passes, with $(grep -c '^I: ' "$tmp/lintian.log" || true) remarks of information level"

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
[ "$(dpkg-query -W -f='${Version}' cylflow)" = "$package_version" ] || fail "the installed version is not $package_version"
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
