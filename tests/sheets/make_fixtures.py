#!/usr/bin/env python3
"""Writes the payroll sheets the tests read, with programs other than ours
(openpyxl for XLSX, odfpy for ODS), into the folder given. One run makes
them all. Each sheet's cells are described beside it in sheet_test.cpp."""
import datetime
import os
import sys
import zipfile

import openpyxl
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import CoveredTableCell, Table, TableColumn, TableRow, TableCell
from odf.text import P

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
NBSP = "\u00a0"


def path(name):
    return os.path.join(out, name)


# real.xlsx: a clerk's monthly payroll as sheets hold it. The heading
# "employee" is merged over A1:B1 (B1 reads empty; column B stands under it),
# row 4 is blank, row 5 hidden, column C (age) hidden.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "March"
ws.append(["employee", None, "age", "remuneration", "bonus", "start_date", "note"])
ws.merge_cells("A1:B1")
ws.append(["E1", "x", 40, 25000, 0, datetime.date(2008, 3, 1), "plain"])                        # row 2
ws.append(["E2", "x", "41", "10 000.00", None, datetime.date(2008, 3, 15), "text numbers"])    # row 3
ws.append([])                                                                                 # row 4
ws.append(["E3", "x", 42, "R 10 000", "R0", "2008-03-10", "hidden row"])                      # row 5
ws.row_dimensions[5].hidden = True
ws.append(["E4", "x", 43, "R" + NBSP + "12" + NBSP + "345", None, "01/03/2008", "nbsp"])  # row 6
ws.append(["E5", "x", 44, "10,5", None, None, "decimal comma"])                              # row 7
ws.append(["E6", "x", 45, None, None, None, "formula without value"])                        # row 8
ws["D8"] = "=D2*2"
ws.append(["E7", "x", True, "ten", None, 39508, "bad values"])                                # row 9
ws.column_dimensions["C"].hidden = True
ws2 = wb.create_sheet("Package")
ws2.append(["employee", "amount", "ra_directive", "ra_deduction"])
ws2.append(["P1", 20000, "Yes", 500])
ws2.append(["P2", 20000, False, 500])
ws2.append(["P3", 20000, "maybe", 500])
wb.save(path("real.xlsx"))

# epoch1904.xlsx: the same date in the 1904 date system.
wb = openpyxl.Workbook()
wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
ws = wb.active
ws.append(["start_date"])
ws.append([datetime.date(2008, 3, 1)])
wb.save(path("epoch1904.xlsx"))


# real.ods: the ODS twin, with formulas holding their stored values.
def cell(value=None, kind=None, formula=None, **attrs):
    if kind is None and value is None:
        return TableCell()
    args = dict(attrs)
    if formula:
        args["formula"] = formula
    if kind == "float":
        c = TableCell(valuetype="float", value=value, **args)
        c.addElement(P(text=str(value)))
    elif kind == "date":
        c = TableCell(valuetype="date", datevalue=value, **args)
        c.addElement(P(text=value))
    elif kind == "boolean":
        c = TableCell(valuetype="boolean", booleanvalue="true" if value else "false", **args)
        c.addElement(P(text="TRUE" if value else "FALSE"))
    else:
        c = TableCell(valuetype="string", **args)
        c.addElement(P(text=value))
    return c


def row(*cells, **attrs):
    r = TableRow(**attrs)
    for c in cells:
        r.addElement(c)
    return r


doc = OpenDocumentSpreadsheet()
t = Table(name="Payroll")
for _ in range(4):
    t.addElement(TableColumn())
t.addElement(row(cell("employee", numbercolumnsspanned="2", numberrowsspanned="1"), CoveredTableCell(), cell("remuneration"), cell("start_date")))
t.addElement(row(cell("E1"), cell("x"), cell(1000, "float", formula="of:=500*2"), cell("2008-03-01", "date")))
t.addElement(row(cell("E2"), cell("x"), cell("R 2 000"), cell("2008-03-02", "date")))
t.addElement(row(cell("E3"), cell("x"), cell(3000, "float"), cell(True, "boolean")))
doc.spreadsheet.addElement(t)
t2 = Table(name="Other")
t2.addElement(row(cell("on the second sheet")))
doc.spreadsheet.addElement(t2)
doc.save(path("real.ods"))

# Files that are no sheet at all.
with open(path("notes.xlsx"), "w") as f:
    f.write("employee,age\nE1,40\n")
with zipfile.ZipFile(path("other.xlsx"), "w") as z:
    z.writestr("hello.txt", "a zip file, not a workbook")
with open(path("real.xlsx"), "rb") as f:
    whole = f.read()
with open(path("truncated.xlsx"), "wb") as f:
    f.write(whole[: len(whole) // 2])
# A password-protected workbook is an OLE compound file, not a zip.
with open(path("encrypted.xlsx"), "wb") as f:
    f.write(bytes.fromhex("d0cf11e0a1b11ae1") + bytes(504))
