#!/usr/bin/env python3
"""links.py ADDRESS: the album's direct links, one per line, as `sorvane-cli --format links` prints
them, the plain Python way (standard library only). The proxy comes from http_proxy, as urllib reads
it. The service's and the partner's addresses are the build's settings, given in the environment
as SORVANE_SERVICE_BASE_URL and SORVANE_PARTNER_BASE_URL (the defaults otherwise)."""
import os
import re
import sys
import urllib.error
import urllib.parse
import urllib.request

ATTEMPTS = 26
# The program's page markers, restated on purpose: a peer shares no code with what it is measured against.
SERVICE = os.environ.get("SORVANE_SERVICE_BASE_URL", "http://www.google.cn")
PRIVACY_POLICY = os.environ.get("SORVANE_PARTNER_BASE_URL", "http://www.top100.cn") + "/privatepolicy.html"


def fetch(address):
    """The page as text; an error status is a page too. None when no answer came."""
    try:
        with urllib.request.urlopen(address) as answer:
            return answer.read().decode("utf-8", "replace")
    except urllib.error.HTTPError as error:
        return error.read().decode("utf-8", "replace")
    except OSError:
        return None


def collapse_escaped_percents(text):
    out = ""
    for c in text:
        out += c
        if out.endswith("%25"):
            out = out[:-2]
    return out


def cut_link(page):
    """After the privacy-policy address, from the link's start to the next '"><'; in it, from
    "http://file" through ".mp3" in any case. None when a piece is missing."""
    privacy = page.find(PRIVACY_POLICY)
    start = -1 if privacy == -1 else page.find("/music/top100/url", privacy)
    end = -1 if start == -1 else page.find('"><', start)
    if end == -1:
        return None
    link = collapse_escaped_percents(SERVICE + page[start:end])
    file = link.find("http://file")
    extension = -1 if file == -1 else link.lower().find(".mp3", file)
    return None if extension == -1 else link[file : extension + 4]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: links.py ADDRESS")
    album = fetch(sys.argv[1])
    if album is None:
        sys.exit("links.py: no answer from " + sys.argv[1])
    for song_id in re.findall(r"<tbody id=.(.{17})", album, re.DOTALL):
        address = SERVICE + "/music/top100/musicdownload?id=" + urllib.parse.quote(song_id, safe="")
        for _ in range(ATTEMPTS):
            page = fetch(address)
            link = page and cut_link(page)
            if link:
                print(link)
                break


if __name__ == "__main__":
    main()
