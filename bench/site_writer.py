#!/usr/bin/env python3
"""The pages of a benchmark site as one short script writes them, the
writer half of bench/site.sh's floor: for every album folder given (and
for the site's top folder, whose index lists every album), a slide page for each
photo, made from the title of the photo's page head, and the album's index
page, a table of the photos with their thumbnails' sizes read from the
thumbnail JPEGs' frame headers. Every page is written under a temporary
name, flushed to disk and renamed into place, as a careful writer does.

    python3 site_writer.py SITE [ALBUM ...]     (default: every album)
"""
import os
import re
import struct
import sys

TITLE = re.compile(rb"<TITLE>(.*?)</TITLE>", re.I | re.S)


def title_of(path):
    try:
        with open(path, "rb") as f:
            found = TITLE.search(f.read(4096))
    except OSError:
        return b""
    return found.group(1).strip() if found else b""


def jpeg_size(path):
    """Width and height from a JPEG's first frame header; 0, 0 when none."""
    with open(path, "rb") as f:
        data = f.read(65536)
    at = 2
    while at + 9 < len(data):
        if data[at] != 0xFF:
            break
        marker, length = data[at + 1], struct.unpack(">H", data[at + 2 : at + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", data[at + 5 : at + 9])
            return width, height
        at += 2 + length
    return 0, 0


def put(path, text):
    temp = os.path.join(os.path.dirname(path), "temp.$$$")
    fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o666)
    os.write(fd, text)
    os.fsync(fd)
    os.close(fd)
    os.rename(temp, path)


def write_album(folder):
    photos = sorted(n for n in os.listdir(folder) if n.lower().endswith(".jpg"))
    cells = []
    for i, name in enumerate(photos):
        base = name[:-4]
        page = os.path.join(folder, base + ".htm")
        title = title_of(page) or name.encode()
        link = lambda j: photos[j % len(photos)][:-4].encode() + b".htm"
        put(page, b"<HTML><HEAD><TITLE>%s</TITLE></HEAD><BODY><A HREF=\"%s\">Previous</A> "
                  b"<A HREF=\"%s\">Next</A><P><IMG SRC=\"%s\"></BODY></HTML>\n"
                  % (title, link(i - 1), link(i + 1), name.encode()))
        thumb = "thumbs/tn_%s_jpg.jpg" % base
        width, height = jpeg_size(os.path.join(folder, thumb))
        cells.append(b"<TD><A HREF=\"%s.htm\"><IMG SRC=\"%s\" WIDTH=%d HEIGHT=%d></A><BR>%s</TD>"
                     % (base.encode(), thumb.encode(), width, height, title))
    rows = [b"<TR>" + b"".join(cells[i : i + 3]) + b"</TR>\n" for i in range(0, len(cells), 3)]
    title = title_of(os.path.join(folder, "index.htm"))
    put(os.path.join(folder, "index.htm"),
        b"<HTML><HEAD><TITLE>%s</TITLE></HEAD><BODY><TABLE>\n%s</TABLE></BODY></HTML>\n"
        % (title, b"".join(rows)))


def main():
    site = sys.argv[1]
    every = sorted(n for n in os.listdir(site)
                   if os.path.isdir(os.path.join(site, n)) and n not in ("icons", "thumbs"))
    for album in sys.argv[2:] or every:
        write_album(os.path.join(site, album))
    links = b"".join(b"<A HREF=\"%s/index.htm\">%s</A><BR>\n"
                     % (a.encode(), title_of(os.path.join(site, a, "index.htm"))) for a in every)
    put(os.path.join(site, "index.htm"), b"<HTML><HEAD><TITLE>Photos</TITLE></HEAD><BODY>\n%s"
                                         b"</BODY></HTML>\n" % links)


main()
