#!/usr/bin/env python3
"""Prints a workbook's sheets as plain text, one line per cell, for the tests to compare:
each sheet's name, its frozen pane and autofilter, then every cell with its type (a shared
or inline text, or a number) and the number format of its style. Reads the XML parts of
the file with the standard library only."""
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
BUILTIN = {0: "General", 14: "m/d/yyyy", 49: "@"}


def main(path):
    z = zipfile.ZipFile(path)
    strings = []
    if "xl/sharedStrings.xml" in z.namelist():
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
            strings.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
    styles = ET.fromstring(z.read("xl/styles.xml"))
    formats = dict(BUILTIN)
    for f in styles.findall("m:numFmts/m:numFmt", NS):
        formats[int(f.get("numFmtId"))] = f.get("formatCode")
    xfs = [int(x.get("numFmtId", "0")) for x in styles.findall("m:cellXfs/m:xf", NS)]
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))}
    out = []
    for sheet in ET.fromstring(z.read("xl/workbook.xml")).findall("m:sheets/m:sheet", NS):
        target = rels[sheet.get("{%s}id" % NS["r"])]
        root = ET.fromstring(z.read("xl/" + target.lstrip("/").replace("xl/", "")))
        out.append("== %s" % sheet.get("name"))
        pane = root.find("m:sheetViews/m:sheetView/m:pane", NS)
        out.append("frozen: %s" % (pane.get("topLeftCell") + " " + pane.get("state") if pane is not None else "none"))
        flt = root.find("m:autoFilter", NS)
        out.append("autofilter: %s" % (flt.get("ref") if flt is not None else "none"))
        for c in root.iter("{%s}c" % NS["m"]):
            kind = c.get("t", "n")
            fmt = formats.get(xfs[int(c.get("s", "0"))], "?")
            v = c.find("m:v", NS)
            if kind == "s":
                value = "text %r" % strings[int(v.text)]
            elif kind in ("str", "inlineStr"):
                value = "text %r" % "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))
            elif c.find("m:f", NS) is not None:
                value = "FORMULA %s" % c.find("m:f", NS).text
            else:
                value = "number %s" % (v.text if v is not None else "")
            out.append("%s %s [%s]" % (c.get("r"), value, fmt))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
