#!/usr/bin/env python3
"""Fills the translation files from the phrasebook.

The phrasebook (phrasebook.tsv beside this script) holds one row per text: context,
source, comment, then the en, ja, zh and zh_TW translations. Escapes: \\n for a line
break, \\t for a tab. Plural forms are separated by " || ". An empty en cell means the
English text is the source itself. Every entry of a .ts file that the phrasebook knows is
written and marked finished; entries it does not know are left as they are, so the
completeness test names them.

    tools/i18n/apply_phrasebook.py resources/translations/mahjong_*.ts
"""
import csv
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
LANGS = ["en", "ja", "zh", "zh_TW"]


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            nxt = text[i + 1]
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(nxt, "\\" + nxt))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def load_phrasebook(path):
    book = {}
    with open(path, encoding="utf-8", newline="") as f:
        for lineno, row in enumerate(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE), 1):
            if not row or row[0].startswith("#"):
                continue
            if len(row) != 3 + len(LANGS):
                sys.exit(f"{path}:{lineno}: expected {3 + len(LANGS)} columns, got {len(row)}")
            context, source, comment = (unescape(c) for c in row[:3])
            key = (context, source, comment)
            if key in book:
                sys.exit(f"{path}:{lineno}: duplicate entry {key!r}")
            book[key] = {lang: unescape(cell) for lang, cell in zip(LANGS, row[3:])}
    return book


def apply(ts_path, book):
    tree = ET.parse(ts_path)
    root = tree.getroot()
    lang = root.get("language")
    if lang not in LANGS:
        sys.exit(f"{ts_path}: unknown language {lang!r}")
    unknown = 0
    for ctx in root.findall("context"):
        cname = ctx.find("name").text or ""
        for msg in ctx.findall("message"):
            source = msg.find("source").text or ""
            comment_el = msg.find("comment")
            comment = comment_el.text if comment_el is not None and comment_el.text else ""
            entry = book.get((cname, source, comment))
            if entry is None:
                unknown += 1
                continue
            text = entry[lang] or (source if lang == "en" else "")
            if not text:
                unknown += 1
                continue
            tr = msg.find("translation")
            for child in list(tr):
                tr.remove(child)
            tr.text = None
            tr.attrib.pop("type", None)
            if msg.get("numerus") == "yes":
                forms = text.split(" || ")
                for form in forms:
                    el = ET.SubElement(tr, "numerusform")
                    el.text = form
            else:
                tr.text = text
    ET.indent(tree, space="    ")
    with open(ts_path, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(f, encoding="utf-8", xml_declaration=False)
        f.write(b"\n")
    return unknown


def main():
    book = load_phrasebook(os.path.join(HERE, "phrasebook.tsv"))
    missing = 0
    for path in sys.argv[1:]:
        n = apply(path, book)
        if n:
            print(f"{path}: {n} entries not in the phrasebook")
        missing += n
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
