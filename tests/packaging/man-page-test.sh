#!/usr/bin/env bash
# Renders a manual page as man(1) shows it and fails on any warning from groff. Given the program,
# it also checks that the page's OPTIONS section names exactly the long options of the program's
# usage text, so that neither an option nor its description is missing.
# Usage: man-page-test.sh PAGE [PROGRAM]
set -euo pipefail
page=$1
program=${2:-}

# The pages hold Chinese button labels; a UTF-8 locale renders them, as on the users' systems.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [[ -n "$warnings" ]]; then
  echo "FAIL: $page renders with warnings:" >&2
  echo "$warnings" >&2
  exit 1
fi
[[ -n "$program" ]] || exit 0

long_options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
documented=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" | awk '/^[A-Z]/ { inside = ($0 == "OPTIONS") } inside' | long_options)
# --help prints the usage text, in English as the page is written; a program without --help prints
# it as its usage error.
usage=$(LC_ALL=C "$program" --help 2>&1 | long_options || true)
if [[ "$documented" != "$usage" ]]; then
  echo "FAIL: the long options of $page and of $program --help differ:" >&2
  diff <(echo "$documented") <(echo "$usage") | sed 's/^</  page:/; s/^>/  program:/' | grep -E 'page:|program:' >&2
  exit 1
fi
