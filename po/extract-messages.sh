#!/usr/bin/env bash
# Writes the template of the command line's messages: every Tr("...") and TrLater("...") in the C++
# sources of the libraries sorvane-cli is made of (the window's code says nothing through gettext),
# with translators' comments ("TRANSLATORS:") and the files they stand in, not their lines, so that
# a catalogue's references change only when a message moves to another file.
# Usage: extract-messages.sh SOURCE_DIR OUTPUT.pot
set -euo pipefail
source_dir=$1
output=$2

cd "$source_dir"
files=$(find cli download extract messages platform/net tags text -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
# --keyword= first: gettext's own keywords (_, gettext, ...) are not the program's.
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=TrLater \
  --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
  --package-name=Sorvane --msgid-bugs-address=sorvane@example.com \
  --output="$output" $files
