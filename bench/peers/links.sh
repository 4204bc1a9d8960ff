#!/usr/bin/env bash
# links.sh ADDRESS: the album's direct links, one per line, as `sorvane-cli --format links` prints
# them, the plain shell way: a loop of curl, grep and sed. The proxy comes from http_proxy, as curl
# reads it. The service's and the partner's addresses are the build's settings, given in the
# environment as SORVANE_SERVICE_BASE_URL and SORVANE_PARTNER_BASE_URL (the defaults otherwise).
set -uo pipefail

if (($# != 1)); then
  echo "usage: links.sh ADDRESS" >&2
  exit 2
fi
attempts=26
# The program's page markers, restated on purpose: a peer shares no code with what it is measured against.
service=${SORVANE_SERVICE_BASE_URL:-http://www.google.cn}
privacy_policy=${SORVANE_PARTNER_BASE_URL:-http://www.top100.cn}/privatepolicy.html

# After the privacy-policy address, from the link's start to the next '"><'; in it, with "%25"
# collapsed, from "http://file" through ".mp3" in any case. Fails when a piece is missing.
cut_link() {
  local page=$1 rest link
  rest=${page#*"$privacy_policy"}
  [[ "$rest" != "$page" && "$rest" == *'/music/top100/url'*'"><'* ]] || return 1
  rest=/music/top100/url${rest#*/music/top100/url}
  link=$(sed -n -e ':collapse' -e 's/%25/%/' -e 't collapse' -e 's|http://file|\n&|' -e 'T' \
    -e 's/^[^\n]*\n//' -e 's/\(\.[mM][pP]3\).*/\1/p' <<<"$service${rest%%'"><'*}")
  [[ -n "$link" ]] && echo "$link"
}

album=$(curl -s "$1") || { echo "links.sh: no answer from $1" >&2; exit 1; }
grep -o '<tbody id=.\{18\}' <<<"$album" | cut -c 12- | while read -r id; do
  for ((attempt = 0; attempt < attempts; ++attempt)); do
    page=$(curl -s -G --data-urlencode "id=$id" "$service/music/top100/musicdownload") || continue
    cut_link "$page" && break
  done
done
