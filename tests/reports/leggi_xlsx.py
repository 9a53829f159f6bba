#!/usr/bin/python3
"""Prints the cells of a workbook's first sheet, one a line: reference, kind, value.

Kinds: s text, n number, d date (dd/mm/yyyy), b true/false. Empty cells are left out.
Line breaks and tabs inside a text are written as \\r, \\n and \\t, so that a cell is one
line. The output is UTF-8; the tests compare it with a list written by hand.
"""
import datetime
import sys

import openpyxl


def valore(cella):
    v = cella.value
    if isinstance(v, bool):
        return "b", "VERO" if v else "FALSO"
    if isinstance(v, (datetime.datetime, datetime.date)):
        return "d", v.strftime("%d/%m/%Y")
    if isinstance(v, (int, float)):
        if float(v).is_integer():
            return "n", str(int(v))
        return "n", repr(float(v))
    testo = str(v).replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t")
    return "s", testo


def main():
    cartella = openpyxl.load_workbook(sys.argv[1])
    foglio = cartella.worksheets[0]
    righe = []
    for riga in foglio.iter_rows():
        for cella in riga:
            if cella.value is None or cella.value == "":
                continue
            tipo, testo = valore(cella)
            righe.append(f"{cella.coordinate}\t{tipo}\t{testo}")
    sys.stdout.buffer.write(("\n".join(righe) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
