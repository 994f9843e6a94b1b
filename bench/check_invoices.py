#!/usr/bin/env python3
"""Checks a folder of invoice files written by make_demo.py or gen_corpus.py against the
rules of the layout that the tally and the benchmark rely on, by parsing the files with
a real XML parser (not with the code that wrote them):

- the file name begins with a 44-digit access key whose check digit is right, and the key
  is the Id of the file's first document;
- each document's key agrees with its ide group and issuer (cUF, year and month, CNPJ,
  model, series, number, emission type, cNF, cDV) and with its protocol's chNFe;
- the layout's own tags: dEmi in 2.00, dhEmi with -03:00 from 3.10, no indPag in the ide of
  4.00, pag/detPag in 4.00 NFC-e, infNFeSupl with qrCode after infNFe in NFC-e;
- the amounts: each item's vProd is qCom x vUnCom, the ICMSTot sums agree with the items,
  vNF is vProd - vDesc + vFrete + vSeg + vOutro, the payments less the change equal vNF;
- no access key occurs twice in the folder.

    check_invoices.py FOLDER [--every K] [--min-kb A --max-kb B]

Prints the number of files, documents, the sum of vNF and the duplicate count by the
tally's rule (key positions 25 to 34 of the file name); exits with 1 on the first
problems found (all are listed).
"""

from __future__ import annotations

import argparse
import re
import sys
import xml.etree.ElementTree as ET
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

NS = "{http://www.portalfiscal.inf.br/nfe}"
DS = "{http://www.w3.org/2000/09/xmldsig#}"


# Written again here on purpose, not imported from the generator: the checker must not
# share the code it checks.
def key_dv(digits43: str) -> int:
    total, weight = 0, 2
    for ch in reversed(digits43):
        total += int(ch) * weight
        weight = 2 if weight == 9 else weight + 1
    rest = total % 11
    return 0 if rest < 2 else 11 - rest


def parse_roots(data: bytes) -> list[ET.Element]:
    """The top-level elements of a file, which may hold several in a row."""
    m = re.match(rb"<\?xml[^>]*encoding=\"([^\"]+)\"[^>]*\?>", data)
    encoding = m.group(1).decode() if m else "utf-8"
    body = data[m.end():] if m else data
    text = body.decode(encoding)
    return list(ET.fromstring(f"<files>{text}</files>"))


def dec(el: ET.Element | None, tag: str) -> Decimal:
    if el is None:
        return Decimal(0)
    found = el.find(NS + tag)
    return Decimal(found.text) if found is not None else Decimal(0)


def text(el: ET.Element, path: str) -> str:
    found = el.find(path)
    return "" if found is None or found.text is None else found.text


def check_document(nfe: ET.Element, prot: ET.Element | None, problems: list[str]) -> tuple[str, Decimal]:
    inf = nfe.find(NS + "infNFe")
    ident = inf.get("Id", "")
    versao = inf.get("versao")
    key = ident[3:]
    where = key or "?"

    def bad(msg: str) -> None:
        problems.append(f"{where}: {msg}")

    if not (ident.startswith("NFe") and len(key) == 44 and key.isdigit()):
        bad(f"Id {ident!r}")
        return key, Decimal(0)
    if int(key[43]) != key_dv(key[:43]):
        bad("check digit of the key")
    if versao not in ("2.00", "3.10", "4.00"):
        bad(f"versao {versao}")
    v = float(versao or 0)
    ide = inf.find(NS + "ide")
    emit = inf.find(NS + "emit")
    when = text(ide, NS + ("dhEmi" if v >= 3 else "dEmi"))
    if v >= 3 and not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d-03:00", when):
        bad(f"dhEmi {when!r}")
    if v < 3 and (not re.fullmatch(r"\d{4}-\d\d-\d\d", when) or ide.find(NS + "dhEmi") is not None):
        bad(f"dEmi {when!r}")
    expected = {
        "cUF": key[0:2], "AAMM": key[2:6], "CNPJ": key[6:20], "mod": key[20:22],
        "serie": key[22:25], "nNF": key[25:34], "tpEmis": key[34], "cNF": key[35:43], "cDV": key[43],
    }
    actual = {
        "cUF": text(ide, NS + "cUF"), "AAMM": when[2:4] + when[5:7],
        "CNPJ": text(emit, NS + "CNPJ"), "mod": text(ide, NS + "mod"),
        "serie": text(ide, NS + "serie").zfill(3), "nNF": text(ide, NS + "nNF").zfill(9),
        "tpEmis": text(ide, NS + "tpEmis"), "cNF": text(ide, NS + "cNF"), "cDV": text(ide, NS + "cDV"),
    }
    for name, value in expected.items():
        if actual[name] != value:
            bad(f"{name} {actual[name]!r} does not agree with the key ({value!r})")
    if (ide.find(NS + "indPag") is not None) != (v < 4):
        bad("indPag in ide")
    model = text(ide, NS + "mod")

    # Amounts.
    tot = inf.find(f"{NS}total/{NS}ICMSTot")
    sums = {t: Decimal(0) for t in ("vProd", "vDesc", "vFrete", "vSeg", "vOutro", "vBC", "vICMS")}
    for det in inf.findall(NS + "det"):
        prod = det.find(NS + "prod")
        q, unit, vprod = dec(prod, "qCom"), dec(prod, "vUnCom"), dec(prod, "vProd")
        if (q * unit).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP) != vprod:
            bad(f"item {det.get('nItem')}: {q} x {unit} != {vprod}")
        for t in ("vProd", "vDesc", "vFrete", "vSeg", "vOutro"):
            sums[t] += dec(prod, t)
        icms = det.find(f"{NS}imposto/{NS}ICMS")
        for group in icms:
            sums["vBC"] += dec(group, "vBC")
            sums["vICMS"] += dec(group, "vICMS")
    for t, value in sums.items():
        if dec(tot, t) != value:
            bad(f"ICMSTot {t} {dec(tot, t)} != sum of the items {value}")
    vnf = dec(tot, "vNF")
    computed = (dec(tot, "vProd") - dec(tot, "vDesc") - dec(tot, "vICMSDeson") + dec(tot, "vST")
                + dec(tot, "vFCPST") + dec(tot, "vFrete") + dec(tot, "vSeg") + dec(tot, "vOutro")
                + dec(tot, "vII") + dec(tot, "vIPI") + dec(tot, "vIPIDevol"))
    if vnf != computed:
        bad(f"vNF {vnf} != {computed}")

    pags = inf.findall(NS + "pag")
    if v >= 4:
        details = [d for p in pags for d in p.findall(NS + "detPag")]
        if model == "65" and not details:
            bad("NFC-e 4.00 without pag/detPag")
        if details:
            paid = sum(dec(d, "vPag") for d in details) - sum(dec(p, "vTroco") for p in pags)
            if paid != vnf:
                bad(f"payments {paid} != vNF {vnf}")
    elif pags:
        paid = sum(dec(p, "vPag") for p in pags)
        if paid != vnf:
            bad(f"payments {paid} != vNF {vnf}")

    # NFC-e supplement, signature, protocol.
    children = [c.tag for c in nfe]
    if model == "65":
        qr = nfe.find(f"{NS}infNFeSupl/{NS}qrCode")
        if children[:2] != [NS + "infNFe", NS + "infNFeSupl"] or qr is None or key not in qr.text:
            bad("NFC-e without infNFeSupl/qrCode right after infNFe")
    sig = nfe.find(DS + "Signature")
    if sig is not None:
        ref = sig.find(f"{DS}SignedInfo/{DS}Reference")
        if ref is None or ref.get("URI") != "#NFe" + key or not text(sig, f"{DS}KeyInfo/{DS}X509Data/{DS}X509Certificate"):
            bad("signature reference or certificate")
    if prot is not None and text(prot, f"{NS}infProt/{NS}chNFe") != key:
        bad("chNFe of the protocol")
    return key, vnf


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("folder", type=Path)
    ap.add_argument("--every", type=int, default=1, help="check every K-th file only")
    ap.add_argument("--min-kb", type=float, default=0)
    ap.add_argument("--max-kb", type=float, default=0)
    args = ap.parse_args()

    names = sorted(p.name for p in args.folder.iterdir()
                   if p.name.lower().endswith(".xml") and not p.name.startswith("."))
    problems: list[str] = []
    keys: set[str] = set()
    seen_numbers: dict[str, int] = {}
    n_docs, total, duplicates, non_invoices, checked = 0, Decimal(0), 0, 0, 0
    for i, name in enumerate(names):
        if i % args.every:
            continue
        checked += 1
        data = (args.folder / name).read_bytes()
        kb = len(data) / 1024
        if args.max_kb and not args.min_kb <= kb <= args.max_kb:
            problems.append(f"{name}: size {kb:.1f} KB")
        file_key = name[:44]
        if not (file_key.isdigit() and int(file_key[43]) == key_dv(file_key[:43])):
            problems.append(f"{name}: the name does not begin with a valid access key")
        try:
            roots = parse_roots(data)
        except (ET.ParseError, UnicodeDecodeError) as exc:
            problems.append(f"{name}: {exc}")
            continue
        docs = []
        for root in roots:
            if root.tag == NS + "NFe":
                docs.append((root, None))
            elif root.tag == NS + "nfeProc":
                docs.append((root.find(NS + "NFe"), root.find(NS + "protNFe")))
        if not docs:
            non_invoices += 1
            continue
        for j, (nfe, prot) in enumerate(docs):
            key, vnf = check_document(nfe, prot, problems)
            if j == 0 and key != file_key:
                problems.append(f"{name}: the first document's key is {key}")
            if key in keys:
                problems.append(f"{name}: key {key} occurs twice")
            keys.add(key)
            number = name[24:34]        # series' last digit and number, as the tally compares
            duplicates += seen_numbers.get(number, 0)
            seen_numbers[number] = seen_numbers.get(number, 0) + 1
            n_docs += 1
            total += vnf
    print(f"files checked: {checked}, documents: {n_docs}, non-invoice files: {non_invoices}, "
          f"duplicates: {duplicates}, total vNF: {total}")
    for p in problems[:50]:
        print("PROBLEM", p)
    if len(problems) > 50:
        print(f"... and {len(problems) - 50} more")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
