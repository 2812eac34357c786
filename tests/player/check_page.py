#!/usr/bin/env python3
"""Fails unless every page given is a well-formed, self-contained contest page.

  check_page.py PAGE.html...

A page must be UTF-8, declare it, parse as XML (so every element is closed
and nested), and read as HTML the same way: a self-closing tag only for a
void element or inside SVG, and nothing fetched from anywhere (no script,
link, image, frame, source address or CSS url).
"""
import html.parser
import re
import sys
import xml.etree.ElementTree as ElementTree

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
FORBIDDEN_TAGS = {"script", "link", "img", "iframe", "object", "embed", "frame", "audio", "video",
                  "source", "base", "image", "use", "foreignobject"}
FORBIDDEN_ATTRIBUTES = {"src", "href", "xlink:href", "srcset", "action", "background"}


class PageReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.faults = []
        self.charset = False
        self.counts = {}
        self.in_style = False

    def fault(self, text):
        line, column = self.getpos()
        self.faults.append(f"line {line}, column {column + 1}: {text}")

    def check_tag(self, tag, attrs):
        if "svg" not in self.open:
            self.counts[tag] = self.counts.get(tag, 0) + 1
        if tag in FORBIDDEN_TAGS:
            self.fault(f"<{tag}> fetches or runs something")
        for name, value in attrs:
            if name in FORBIDDEN_ATTRIBUTES or name.startswith("on"):
                self.fault(f"<{tag} {name}=...> points elsewhere or runs script")
            if value and re.search(r"url\s*\(|https?:|//", value) and name != "content":
                self.fault(f"<{tag} {name}=\"{value}\"> points elsewhere")
        if tag == "meta" and dict(attrs).get("charset", "").lower() == "utf-8":
            self.charset = "head" in self.open and self.counts.get("meta") == 1

    def handle_starttag(self, tag, attrs):
        self.check_tag(tag, attrs)
        if tag in VOID:
            self.fault(f"<{tag}> is void: write it <{tag}/> so XML reads it alike")
            return
        self.open.append(tag)
        self.in_style = tag == "style"

    def handle_startendtag(self, tag, attrs):
        self.check_tag(tag, attrs)
        if tag not in VOID and "svg" not in self.open:
            self.fault(f"<{tag}/>: HTML opens it and never closes it")

    def handle_endtag(self, tag):
        if tag in VOID:
            self.fault(f"</{tag}> closes a void element")
            return
        if not self.open or self.open[-1] != tag:
            self.fault(f"</{tag}> closes <{self.open[-1] if self.open else 'nothing'}>")
            return
        self.open.pop()
        self.in_style = False

    def handle_data(self, data):
        if self.in_style and re.search(r"url\s*\(|@import|@font-face", data):
            self.fault("the style sheet fetches something")


def check(path):
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        return [f"not UTF-8: {error}"]
    faults = []
    if not text.startswith("<!DOCTYPE html>\n"):
        faults.append("does not begin with <!DOCTYPE html>")
    try:
        root = ElementTree.fromstring(raw)
        if root.tag != "html":
            faults.append(f"the root is <{root.tag}>, not <html>")
    except ElementTree.ParseError as error:
        faults.append(f"not well-formed: {error}")
    reader = PageReader()
    reader.feed(text)
    reader.close()
    faults += reader.faults
    if reader.open:
        faults.append("left open at the end: " + " ".join(f"<{t}>" for t in reader.open))
    if not reader.charset:
        faults.append('no <meta charset="utf-8"/> first in the head')
    for tag in ("html", "head", "body", "title"):
        if reader.counts.get(tag) != 1:
            faults.append(f"{reader.counts.get(tag, 0)} <{tag}> elements")
    if reader.counts.get("svg", 0) == 0 and "No stored QSO falls in a round" not in text:
        faults.append("no chart")
    return faults


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failed = False
    for path in sys.argv[1:]:
        faults = check(path)
        if faults:
            failed = True
            print(f"{path}:\n  " + "\n  ".join(faults))
        else:
            print(f"{path}: well-formed and self-contained")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
