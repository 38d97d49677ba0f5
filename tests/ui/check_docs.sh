#!/usr/bin/env bash
# The documents list what the programs have: every option of `digestor-cli --help` (the
# program's own list) is in its man page and its bash completion, every option of
# `digestor --help` in digestor's man page, and the completion offers type names in any case.
# Usage: check_docs.sh DIGESTOR-CLI DIGESTOR SOURCE-FOLDER
set -u
cli=$1 gui=$2 src=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

# The options a help text names: "--name" and "-x" at the start of an option line.
options_of() {
  "$1" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*|^ +-[a-zA-Z]\b' | tr ',' '\n' | tr -d ' ' | sort -u
}
# A man page writes "-" as "\-".
in_man() { grep -qF -- "$(printf '%s' "$1" | sed 's/-/\\-/g')" "$2"; }

cli_options=$(options_of "$cli")
[[ $(wc -l <<<"$cli_options") -ge 15 ]] || fail "digestor-cli --help names too few options: $cli_options"
for option in $cli_options; do
  in_man "$option" "$src/dist/man/digestor-cli.1" || fail "man digestor-cli lacks $option"
done
gui_options=$(options_of "$gui")
for option in $gui_options; do
  in_man "$option" "$src/dist/man/digestor.1" || fail "man digestor lacks $option"
done

# The completion, as bash runs it.
source "$src/dist/completion/digestor-cli"
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _digestor_cli
  printf '%s\n' "${COMPREPLY[@]}"
}
offered=$(complete_words digestor-cli -)
for option in $cli_options; do
  grep -qxF -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done
expect() {  # expect "WANTED WORDS" WORD...
  local wanted=$1 got
  shift
  got=$(complete_words "$@" | tr '\n' ' ' | sed 's/ $//')
  [[ $got == "$wanted" ]] || fail "completing '$*' gave '$got', not '$wanted'"
}
expect "SHA1 SHA256 SHA512 SHA224 SHA384 SHA3-256 SHA3-512" digestor-cli --type sha
expect "SHA1 SHA256 SHA512 SHA224 SHA384 SHA3-256 SHA3-512" digestor-cli --type SHA
expect "RipeMD128 RipeMD160" digestor-cli --type rip
expect "BLAKE2b BLAKE2s BLAKE3 BLAKE2b-256" digestor-cli --type = b
expect "md5,XXH3 md5,XXH128 md5,XXH32 md5,XXH64" digestor-cli --compute md5,xx
expect "sum sfv" digestor-cli --format s
exit $status
