#!/usr/bin/python3
"""Writes tests/fixtures/dbf/expected/*.tsv: what `orb-tarif-cli dbf-dump`
must print for the fixture tables, made from the values python3-dbfread
(Debian's package) reads in the same code page. Run once after adding a
fixture; the tests compare against the committed files and need no Python.

    /usr/bin/python3 scripts/dbf_expected.py

The code page is the one the table's code-page byte names (dbfread's own
table of drivers), Mazovia for 0x69 (which dbfread does not know; the codec
below is the page's published table), and Windows-1250 for 0 or a byte
naming no page, as the program reads them. Values are written in the dump's
forms: texts without trailing blanks (tab, CR, LF as a blank), numbers with
their field's decimals rounded half away from zero, dates YYYY.MM.DD,
date-times to the nearest second, logicals T/F, nulls empty.
"""
import codecs
import datetime
import decimal
import os
import sys

import dbfread
import dbfread.codepages
import dbfread.memo

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "dbf")

# CP437 with the Polish letters of Mazovia.
_MAZOVIA = {0x86: "ą", 0x8D: "ć", 0x8F: "Ą", 0x90: "Ę", 0x91: "ę", 0x92: "ł", 0x95: "Ć",
            0x98: "Ś", 0x9C: "Ł", 0x9E: "ś", 0xA0: "Ź", 0xA1: "Ż", 0xA3: "Ó", 0xA4: "ń",
            0xA5: "Ń", 0xA6: "ź", 0xA7: "ż"}
_MAZOVIA_TABLE = "".join(_MAZOVIA.get(b, bytes([b]).decode("cp437")) for b in range(256))


def _mazovia_search(name):
    if name != "mazovia":
        return None
    enc = codecs.charmap_build(_MAZOVIA_TABLE)
    return codecs.CodecInfo(
        name="mazovia",
        encode=lambda s, errors="strict": codecs.charmap_encode(s, errors, enc),
        decode=lambda b, errors="strict": codecs.charmap_decode(b, errors, _MAZOVIA_TABLE))


codecs.register(_mazovia_search)


def _passthrough(err):
    # A byte the page leaves undefined reads as the character of the same
    # value, as the program (and Windows) reads it.
    return "".join(chr(b) for b in err.object[err.start:err.end]), err.end


codecs.register_error("passthrough", _passthrough)


class _DeclaredLengthMemo(dbfread.memo.DB4MemoFile):
    # dbfread reads a dBase IV memo past its declared length (which counts
    # the 8-byte block header) up to a 0x1F; the declared length holds.
    def __getitem__(self, index):
        if index <= 0:
            return None
        self._seek(index * 512)
        header = dbfread.memo.DB4MemoHeader.read(self.file)
        return self._read(max(header.length - 8, 0))


dbfread.memo.DB4MemoFile = _DeclaredLengthMemo

# (fixture, --codepage NAME or None, expected file)
CASES = [
    ("dbfread/people.dbf", None, "people.tsv"),
    ("dbfread/memotest.dbf", None, "memotest.tsv"),
    ("infused-dbf/dbase_03.dbf", None, "dbase_03.tsv"),
    ("infused-dbf/dbase_30.dbf", None, "dbase_30.tsv"),
    ("infused-dbf/dbase_31.dbf", None, "dbase_31.tsv"),
    ("infused-dbf/dbase_83.dbf", None, "dbase_83.tsv"),
    ("infused-dbf/dbase_8b.dbf", None, "dbase_8b.tsv"),
    ("infused-dbf/cp1251.dbf", None, "cp1251.tsv"),
    ("infused-dbf/mazovia.dbf", None, "mazovia.tsv"),
    ("infused-dbf/dbase_03_cyrillic.dbf", None, "dbase_03_cyrillic.tsv"),
    ("infused-dbf/dbase_03_cyrillic.dbf", "utf-8", "dbase_03_cyrillic_utf8.tsv"),
    ("infused-dbf/cp1251.dbf", "cp866", "cp1251_as_cp866.tsv"),
    ("infused-dbf/later-format/calls.dbf", None, "calls.tsv"),
    ("infused-dbf/later-format/contacts.dbf", None, "contacts.tsv"),
    ("infused-dbf/later-format/setup.dbf", None, "setup.tsv"),
    ("infused-dbf/later-format/types.dbf", None, "types.tsv"),
    # issue115.dbf is left out: its nullable fields need the null flags,
    # which dbfread does not read (the reader's fixture test covers them).
    ("php-xbase/currency.dbf", None, "currency.tsv"),
    ("php-xbase/dBaseIII.dbf", None, "dBaseIII.tsv"),
    ("php-xbase/dBaseIII_nomemo.dbf", None, "dBaseIII_nomemo.tsv"),
    ("DbfDataReader/currency_01.dbf", None, "currency_01.tsv"),
]

NAMES = {"cp1250": "Windows-1250", "cp1251": "Windows-1251", "cp1252": "Windows-1252",
         "cp852": "CP852", "cp437": "CP437", "cp850": "CP850", "cp866": "CP866",
         "mazovia": "Mazovia", "utf-8": "UTF-8"}


def page_of(byte, given):
    if given:
        return given, "--codepage"
    if byte == 0x69:
        return "mazovia", "header"
    if byte == 0:
        return "cp1250", "none named, read as Windows-1250"
    try:
        return dbfread.codepages.guess_encoding(byte), "header"
    except LookupError:
        return "cp1250", "unknown byte, read as Windows-1250"


def fixed(v, decimals):
    q = decimal.Decimal(1).scaleb(-decimals)
    d = decimal.Decimal(repr(float(v))) if not isinstance(v, decimal.Decimal) else v
    t = d.quantize(q, rounding=decimal.ROUND_HALF_UP)
    s = format(t, "f")
    if s.startswith("-") and set(s[1:]) <= set("0."):
        s = s[1:]
    return s


def cell(field, v):
    if v is None:
        return ""
    t = field.type
    if isinstance(v, str):
        if t != "M":
            v = v.rstrip(" ")
        return v.replace("\t", " ").replace("\r", " ").replace("\n", " ")
    if isinstance(v, bool):
        return "T" if v else "F"
    if isinstance(v, datetime.datetime):
        v = v + datetime.timedelta(microseconds=500000)
        return v.strftime("%Y.%m.%d %H:%M:%S")
    if isinstance(v, datetime.date):
        return v.strftime("%Y.%m.%d")
    if t == "I":
        return str(int(v))
    if t == "Y":
        return fixed(v, 4)
    if t in "NFB":
        return fixed(v, field.decimal_count)
    if isinstance(v, bytes):
        return v.hex()
    return str(v)


def dump(path, given):
    with open(path, "rb") as f:
        byte = f.read(32)[29]
    page, origin = page_of(byte, given)
    # Values by position: two fields may share a name.
    table = dbfread.DBF(path, encoding=page, char_decode_errors="passthrough", lowernames=False,
                        recfactory=lambda items: [v for _, v in items])
    keep = [i for i, f in enumerate(table.fields) if f.type != "0"]
    fields = [table.fields[i] for i in keep]
    lines = ["\t".join(["CODEPAGE", NAMES[page], "0x%02X" % byte, origin]),
             "FIELD\tTYPE\tWIDTH\tDEC"]
    for f in fields:
        width = f.length
        lines.append("\t".join([f.name.upper(), f.type, str(width), str(f.decimal_count)]))
    lines.append("")
    lines.append("\t".join(f.name.upper() for f in fields))
    # A record whose deletion byte is neither blank nor "*" counts as present,
    # as the program reads it; dbfread skips such records unless asked.
    records = list(table._iter_records(b" ")) + list(table._iter_records(b"\0"))
    for rec in records:
        lines.append("\t".join(cell(table.fields[i], rec[i]) for i in keep))
    return "\n".join(lines) + "\n"


def main():
    out_dir = os.path.join(FIXTURES, "expected")
    os.makedirs(out_dir, exist_ok=True)
    for rel, given, name in CASES:
        text = dump(os.path.join(FIXTURES, rel), given)
        with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(name)


if __name__ == "__main__":
    sys.exit(main())
