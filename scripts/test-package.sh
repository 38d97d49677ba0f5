#!/usr/bin/env bash
# Builds the Debian package and checks it as a user gets it: unpacked with dpkg -x into
# a temporary root, every file of dist/installed-files.txt there, control fields and
# computed dependencies, lintian without errors, AppStream, desktop files, MIME types,
# man pages and completion well formed, digestor-cli hashing like md5sum and sha256sum,
# and digestor finding its Languages folder in the unpacked data folder and keeping its
# settings under a temporary HOME.
# Usage: scripts/test-package.sh [PACKAGE.deb]   (without an argument it builds one)
# The last line is "N passed, N failed"; the exit status is 1 when a check failed.
set -uo pipefail
cd "$(dirname "$0")/.."
top=$PWD
bash scripts/install-deps.sh package-test >/dev/null || { echo "0 passed, 1 failed"; exit 1; }

passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME COMMAND...: one check; its output is shown only when it fails.
check() {
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
    echo "ok     $name"
  else
    failed=$((failed + 1))
    echo "FAILED $name"
    sed 's/^/       /' "$work/out" | tail -n 30
  fi
}

version=$(sed -n 's/^project(Digestor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ $# -ge 1 ]; then
  deb=$(realpath "$1")
else
  deb=$(bash scripts/package.sh | tail -n 1)
fi
if [ ! -f "$deb" ]; then
  echo "FAILED the package was not built"
  echo "0 passed, 1 failed"
  exit 1
fi
root=$work/root
dpkg -x "$deb" "$root"

# --- the package itself --------------------------------------------------------------
package_named() { [ "$(basename "$deb")" = "digestor_${version}_amd64.deb" ] || { basename "$deb"; false; }; }
check "named digestor_${version}_amd64.deb" package_named

control_fields() {
  dpkg-deb -f "$deb" > "$work/control"
  cat "$work/control"
  grep -qx "Version: $version" "$work/control" &&
    grep -q '^Maintainer: .*<.*@.*>' "$work/control" &&
    grep -q '^Description: .\+' "$work/control" &&
    grep -q '^ ' "$work/control" &&
    # Computed from the binaries: the libraries they link, with versions.
    grep -q '^Depends: .*libqt6core6 (>= [0-9.]*)' "$work/control" &&
    grep -q '^Depends: .*libc6 (>= [0-9.]*)' "$work/control" &&
    grep -q '^Depends: .*qt6-qpa-plugins' "$work/control" &&
    grep -q '^Depends: .*libssl3' "$work/control"
}
check "control fields and computed dependencies" control_fields

every_file_there() {
  local missing=0 path
  while IFS= read -r path; do
    case $path in '#'* | '') continue ;; esac
    [ -f "$root/usr/$path" ] || { echo "missing: /usr/$path"; missing=1; }
  done < dist/installed-files.txt
  return $missing
}
check "every installed file is in the package" every_file_there

# Nothing else either, apart from the translations and the manual, which grow by folder.
nothing_else() {
  local extra
  extra=$(cd "$root/usr" && find . -type f | sed 's|^\./||' | sort |
    grep -v -e '^share/digestor/Languages/' -e '^share/doc/digestor/manual/' |
    comm -23 - <(grep -v '^#' "$top/dist/installed-files.txt" | sort))
  [ -z "$extra" ] || { echo "not in dist/installed-files.txt:"; echo "$extra"; false; }
}
check "no file the list does not name" nothing_else

only_programs_in_bin() {
  local found
  found=$(cd "$root/usr/bin" && ls | tr '\n' ' ')
  [ "$found" = "digestor digestor-cli " ] || { echo "usr/bin: $found"; false; }
  [ ! -e "$root/usr/bin/Languages" ] && [ ! -e "$root/usr/bin/Storage.ini" ]
}
check "usr/bin holds the two programs only" only_programs_in_bin

storage_template() {
  [ "$(cat "$root/usr/share/digestor/Storage.ini")" = '#USERPROFILE#.config/#APPVENDOR#/#APPNAME#' ]
}
check "Storage.ini sends the settings to ~/.config" storage_template

no_lintian_errors() {
  lintian --pedantic --info "$deb" > "$work/lintian" 2>&1
  cat "$work/lintian"
  ! grep -q '^E: ' "$work/lintian"
}
check "lintian reports no errors" no_lintian_errors

check "appstreamcli validate" appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.quarnel.Digestor.metainfo.xml"

desktop_files() {
  local apps=$root/usr/share/applications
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
  cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/io.github.quarnel.Digestor.xml" \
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
  declared=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/io.github.quarnel.Digestor.xml" | sort)
  claimed=$(sed -n 's/^MimeType=//p' "$root/usr/share/applications/io.github.quarnel.Digestor.Verify.desktop" | tr ';' '\n' |
            sed '/^$/d' | sort)
  provided=$(sed -n 's/.*<mediatype>\(.*\)<\/mediatype>.*/\1/p' "$root/usr/share/metainfo/io.github.quarnel.Digestor.metainfo.xml" | sort)
  [ "$declared" = "$claimed" ] || { diff <(echo "$declared") <(echo "$claimed"); return 1; }
  [ "$declared" = "$provided" ] || { diff <(echo "$declared") <(echo "$provided"); return 1; }
}
check "checksum MIME types register, as text, and their file names get them" mime_types

man_pages() {
  local page header
  for page in digestor digestor-cli; do
    page=$root/usr/share/man/man1/$page.1.gz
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
    _ "$root/usr/share/bash-completion/completions/digestor-cli" "$@"
}
completion() {
  [ "$(complete_words digestor-cli --ty)" = "--type" ] &&
    [ "$(complete_words digestor-cli --type SHA25)" = "SHA256" ] &&
    [ "$(complete_words digestor-cli --type BLAKE)" = "BLAKE2b BLAKE2s BLAKE3 BLAKE2b-256" ] &&
    [ "$(complete_words digestor-cli --compute MD5,RipeMD1)" = "MD5,RipeMD128 MD5,RipeMD160" ] &&
    [ "$(complete_words digestor-cli --format s)" = "sum sfv" ]
}
check "bash completion offers options and values" completion

# --- the programs from the unpacked root ---------------------------------------------
cli=$root/usr/bin/digestor-cli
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
  # By default it writes what md5sum and sha256sum write, byte for byte.
  (cd "$work/data" && cmp <("$cli" --type MD5 'a b.bin') <(md5sum 'a b.bin') &&
    cmp <("$cli" --type SHA256 'a b.bin') <(sha256sum 'a b.bin'))
}
check "digestor-cli hashes like md5sum and sha256sum" cli_hashes

# The window, offscreen, with a temporary HOME: --write-pot starts every window and ends.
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
  [ "$(PATH=$work/fake:$PATH "$root/usr/share/digestor/nautilus-scripts/Compute checksums with Digestor" \
        'a b' --LANG=de -x)" = '<a b><./--LANG=de><./-x>' ]
}
check "file-manager script keeps names as names" script_names

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
