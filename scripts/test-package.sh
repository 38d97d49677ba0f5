#!/usr/bin/env bash
# Builds the two Debian packages and checks them as a user gets them: each unpacked with
# dpkg -x into a temporary root of its own, its files exactly those of its list
# (dist/installed-files-<package>.txt), control fields and computed dependencies (the
# command line's without the window's libraries), the fields that take the command line's
# files over from the single package of 4.1.0.0, and that upgrade itself in a temporary
# dpkg database; lintian without errors, AppStream, desktop files, MIME types, man pages and
# completion well formed; digestor-cli from its own root hashing like md5sum and sha256sum,
# and digestor, unpacked together with it, finding its Languages folder in the data folder
# and keeping its settings under a temporary HOME.
# Usage: scripts/test-package.sh [DIGESTOR-CLI.deb DIGESTOR.deb]   (without arguments it
# builds them; what the build says about the command line's libraries is read from
# build-package/package-facts.txt)
# The last line is "N passed, N failed[, N skipped]"; the exit status is 1 when a check failed.
set -uo pipefail
cd "$(dirname "$0")/.."
top=$PWD
bash scripts/install-deps.sh package-test >/dev/null || { echo "0 passed, 1 failed"; exit 1; }

passed=0
failed=0
skipped=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME COMMAND...: one check; its output is shown only when it fails. A check that
# ends with status 77 is skipped: its last line of output says why.
check() {
  local name=$1 status
  shift
  "$@" >"$work/out" 2>&1
  status=$?
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok     $name"
  elif [ "$status" -eq 77 ]; then
    skipped=$((skipped + 1))
    echo "skip   $name ($(tail -n 1 "$work/out"))"
  else
    failed=$((failed + 1))
    echo "FAILED $name"
    sed 's/^/       /' "$work/out" | tail -n 30
  fi
}
finish() {
  local line="$passed passed, $failed failed"
  [ "$skipped" -eq 0 ] || line+=", $skipped skipped"
  echo "$line"
  [ "$failed" -eq 0 ]
  exit
}

version=$(sed -n 's/^project(Digestor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The packages' version: the program's with the Debian revision of cmake/Package.cmake.
revision=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_RELEASE \([0-9]*\))$/\1/p' cmake/Package.cmake)
deb_version=$version-$revision
# The single package "digestor" that held both programs, and the first version without them.
old_version=4.1.0.0
split_version=4.1.0.0-1~
if [ $# -ge 2 ]; then
  cli_deb=$(realpath "$1")
  window_deb=$(realpath "$2")
else
  built=$(bash scripts/package.sh | tail -n 2)
  cli_deb=$(sed -n 1p <<<"$built")
  window_deb=$(sed -n 2p <<<"$built")
fi
if [ ! -f "$cli_deb" ] || [ ! -f "$window_deb" ]; then
  echo "FAILED the packages were not built"
  failed=1
  finish
fi
# Each package in a root of its own, and both in one, as an installed system has them.
cli_root=$work/cli-root
window_root=$work/window-root
root=$work/root
dpkg -x "$cli_deb" "$cli_root"
dpkg -x "$window_deb" "$window_root"
dpkg -x "$cli_deb" "$root"
dpkg -x "$window_deb" "$root"

# --- the packages themselves ---------------------------------------------------------
packages_named() {
  [ "$(basename "$cli_deb")" = "digestor-cli_${deb_version}_amd64.deb" ] &&
    [ "$(basename "$window_deb")" = "digestor_${deb_version}_amd64.deb" ] ||
    { basename "$cli_deb"; basename "$window_deb"; false; }
}
check "named digestor-cli_${deb_version}_amd64.deb and digestor_${deb_version}_amd64.deb" packages_named

# control_of DEB: its control file in $work/control, shown.
control_of() {
  dpkg-deb -f "$1" > "$work/control"
  cat "$work/control"
}
# The fields every package has: its name, version, maintainer and a described summary.
common_fields() {
  grep -qx "Package: $1" "$work/control" &&
    grep -qx "Version: $deb_version" "$work/control" &&
    grep -qx 'Architecture: amd64' "$work/control" &&
    grep -q '^Maintainer: .*<.*@.*>' "$work/control" &&
    grep -q '^Description: .\+' "$work/control" &&
    grep -q '^ ' "$work/control" &&
    # Computed from the binaries: the libraries they link, with versions.
    grep -q '^Depends: .*libc6 (>= [0-9.]*)' "$work/control" &&
    grep -q '^Depends: .*libssl3' "$work/control" &&
    # Opened by name, like libcrypto: no binary links them.
    grep -q '^Depends: .*libxxhash0' "$work/control" &&
    grep -q '^Depends: .*libb2-1' "$work/control"
}

# The command line has the C++ run time built in (each start is spared loading it).
cli_control() {
  control_of "$cli_deb"
  common_fields digestor-cli &&
    grep -q '^Description: .*command line' "$work/control" &&
    ! grep -q '^Depends: .*libstdc++6' "$work/control"
}
check "digestor-cli: control fields and computed dependencies" cli_control

# The command line needs none of the window's libraries, neither named by the package
# nor linked by the program.
depends_of() {  # the package names of Depends and Pre-Depends, one a line
  sed -n 's/^\(Pre-\)\?Depends: //p' "$work/control" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | sed '/^$/d'
}
cli_without_window_libraries() {
  control_of "$cli_deb"
  ! depends_of | grep -Ex 'libqt6(gui|widgets|svg|dbus|xcbqpa|opengl)6|qt6-(qpa-plugins|wayland)|libx11-6|libxcb1|libgl1|libegl1|libopengl0|libfontconfig1|libfreetype6|digestor' &&
    ! grep -q '^Recommends:' "$work/control" &&
    ldd "$cli_root/usr/bin/digestor-cli" > "$work/ldd" &&
    cat "$work/ldd" &&
    ! grep -E 'lib(Qt6(Gui|Widgets|Svg|DBus|XcbQpa|OpenGL)|X11|xcb|GL|GLX|EGL|OpenGL|fontconfig|freetype)\.so' "$work/ldd"
}
check "digestor-cli depends on none of the window's libraries" cli_without_window_libraries

# The command line is standard C++: neither its build nor the program nor the package names
# Qt, ICU or glib.
cli_without_qt() {
  local facts=$top/build-package/package-facts.txt build_links_qt=unknown
  [ -f "$facts" ] && build_links_qt=$(sed -n 's/^cli_links_qt=//p' "$facts")
  echo "the build links digestor-cli with Qt: $build_links_qt"
  [ "$build_links_qt" = OFF ] || return 1
  ldd "$cli_root/usr/bin/digestor-cli" > "$work/ldd" || return 1
  ! grep -E 'lib(Qt6|icu|glib|gobject|pcre2)' "$work/ldd" || return 1
  control_of "$cli_deb" > /dev/null
  ! depends_of | grep -E '^(libqt6|qt6-|libicu|libglib)' || return 1
}
check "digestor-cli links no Qt, ICU or glib and depends on none of them" cli_without_qt

# A packager can build the command line alone on a system without Qt: no part of it asks
# for Qt when neither the windows nor the tests are built.
cli_builds_without_qt() {
  local build=$top/build-cli-alone
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIGESTOR_BUILD_GUI=OFF \
    -DDIGESTOR_BUILD_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON > "$work/cli-alone.log" 2>&1 &&
    cmake --build "$build" -j "${DIGESTOR_JOBS:-$(nproc)}" --target digestor-cli >> "$work/cli-alone.log" 2>&1 ||
    { tail -n 20 "$work/cli-alone.log"; return 1; }
  printf 'abc' > "$work/abc"
  [ "$("$build/src/cli/digestor-cli" "$work/abc" | cut -d' ' -f1)" = "$(sha256sum "$work/abc" | cut -d' ' -f1)" ]
}
check "digestor-cli builds and hashes where no Qt is found" cli_builds_without_qt

window_control() {
  control_of "$window_deb"
  common_fields digestor &&
    grep -q '^Depends: .*libstdc++6 (>= [0-9.]*)' "$work/control" &&
    grep -q '^Depends: .*libqt6core6 (>= [0-9.]*)' "$work/control" &&
    grep -q '^Depends: .*libqt6gui6 (>= [0-9.]*)' "$work/control" &&
    grep -q '^Depends: .*libqt6widgets6 (>= [0-9.]*)' "$work/control" &&
    grep -q '^Depends: .*qt6-qpa-plugins' "$work/control" &&
    grep -q '^Depends: .*libqt6svg6' "$work/control" &&
    # The window reads the catalogues digestor-cli ships, of its own build.
    grep -Eq "^Depends: (.*, )?digestor-cli \(= $deb_version\)(,|$)" "$work/control" &&
    grep -q '^Recommends: .*qt6-wayland' "$work/control" &&
    # It takes no file over from another package.
    ! grep -Eq '^(Replaces|Breaks|Conflicts):' "$work/control"
}
check "digestor: control fields, computed dependencies, digestor-cli of its version" window_control

# Debian policy 7.6.1: the package that takes files over from another replaces it and
# breaks it, both up to the first version without those files.
takeover_fields() {
  control_of "$cli_deb"
  grep -qx "Replaces: digestor (<< $split_version)" "$work/control" &&
    grep -qx "Breaks: digestor (<< $split_version)" "$work/control" &&
    ! grep -q '^Conflicts:' "$work/control" &&
    # The single package is older than that bound, this build's digestor is not.
    dpkg --compare-versions "$old_version" lt "$split_version" &&
    dpkg --compare-versions "$deb_version" ge "$split_version"
}
check "digestor-cli replaces and breaks digestor (<< $split_version)" takeover_fields

# The upgrade from the single package: in a temporary dpkg database, the package of 4.1.0.0
# (both packages' files under the name "digestor", as it was laid out) is installed, then
# both packages unpacked over it in either order, as apt may, and configured. Every file
# is there afterwards, and the command line's belong to digestor-cli.
old_layout_deb() {
  local tree=$work/old-tree
  rm -rf "$tree" && mkdir -p "$tree/DEBIAN"
  cp -a "$cli_root/." "$window_root/." "$tree/"
  # Its one documentation folder had the changelog of a native package.
  rm -rf "$tree/usr/share/doc/digestor-cli"
  mv "$tree/usr/share/doc/digestor/changelog.Debian.gz" "$tree/usr/share/doc/digestor/changelog.gz"
  printf '%s\n' "Package: digestor" "Version: $old_version" "Architecture: amd64" \
    "Maintainer: Quarnel <digestor@quarnel.example>" "Description: the single package of $old_version" \
    " Both programs in one package." > "$tree/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$tree" "$work/digestor_${old_version}_amd64.deb" >/dev/null
}
# in_db ROOT ARGUMENTS...: dpkg on the temporary database, with a log of its own; the
# libraries the packages depend on are those of this system, which that database does not
# know.
in_db() {
  local db=$1
  shift
  dpkg --root="$db" --log="$db/dpkg.log" --force-depends --force-not-root --force-script-chrootless --no-triggers "$@"
}
upgrade_in_order() {  # first.deb second.deb
  local db=$work/db
  rm -rf "$db" && mkdir -p "$db/var/lib/dpkg/info" "$db/var/lib/dpkg/updates" "$db/var/lib/dpkg/triggers"
  touch "$db/var/lib/dpkg/status" "$db/var/lib/dpkg/available"
  in_db "$db" -i "$work/digestor_${old_version}_amd64.deb" || return 1
  in_db "$db" --auto-deconfigure --unpack "$1" || return 1
  in_db "$db" --auto-deconfigure --unpack "$2" || return 1
  in_db "$db" --configure -a || return 1
  in_db "$db" -l | grep '^.. *digestor' || return 1
  [ "$(in_db "$db" -l | grep -c "^ii  digestor\(-cli\)\? *$deb_version ")" = 2 ] || return 1
  local package path owner
  for package in digestor-cli digestor; do
    while IFS= read -r path; do
      case $path in '#'* | '') continue ;; esac
      [ -f "$db/usr/$path" ] || { echo "after the upgrade missing: /usr/$path"; return 1; }
      owner=$(in_db "$db" -S "/usr/$path" | sed 's/: .*//')
      [ "$owner" = "$package" ] || { echo "/usr/$path belongs to $owner, not $package"; return 1; }
    done < "$top/dist/installed-files-$package.txt"
  done
  [ ! -e "$db/usr/share/doc/digestor/changelog.gz" ] || { echo "the old changelog.gz is left"; return 1; }
}
upgrade_from_single_package() {
  old_layout_deb || return 1
  upgrade_in_order "$cli_deb" "$window_deb" && upgrade_in_order "$window_deb" "$cli_deb"
}
check "upgrade from the single package $old_version keeps every file" upgrade_from_single_package

# --- each package's files ------------------------------------------------------------
# files_listed PACKAGE ROOT: every file of its list is in it, and nothing else apart from
# the translations and the manual, which grow by folder.
files_listed() {
  local list=$top/dist/installed-files-$1.txt missing=0 path extra
  while IFS= read -r path; do
    case $path in '#'* | '') continue ;; esac
    [ -f "$2/usr/$path" ] || { echo "missing: /usr/$path"; missing=1; }
  done < "$list"
  extra=$(cd "$2/usr" && find . -type f | sed 's|^\./||' | sort |
    grep -v -e '^share/digestor/Languages/' -e '^share/doc/digestor/manual/' |
    comm -23 - <(grep -v '^#' "$list" | sort))
  [ -z "$extra" ] || { echo "not in $list:"; echo "$extra"; missing=1; }
  return $missing
}
check "digestor-cli holds the files of its list, no other" files_listed digestor-cli "$cli_root"
check "digestor holds the files of its list, no other" files_listed digestor "$window_root"

# The translations are the command line's: the window's package has none of its own.
languages_in_cli() {
  [ -n "$(ls "$cli_root/usr/share/digestor/Languages/"*.po)" ] && [ ! -e "$window_root/usr/share/digestor/Languages" ]
}
check "the translation catalogues are in digestor-cli" languages_in_cli

only_programs_in_bin() {
  local cli_found window_found
  cli_found=$(cd "$cli_root/usr/bin" && ls | tr '\n' ' ')
  window_found=$(cd "$window_root/usr/bin" && ls | tr '\n' ' ')
  [ "$cli_found" = "digestor-cli " ] && [ "$window_found" = "digestor " ] ||
    { echo "usr/bin: $cli_found / $window_found"; false; }
  [ ! -e "$root/usr/bin/Languages" ] && [ ! -e "$root/usr/bin/Storage.ini" ]
}
check "usr/bin holds each package's program only" only_programs_in_bin

storage_template() {
  [ "$(cat "$window_root/usr/share/digestor/Storage.ini")" = '#USERPROFILE#.config/#APPVENDOR#/#APPNAME#' ]
}
check "Storage.ini sends the settings to ~/.config" storage_template

no_lintian_errors() {
  lintian --pedantic --info "$1" > "$work/lintian" 2>&1
  cat "$work/lintian"
  ! grep -q '^E: ' "$work/lintian"
}
check "lintian reports no errors in digestor-cli" no_lintian_errors "$cli_deb"
check "lintian reports no errors in digestor" no_lintian_errors "$window_deb"

check "appstreamcli validate" appstreamcli validate --no-net "$window_root/usr/share/metainfo/io.github.quarnel.Digestor.metainfo.xml"

desktop_files() {
  local apps=$window_root/usr/share/applications
  desktop-file-validate "$apps/io.github.quarnel.Digestor.desktop" "$apps/io.github.quarnel.Digestor.Verify.desktop" || return 1
  # The program's own entry is the default for no type at all; the verifying entry only
  # for checksum files.
  ! grep -q '^MimeType=' "$apps/io.github.quarnel.Digestor.desktop" &&
    grep -qx 'Name=Verify with Digestor' "$apps/io.github.quarnel.Digestor.desktop" &&
    grep -qx 'Exec=digestor --verify %F' "$apps/io.github.quarnel.Digestor.desktop" &&
    grep -q '^MimeType=text/x-sfv;.*text/x-sha256sum;' "$apps/io.github.quarnel.Digestor.Verify.desktop" &&
    ! grep -Eq '^MimeType=.*(text/plain|inode/directory|application/octet-stream)' "$apps"/*.desktop
}
check "desktop files valid, default for checksum files only" desktop_files

mime_types() {
  mkdir -p "$work/mime/packages" "$work/named"
  cp /usr/share/mime/packages/freedesktop.org.xml "$window_root/usr/share/mime/packages/io.github.quarnel.Digestor.xml" \
    "$work/mime/packages/"
  update-mime-database "$work/mime" 2>/dev/null || return 1
  local pattern type name found
  for pattern in 'text/x-sfv:*.sfv' 'text/x-md5sum:*.md5' 'text/x-sha256sum:*.sha256' \
                 'text/x-sha256sum:SHA256SUMS' 'text/x-sha512sum:*.sha512' \
                 'text/x-sha224sum:*.sha224' 'text/x-sha384sum:*.sha384' 'text/x-sha384sum:SHA384SUMS' \
                 'text/x-sha3-256sum:*.sha3-256' 'text/x-sha3-512sum:*.sha3-512' \
                 'text/x-b2sum:B2SUMS' 'text/x-b2sum:*.b2' 'text/x-b3sum:B3SUMS' 'text/x-b3sum:*.b3' \
                 'text/x-xxh3sum:*.xxh3' 'text/x-xxh128sum:*.xxh128' \
                 'text/x-xxh32sum:*.xxh32' 'text/x-xxh64sum:*.xxh64'; do
    type=${pattern%%:*}
    name=${pattern#*:}
    # Globs without case-sensitive="true" are stored in lower case.
    awk -F: -v t="$type" -v g="${name,,}" '$2 == t && $3 == g { found = 1 } END { exit !found }' \
      "$work/mime/globs2" || { echo "no glob $pattern"; return 1; }
    # And a file of that name gets the type, whatever the case of its name.
    name=${name/\*/list}
    for name in "${name,,}" "${name^^}"; do
      echo "0123456789abcdef  a" > "$work/named/$name"
      found=$(XDG_DATA_DIRS=$work XDG_DATA_HOME=$work/none gio info -a standard::content-type "$work/named/$name" |
              sed -n 's/^ *standard::content-type: //p')
      [ "$found" = "$type" ] || { echo "$name is $found, not $type"; return 1; }
    done
  done
  grep -qx 'text/x-sha256sum text/plain' "$work/mime/subclasses" &&
    grep -qx 'text/x-b2sum text/plain' "$work/mime/subclasses" || return 1
  # Every type declared is one the verifying entry opens and the metainfo provides.
  local declared claimed provided
  declared=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$window_root/usr/share/mime/packages/io.github.quarnel.Digestor.xml" | sort)
  claimed=$(sed -n 's/^MimeType=//p' "$window_root/usr/share/applications/io.github.quarnel.Digestor.Verify.desktop" | tr ';' '\n' |
            sed '/^$/d' | sort)
  provided=$(sed -n 's/.*<mediatype>\(.*\)<\/mediatype>.*/\1/p' "$window_root/usr/share/metainfo/io.github.quarnel.Digestor.metainfo.xml" | sort)
  [ "$declared" = "$claimed" ] || { diff <(echo "$declared") <(echo "$claimed"); return 1; }
  [ "$declared" = "$provided" ] || { diff <(echo "$declared") <(echo "$provided"); return 1; }
}
check "checksum MIME types register, as text, and their file names get them" mime_types

man_pages() {
  local page header
  for page in "$window_root/usr/share/man/man1/digestor.1.gz" "$cli_root/usr/share/man/man1/digestor-cli.1.gz"; do
    gzip -t "$page" || return 1
    # gzip -n: no file name (flag bit 3) and no time stamp, so builds are reproducible.
    header=$(od -An -tx1 -j3 -N5 "$page" | tr -d ' \n')
    [ "$header" = 0000000000 ] || { echo "$page: header $header"; return 1; }
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" > "$work/page" 2> "$work/warnings" || return 1
    [ ! -s "$work/warnings" ] || { cat "$work/warnings"; return 1; }
    grep -q '^SYNOPSIS' "$work/page" || return 1
  done
}
check "man pages compressed with gzip -9n, render without warnings" man_pages

# complete WORDS...: what the completion offers for the last word.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _digestor_cli; echo "${COMPREPLY[*]}"' \
    _ "$cli_root/usr/share/bash-completion/completions/digestor-cli" "$@"
}
completion() {
  [ "$(complete_words digestor-cli --ty)" = "--type" ] &&
    [ "$(complete_words digestor-cli --type SHA25)" = "SHA256" ] &&
    [ "$(complete_words digestor-cli --type BLAKE)" = "BLAKE2b BLAKE2s BLAKE3 BLAKE2b-256" ] &&
    [ "$(complete_words digestor-cli --compute MD5,RipeMD1)" = "MD5,RipeMD128 MD5,RipeMD160" ] &&
    [ "$(complete_words digestor-cli --format s)" = "sum sfv" ]
}
check "bash completion offers options and values" completion

# --- the programs from the unpacked roots --------------------------------------------
# The command line from its own package's root: it needs nothing of the window's.
cli=$cli_root/usr/bin/digestor-cli
# The program's version text drops the trailing zero parts: 4.1.0.0 is "4.1", 4.1.2.0 "4.1.2".
short_version=$(sed -E 's/(\.0)+$//' <<<"$version")
cli_version() {
  "$cli" --version > "$work/version" 2>&1 || return 1
  cat "$work/version"
  [ "$(head -n 1 "$work/version")" = "digestor-cli (Digestor) $short_version" ]
}
check "digestor-cli --version" cli_version

cli_hashes() {
  mkdir -p "$work/data"
  head -c 1000003 /dev/urandom > "$work/data/a b.bin"
  # It writes what md5sum and sha256sum write, byte for byte; SHA-256 by default.
  (cd "$work/data" && cmp <("$cli" --type MD5 'a b.bin') <(md5sum 'a b.bin') &&
    cmp <("$cli" 'a b.bin') <(sha256sum 'a b.bin'))
}
check "digestor-cli hashes like md5sum and sha256sum" cli_hashes

# Its messages come from the catalogues of its own package, chosen by the environment.
cli_german() {
  [[ $(LANGUAGE= LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 "$cli" --bogus 2>&1) == 'digestor-cli: unbekannte Option "--bogus" (siehe "digestor-cli --help")' ]] &&
    [[ $(LANGUAGE= LC_ALL=C LANG=de_DE.UTF-8 "$cli" --bogus 2>&1) == 'digestor-cli: unknown option "--bogus" (see "digestor-cli --help")' ]]
}
check "digestor-cli speaks German from its own catalogues under LANG=de_DE.UTF-8" cli_german

# The window from the root that holds both packages, as installed: the translations are
# digestor-cli's. Offscreen, with a temporary HOME: --write-pot starts every window and ends.
# The translation named by --LANG must be read from the unpacked data folder.
home=$work/home
languages_found() {
  mkdir -p "$home"
  HOME=$home QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 strace -f -qq -e trace=openat -o "$work/trace" \
    "$root/usr/bin/digestor" --LANG=de --write-pot "$work/digestor.pot" || return 1
  [ -s "$work/digestor.pot" ] &&
    grep -q "\"$root/usr/share/digestor/Languages/digestor.de.po\", O_RDONLY.* = [0-9]" "$work/trace"
}
check "digestor reads its translation from usr/share/digestor/Languages" languages_found

# Settings are stored when the window closes: a window manager on a virtual display
# closes it as a user would.
settings_under_home() {
  rm -rf "$home" && mkdir -p "$home"
  cat > "$work/close.sh" <<'EOF'
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
# On the virtual display, whatever platform the caller chose (the test gate runs offscreen).
HOME=$1 LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$2" --LANG=de &
app=$!
for _ in $(seq 600); do wmctrl -l 2>/dev/null | grep -q Digestor && break; sleep 0.1; done
wmctrl -l
# The close the window manager sends, as for a click on the title bar's close button;
# again until the program has ended, in case the first came before it was ready.
rc=1
for _ in $(seq 60); do
  wmctrl -c Digestor 2>/dev/null
  for _ in $(seq 10); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  kill -0 $app 2>/dev/null || { wait $app; rc=$?; break; }
done
echo "window closed with exit status $rc"
kill $app $wm 2>/dev/null
exit $rc
EOF
  # Generous bounds: on a loaded machine the window may take a while to come up.
  timeout 180 xvfb-run -a -s '-screen 0 1280x800x24' bash "$work/close.sh" "$home" "$root/usr/bin/digestor" || return 1
  find "$home" -type f
  [ -s "$home/.config/Quarnel/Digestor/Settings.ini" ] &&
    [ -z "$(find "$root" -name Settings.ini)" ]
}
check "digestor keeps its settings in ~/.config/Quarnel/Digestor" settings_under_home

# The file-manager script passes every name as a name, even one that looks like an option.
script_names() {
  mkdir -p "$work/fake"
  printf '#!/bin/sh\nprintf "<%%s>" "$@"\n' > "$work/fake/digestor"
  chmod +x "$work/fake/digestor"
  [ "$(PATH=$work/fake:$PATH "$window_root/usr/share/digestor/nautilus-scripts/Compute checksums with Digestor" \
        'a b' --LANG=de -x)" = '<a b><./--LANG=de><./-x>' ]
}
check "file-manager script keeps names as names" script_names

finish
