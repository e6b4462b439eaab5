#!/usr/bin/python3
"""Makes the workbook fixtures of tests/fixtures/xls that hold formulas, and
the expected-cell file (NAME.cells) of every workbook there.

Run once by hand when a fixture changes; the tests only read the committed
files. Needs python3-xlrd and, for the 97-2003 fixtures, LibreOffice Calc
(soffice), which writes them from the flat spreadsheet documents below. The
5.0/95 fixtures are written here record by record, since LibreOffice no
longer writes that format.

  scripts/make_xls_fixtures.py [--cells-only]
  scripts/make_xls_fixtures.py --print FILE   (the cells of FILE, on standard output)

Cells file: a first line "rows R columns C", then one line per cell that is
not empty: row, column, kind (text, number, boolean, error) and the value,
tab-separated; texts with \\ \t \n \r escaped, numbers as Python's repr (they
read back exactly), booleans 0/1, errors their code.
"""
import os
import struct
import subprocess
import sys
import tempfile

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "xls")


# ---- 97-2003 workbooks through LibreOffice ---------------------------------

FODS_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
"""
FODS_TAIL = "</office:spreadsheet></office:body></office:document>\n"


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def fods_cell(v):
    if v is None:
        return "<table:table-cell/>"
    if isinstance(v, str) and v.startswith("="):
        return '<table:table-cell table:formula="of:%s"/>' % xml_escape(v)
    if isinstance(v, str):
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % xml_escape(v)
    return '<table:table-cell office:value-type="float" office:value="%r"/>' % v


def fods(sheets):
    out = [FODS_HEAD]
    for name, rows in sheets:
        out.append('<table:table table:name="%s">\n' % xml_escape(name))
        for row in rows:
            out.append("<table:table-row>" + "".join(fods_cell(v) for v in row) + "</table:table-row>\n")
        out.append("</table:table>\n")
    out.append(FODS_TAIL)
    return "".join(out)


# Formula results of every kind; cell references in ODF form ([.B2]).
FORMULAS = [
    ["rodzaj", "wynik", "drugi"],
    ["liczba", "=1+2", "=ROUND(10/3;4)"],
    ["ułamek", "=[.B2]/4", "=-[.B2]*1000000"],
    ["tekst", '=CONCATENATE("Łódź";" ";"żółw")', '="ab"&"cd"'],
    ["pusty", '=""', '=IF(1>2;"x";"")'],
    ["logika", "=1>0", "=AND(1>2;TRUE())"],
    ["błąd", "=1/0", "=NA()"],
    ["błąd2", "=SQRT(-1)", '="a"+1'],
    ["data", "=DATE(2012;6;28)", "=TIME(13;45;0)"],
    [None, None, None],
    ["długi", '=REPT("ł";5000)', '=REPT("a";9000)'],
    ["liczba jako tekst", "12,50", 7.25],
]

# A current-order workbook edited in a spreadsheet program: quantities and a
# price typed as formulas; the fourth line's quantity computes to 0.
ORDER_HEADER = ["kod_prod", "nazwa", "jedn_miary", "cena", "vat", "ilosc", "time_rej", "prior", "indeks"]
ORDER = [
    ORDER_HEADER,
    ["AB-100", "Filtr oleju", "szt", 25.5, 23, "=2*3", "2012.06.28 10:00:00", None, 10000001],
    ["AB-200", "Klocki hamulcowe", "kpl", "=100*1.1", 23, "=SUM(1;1)", "2012.06.28 10:05:00", "A", 10000002],
    ["AB-300", "Pasek rozrządu", "szt", 12, 23, "=[.F2]+[.F3]", "2012.06.28 10:10:00", None, 10000003],
    ["AB-400", "Żarówka H7", "szt", 9.99, 23, "=[.F2]-6", "2012.06.28 10:15:00", None, 10000004],
    ["AB-500", "Świeca", "szt", 8, 23, "=0.5*5", "2012.06.28 10:20:00", None, 10000005],
]

# A "U" price list whose prices are computed: code, name, price, second
# price, discount, purchase price, guaranteed price.
PRICES = [
    ["FX-1", "Filtr powietrza", "=ROUND(10*1.23;2)", "=[.C1]*2", 5, "=[.C1]*0.8", "=ROUND([.C1]*0.9;2)"],
    ["FX-2", "Łożysko koła", "=100+23.45", None, "=2.5*2", "=[.C2]-20", "=[.C2]"],
    ["FX-3", "Olej 5W30", 44.1, None, 0, "=[.C3]/2", "=MAX(1;2;3)"],
    ["FX-4", "Uszczelka", "=1/0", None, None, None, "=NA()"],
]

# Enough distinct shared strings that the table goes on in CONTINUE records.
SST_ROWS = [["pozycja %04d %s" % (i, "ąęś" * (i % 5)), "wiersz-%d-" % i + "x" * (i % 40)] for i in range(900)]


def libreoffice_xls(name, sheets):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, name[:-4] + ".fods")
        with open(src, "w", encoding="utf-8") as f:
            f.write(fods(sheets))
        subprocess.run(["soffice", "--headless", "--convert-to", "xls:MS Excel 97", "--outdir", tmp, src],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(tmp, name), "rb") as f:
            data = f.read()
    with open(os.path.join(FIXTURES, name), "wb") as f:
        f.write(data)


# ---- 5.0/95 workbooks written record by record ------------------------------

def rec(t, body):
    return struct.pack("<HH", t, len(body)) + body


def bof5(kind):
    return rec(0x0809, struct.pack("<HHHH", 0x0500, kind, 0x0DBB, 0x07CC))


def cell_hdr(r, c, xf=15):
    return struct.pack("<HHH", r, c, xf)


def b5_label(r, c, s, enc):
    b = s.encode(enc)
    return rec(0x0204, cell_hdr(r, c) + struct.pack("<H", len(b)) + b)


def b5_number(r, c, v, xf=15):
    return rec(0x0203, cell_hdr(r, c, xf) + struct.pack("<d", v))


def rk_int(v):
    return (v << 2) | 2


def b5_rk(r, c, rk):
    return rec(0x027E, cell_hdr(r, c) + struct.pack("<I", rk & 0xFFFFFFFF))


def b5_mulrk(r, c, rks):
    body = struct.pack("<HH", r, c)
    for rk in rks:
        body += struct.pack("<HI", 15, rk & 0xFFFFFFFF)
    return rec(0x00BD, body + struct.pack("<H", c + len(rks) - 1))


def b5_boolerr(r, c, v, is_error):
    return rec(0x0205, cell_hdr(r, c) + struct.pack("<BB", v, 1 if is_error else 0))


# Formula tokens: integers, then one operator (0x03 add, 0x05 multiply).
def tokens(*ints, op=0x03):
    t = b"".join(b"\x1E" + struct.pack("<H", i) for i in ints)
    return t + (bytes([op]) if len(ints) > 1 else b"")


def b5_formula(r, c, result, toks=b"\x1E\x01\x00"):
    """result: a float, or ("text", s), ("bool", b), ("error", code), ("empty",)."""
    if isinstance(result, float):
        res = struct.pack("<d", result)
    else:
        kind = {"text": 0, "bool": 1, "error": 2, "empty": 3}[result[0]]
        val = int(result[1]) if kind in (1, 2) else 0
        res = struct.pack("<BBBBHH", kind, 0, val, 0, 0, 0xFFFF)
    return rec(0x0006, cell_hdr(r, c) + res + struct.pack("<HIH", 0, 0, len(toks)) + toks)


def b5_string(s, enc):
    b = s.encode(enc)
    return rec(0x0207, struct.pack("<H", len(b)) + b)


def biff5_book(sheet_name, cells, codepage, enc, date_xf=False):
    fonts = rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0xEE, 0) + bytes([5]) + b"Arial")
    xfs = b""
    for i in range(17):
        style = i < 15
        fmt = 14 if i == 16 else 0  # 16: the built-in date format
        xfs += rec(0x00E0, struct.pack("<HHHHHHHH", 0, fmt, 0xFFF5 if style else 0x0001, 0x20, 0, 0, 0, 0))
    name = sheet_name.encode(enc)
    globals_head = bof5(0x0005) + rec(0x0042, struct.pack("<H", codepage)) + fonts * 5 + xfs
    boundsheet_len = 4 + 6 + 1 + len(name)
    eof = rec(0x000A, b"")
    sheet_at = len(globals_head) + boundsheet_len + len(eof)
    boundsheet = rec(0x0085, struct.pack("<IBB", sheet_at, 0, 0) + bytes([len(name)]) + name)
    sheet = bof5(0x0010) + b"".join(cells) + eof
    return globals_head + boundsheet + eof + sheet


def compound(stream_name, stream):
    """A compound file holding one stream, padded past the mini-stream cut-off."""
    sector = 512
    data = stream + b"\0" * max(0, 4096 - len(stream))
    data += b"\0" * (-len(data) % sector)
    n = len(data) // sector
    fat_sectors = 1
    while fat_sectors * 128 < n + 1 + fat_sectors:
        fat_sectors += 1
    assert fat_sectors <= 109
    dir_sector = n
    header = bytearray(sector)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    struct.pack_into("<HHHHH", header, 24, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<I", header, 44, fat_sectors)
    struct.pack_into("<I", header, 48, dir_sector)
    struct.pack_into("<IIIII", header, 56, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    for i in range(109):
        struct.pack_into("<I", header, 76 + 4 * i, n + 1 + i if i < fat_sectors else 0xFFFFFFFF)

    def entry(name, kind, child, start, size):
        e = bytearray(128)
        u = name.encode("utf-16-le")
        e[0:len(u)] = u
        struct.pack_into("<HBB", e, 64, len(u) + 2 if name else 0, kind, 1)
        struct.pack_into("<III", e, 68, 0xFFFFFFFF, 0xFFFFFFFF, child)
        struct.pack_into("<II", e, 116, start, size)
        return bytes(e)

    empty = bytearray(128)
    struct.pack_into("<III", empty, 68, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry(stream_name, 2, 0xFFFFFFFF, 0, len(data)) + bytes(empty) * 2
    fat = []
    for i in range(fat_sectors * 128):
        if i + 1 < n:
            fat.append(i + 1)
        elif i + 1 == n or i == dir_sector:
            fat.append(0xFFFFFFFE)
        elif n + 1 <= i < n + 1 + fat_sectors:
            fat.append(0xFFFFFFFD)
        else:
            fat.append(0xFFFFFFFF)
    return bytes(header) + data + directory + struct.pack("<%dI" % len(fat), *fat)


def biff5_polish():
    """Windows-1250 texts with every Polish letter, in every kind of cell."""
    enc = "cp1250"
    cells = [
        b5_label(0, 0, "Zażółć gęślą jaźń", enc),
        b5_label(0, 1, "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", enc),
        b5_label(1, 0, "Łódź – ‚cudzysłów’ € §", enc),
        b5_rk(1, 1, rk_int(-12345)),
        b5_rk(2, 0, 0x3FF00000 | 1),           # 1.0 / 100: a float, scaled
        b5_rk(2, 1, rk_int(1234) | 1),         # 12.34: an integer, scaled
        b5_rk(2, 2, 0x40590000),               # 100.0: a float as it is
        b5_mulrk(3, 0, [rk_int(1), rk_int(-2), 0x3FF80000, rk_int(150) | 1]),
        b5_number(4, 0, 41088.0, xf=16),       # 2012-06-28, a date
        b5_number(4, 1, -0.1),
        b5_boolerr(5, 0, 1, False),
        b5_boolerr(5, 1, 0x07, True),
        b5_formula(6, 0, ("text", 0)),
        b5_string("wynik: źdźbło", enc),
        b5_formula(6, 1, 6.0, tokens(2, 3, op=0x05)),
        b5_formula(6, 2, ("bool", 0)),
        b5_formula(6, 3, ("error", 0x2A)),
        b5_formula(7, 0, ("empty",)),
        b5_label(7, 1, "", enc),
        b5_label(9, 3, "ostatni ąę", enc),
    ]
    return compound("Book", biff5_book("Arkusz ąę", cells, 1250, enc, True))


def biff5_order():
    """The current-order workbook in the 5.0/95 format with formula quantities."""
    enc = "cp1250"
    cells = [b5_label(0, c, h, enc) for c, h in enumerate(ORDER_HEADER)]
    lines = [
        ("AB-100", "Filtr oleju", "szt", 25.5, 23.0, 6.0, tokens(2, 3, op=0x05)),
        ("AB-200", "Klocki hamulcowe", "kpl", 110.0, 23.0, 2.0, tokens(1, 1)),
        ("AB-300", "Pasek rozrządu", "szt", 12.0, 23.0, 8.0, tokens(6, 2)),
        ("AB-400", "Żarówka H7", "szt", 9.99, 23.0, 0.0, tokens(0)),
        ("AB-500", "Świeca", "szt", 8.0, 23.0, 2.5, tokens(5, 2, op=0x05)),
    ]
    for r, (code, name, unit, price, vat, qty, toks) in enumerate(lines, start=1):
        cells += [b5_label(r, 0, code, enc), b5_label(r, 1, name, enc), b5_label(r, 2, unit, enc)]
        cells += [b5_formula(r, 3, price, tokens(1)) if r == 2 else b5_number(r, 3, price)]
        cells += [b5_rk(r, 4, rk_int(int(vat))), b5_formula(r, 5, qty, toks)]
        cells += [b5_label(r, 6, "2012.06.28 10:%02d:00" % (5 * (r - 1)), enc)]
        cells += [b5_rk(r, 8, rk_int(10000000 + r))]
    return compound("Book", biff5_book("zam_akt_X", cells, 1250, enc))


# ---- expected cells ---------------------------------------------------------

def escape(s):
    return s.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def cells_of(path):
    book = xlrd.open_workbook(path, on_demand=True, logfile=sys.stderr)
    sheet = book.sheet_by_index(0)
    lines = ["rows %d columns %d" % (sheet.nrows, sheet.ncols)]
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            t = sheet.cell_type(r, c)
            v = sheet.cell_value(r, c)
            if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            if t == xlrd.XL_CELL_TEXT:
                lines.append("%d\t%d\ttext\t%s" % (r, c, escape(v)))
            elif t in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                lines.append("%d\t%d\tnumber\t%r" % (r, c, float(v)))
            elif t == xlrd.XL_CELL_BOOLEAN:
                lines.append("%d\t%d\tboolean\t%d" % (r, c, v))
            elif t == xlrd.XL_CELL_ERROR:
                lines.append("%d\t%d\terror\t%d" % (r, c, v))
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--print":
        sys.stdout.write(cells_of(sys.argv[2]))
        return
    if "--cells-only" not in sys.argv:
        libreoffice_xls("formulas_biff8.xls", [("Wyniki", FORMULAS), ("Drugi", [["nie ten arkusz"]])])
        libreoffice_xls("order_formulas_biff8.xls", [("zam_akt_X", ORDER)])
        libreoffice_xls("pricelist_u_formulas.xls", [("Cennik", PRICES)])
        libreoffice_xls("sst_continue_biff8.xls", [("Teksty", SST_ROWS)])
        for name, data in (("biff5_cp1250_polish.xls", biff5_polish()),
                           ("order_formulas_biff5.xls", biff5_order())):
            with open(os.path.join(FIXTURES, name), "wb") as f:
                f.write(data)
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith(".xls"):
            with open(os.path.join(FIXTURES, name[:-4] + ".cells"), "w", encoding="utf-8") as f:
                f.write(cells_of(os.path.join(FIXTURES, name)))


if __name__ == "__main__":
    main()
