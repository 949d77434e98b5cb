#!/usr/bin/env python3
"""The catalogue search of the manual's first gallery (docs/manual.md,
sections 3.9 and 3.10), with words beyond ASCII, in Chromium:

- the site is built as docs/check-first-gallery builds it, every command of
  the manual's section 3 in a home folder of its own; then, as its user
  would, infoed gives a photo the keyword "Åsa", one the title and keyword
  "Zoë" and one the title "Café au lait", and foldmap rebuilds what changed
  and catalogues the site again;
- localweb serves it as section 3.7 starts it, and into three search forms
  the browser types "Åsa", "åsa", "Zoë" and TITLE ~ 'Café*': the manual's
  form, the sample's (examples/cgi-bin/index.htm) and an old form without
  ACCEPT-CHARSET, whose page declares no character set, so that Chromium
  sends the query in windows-1252;
- each query finds its one photo, and the result page says what was
  searched as it was typed.

No page may raise a script error or fail to load anything.
"""

import os
import shutil
import sys
import tempfile
import types
from urllib.parse import quote_plus

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from checks import BROWSER_IGNORE, check, finish, walk_roads  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def first_gallery():
    """docs/check-first-gallery, which builds the manual's site, as a module."""
    path = os.path.join(TOP, "docs", "check-first-gallery")
    module = types.ModuleType("check_first_gallery")
    module.__file__ = path
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module


gallery = first_gallery()

# What the user adds after the manual's walk, in ~/photos: infoed's
# commands, one field a run (section 3.3), then foldmap (section 3.10).
ADDED = """
cd ~/photos
export WEFTDRIVES="C=/;P=$HOME/photos"
export PATH="$HOME/tessarin/build/bin:$PATH"
infoed winter/heron.jpg /M:+Åsa
infoed winter/finch.jpg /T:Zoë
infoed winter/finch.jpg /M:+Zoë
infoed summer/dawn.jpg /T:Café au lait
infoed summer/dawn.jpg /M:+fika
foldmap
"""

# Each query as typed, the title of the one entry it finds, and what the
# result page says was searched.
QUERIES = [
    ("Åsa", "Grey Heron", "1 entry found for \u201CÅsa\u201D."),
    ("åsa", "Grey Heron", "1 entry found for \u201Cåsa\u201D."),
    ("Zoë", "Zoë", "1 entry found for \u201CZoë\u201D."),
    ("TITLE ~ 'Café*'", "Café au lait", "1 entry found for \u201CTITLE ~ 'Café*'\u201D."),
]


def build(bin_dir, home):
    """The manual's site, the words added, and the two other forms beside
    the manual's in cgi-bin: the sample's, and the manual's as it was
    before it named a character set. Returns the manual's localweb block."""
    gallery.make_home(bin_dir, home)
    with open(os.path.join(TOP, "docs", "manual.md"), encoding="utf-8") as manual:
        blocks = gallery.first_gallery_blocks(manual.read())
    code, output = gallery.run_blocks([b for b in blocks if not gallery.serves(b)], home)
    check(code == 0, f"the manual's commands stopped with {code}:\n{output}")
    code, output = gallery.run_blocks([ADDED], home)
    check(code == 0 and "Error" not in output, f"infoed and foldmap: {code}:\n{output}")
    cgi_bin = os.path.join(home, "photos", "cgi-bin")
    shutil.copy(os.path.join(TOP, "examples", "cgi-bin", "index.htm"), os.path.join(cgi_bin, "sample.htm"))
    with open(os.path.join(cgi_bin, "index.htm"), encoding="latin-1") as form:
        manual_form = form.read()
    check(' ACCEPT-CHARSET="UTF-8"' in manual_form, "the manual's search form names no character set")
    with open(os.path.join(cgi_bin, "old.htm"), "w", encoding="latin-1") as old:
        old.write(manual_form.replace(' ACCEPT-CHARSET="UTF-8"', ""))
    return [b for b in blocks if gallery.serves(b)][0]


def searches(form, sent):
    """A road: every query typed into the form at the path `form`; `sent`
    gives the query as the URL of its result page must carry it."""
    def road(b, base):
        for query, title, said in QUERIES:
            b.open(base + form)
            field = b.find('input[name="query"]')
            field.clear()
            field.type(query + "\n")
            b.wait_for(lambda: "/cgi-bin/galleria.cgi?" in b.url(), f"the result page of {query!r}")
            check(f"query={sent(query)}&" in b.url(), f"{form} sent {query!r} as {b.url()}")
            b.wait_for(lambda: b.find("#searched").text.endswith("."), f"what the page says on {query!r}")
            found = [e.text for e in b.find_all(".found")]
            check(found == [title], f"{form}: {query!r} finds {found}, not {title!r}")
            searched = b.find("#searched").text
            check(searched == said, f"{form}: the result page of {query!r} says {searched!r}")
    road.__name__ = f"searches in {form}"
    return road


def form_encoded(query, charset):
    """The query as a browser sends a form's field in that character set."""
    return quote_plus(query, encoding=charset, safe="*").replace("~", "%7E")


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    home = tempfile.mkdtemp(prefix="weft-catalogue-search-")
    server = None
    try:
        block = build(bin_dir, home)
        server, base = gallery.start_server(block, home)
        check(base, "localweb did not start")
        if base:
            utf8 = lambda query: form_encoded(query, "utf-8")  # noqa: E731
            windows1252 = lambda query: form_encoded(query, "cp1252")  # noqa: E731
            with Browser(ignore=BROWSER_IGNORE) as b:
                walk_roads(b, (searches("/cgi-bin/", utf8), searches("/cgi-bin/sample.htm", utf8),
                               searches("/cgi-bin/old.htm", windows1252)), base)
    finally:
        if server:
            gallery.stop_server(server)
        shutil.rmtree(home, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
