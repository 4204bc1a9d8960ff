#!/usr/bin/env bash
# Fails when a message of the code has no translation: extracts the code's messages as the catalogue
# update does (po/extract-messages.sh), merges each catalogue of po/ with them as msgmerge would,
# and counts what msgfmt then finds untranslated or fuzzy (a message changed in the code since it
# was translated). msgfmt --check also checks each translation's format directives against its
# message's, so that no translation takes other arguments than the code gives.
# Usage: catalogue-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

bash "$source_dir/po/extract-messages.sh" "$source_dir" "$work/sorvane.pot"
messages=$(grep -c '^msgid ' "$work/sorvane.pot")
# The header is a msgid of its own; a template without others means the extraction found nothing.
((messages > 1)) || fail "no message found in the sources"
echo "$((messages - 1)) messages in the code"

for catalogue in "$source_dir"/po/*.po; do
  name=$(basename "$catalogue")
  msgfmt --check -o /dev/null "$catalogue" || fail "$name does not pass msgfmt --check"
  msgmerge --quiet -o "$work/$name" "$catalogue" "$work/sorvane.pot"
  statistics=$(msgfmt --check --statistics -o /dev/null "$work/$name" 2>&1) ||
    fail "$name merged with the code's messages does not pass msgfmt --check: $statistics"
  echo "$name: $statistics"
  if grep -qE 'fuzzy|untranslated' <<<"$statistics"; then
    # Each without the catalogue's header, which stands first up to the first blank line.
    msgattrib --only-fuzzy "$work/$name" | sed '1,/^$/d' >&2
    msgattrib --untranslated "$work/$name" | sed '1,/^$/d' >&2
    fail "$name lacks translations; run: cmake --build BUILD --target sorvane-update-catalogues, then translate"
  fi
done
