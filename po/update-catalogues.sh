#!/usr/bin/env bash
# Extracts the code's messages again and merges them into every catalogue of po/ (msgmerge): a new
# message comes in untranslated, a changed one fuzzy, for a translator to fill in; then
# tests/messages/catalogue-test.sh passes again.
# Usage: update-catalogues.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2

mkdir -p "$work"
bash "$source_dir/po/extract-messages.sh" "$source_dir" "$work/sorvane.pot"
for catalogue in "$source_dir"/po/*.po; do
  msgmerge --quiet --update --backup=none "$catalogue" "$work/sorvane.pot"
  echo "$(basename "$catalogue"): $(msgfmt --check --statistics -o /dev/null "$catalogue" 2>&1)"
done
