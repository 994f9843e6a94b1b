#!/usr/bin/env python3
"""Makes a month's folder of a generated corpus: the corpus's files (hard links) with the
event and voiding files the tax authority returns, planted where the check must find them.

    add_events.py CORPUS OUTDIR [--cancel N] [--voided M] [--seed S]

- N cancellations (procEventoNFe, tpEvento 110111, cStat 135) of documents of the corpus;
- 5 cancellations of keys whose documents are not in the folder, and 5 that the authority
  refused (cStat 573) of documents that are;
- M voidings (ProcInutNFe, cStat 102), each of a whole gap between two numbers of a series;
- 3 voidings of a number that has a document (a clash);
- 2 correction letters (110110), which change nothing.

Writes planted.json in OUTDIR with what was planted. The files follow the published
layouts of the cancellation event (v1.00) and of the voiding (v4.00).
"""

from __future__ import annotations

import argparse
import json
import os
import random
from collections import defaultdict
from pathlib import Path

NS = 'xmlns="http://www.portalfiscal.inf.br/nfe"'


def key_dv(digits43: str) -> str:
    total, weight = 0, 2
    for ch in reversed(digits43):
        total += int(ch) * weight
        weight = 2 if weight == 9 else weight + 1
    rest = total % 11
    return "0" if rest < 2 else str(11 - rest)


def event(key: str, tp: str, desc: str, detail: str, cstat: int, reason: str, prot: str) -> str:
    cnpj = key[6:20]
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<procEventoNFe {NS} versao="1.00"><evento versao="1.00">'
            f'<infEvento Id="ID{tp}{key}01"><cOrgao>{key[:2]}</cOrgao><tpAmb>1</tpAmb><CNPJ>{cnpj}</CNPJ>'
            f'<chNFe>{key}</chNFe><dhEvento>20{key[2:4]}-{key[4:6]}-28T18:00:00-03:00</dhEvento><tpEvento>{tp}</tpEvento>'
            f'<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao="1.00"><descEvento>{desc}</descEvento>'
            f'{detail}</detEvento></infEvento></evento><retEvento versao="1.00"><infEvento><tpAmb>1</tpAmb>'
            f'<verAplic>SP_EVENTOS_PL</verAplic><cOrgao>{key[:2]}</cOrgao><cStat>{cstat}</cStat><xMotivo>{reason}</xMotivo>'
            f'<chNFe>{key}</chNFe><tpEvento>{tp}</tpEvento><xEvento>{desc}</xEvento><nSeqEvento>1</nSeqEvento>'
            f'<dhRegEvento>20{key[2:4]}-{key[4:6]}-28T18:00:02-03:00</dhRegEvento><nProt>{prot}</nProt></infEvento>'
            f'</retEvento></procEventoNFe>\n')


def cancellation(key: str, cstat: int, prot: str) -> str:
    reason = "Evento registrado e vinculado a NF-e" if cstat == 135 else "Rejeicao: Duplicidade de Evento"
    return event(key, "110111", "Cancelamento", f"<nProt>1{key[25:34]}00001</nProt><xJust>Venda cancelada no caixa</xJust>",
                 cstat, reason, prot)


def voiding(cuf: str, year: str, cnpj: str, model: str, series: int, first: int, last: int, prot: str) -> str:
    ident = f"ID{cuf}{year}{cnpj}{model}{series:03d}{first:09d}{last:09d}"
    fields = (f"<cUF>{cuf}</cUF><ano>{year}</ano><CNPJ>{cnpj}</CNPJ><mod>{model}</mod><serie>{series}</serie>"
              f"<nNFIni>{first}</nNFIni><nNFFin>{last}</nNFFin>")
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<ProcInutNFe {NS} versao="4.00"><inutNFe versao="4.00">'
            f'<infInut Id="{ident}"><tpAmb>1</tpAmb><xServ>INUTILIZAR</xServ>{fields}'
            f'<xJust>Numeracao pulada pelo sistema do caixa</xJust></infInut></inutNFe><retInutNFe versao="4.00">'
            f'<infInut><tpAmb>1</tpAmb><verAplic>SP_NFCE_PL</verAplic><cStat>102</cStat>'
            f'<xMotivo>Inutilizacao de numero homologado</xMotivo>{fields}<dhRecbto>20{year}-01-31T09:00:00-03:00'
            f'</dhRecbto><nProt>{prot}</nProt></infInut></retInutNFe></ProcInutNFe>\n')


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("corpus", type=Path)
    ap.add_argument("outdir", type=Path)
    ap.add_argument("--cancel", type=int, default=100)
    ap.add_argument("--voided", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    args.outdir.mkdir(parents=True, exist_ok=True)

    names = sorted(p.name for p in args.corpus.iterdir() if p.name.endswith(".xml"))
    for name in names:
        target = args.outdir / name
        if not target.exists():
            os.link(args.corpus / name, target)
    # The numbers of each series, from the keys of the files' names (a file's first
    # document; the second documents of two-document files are left alone).
    keys = [n[:44] for n in names if n[:44].isdigit()]
    series: dict[tuple[str, str, int], set[int]] = defaultdict(set)
    for k in keys:
        series[(k[6:20], k[20:22], int(k[22:25]))].add(int(k[25:34]))

    picked = rng.sample(keys, args.cancel + 5 + 2)
    cancelled, refused, letters = picked[:args.cancel], picked[args.cancel:args.cancel + 5], picked[args.cancel + 5:]
    prot = iter(range(135990000000001, 135999999999999))
    for k in cancelled:
        (args.outdir / f"{k}-can-procEventoNFe.xml").write_text(cancellation(k, 135, str(next(prot))))
    for k in refused:
        (args.outdir / f"{k}-can-rejeitado-procEventoNFe.xml").write_text(cancellation(k, 573, ""))
    missing = []
    for i in range(5):
        k = keys[i]
        k = k[:25] + f"{900000000 + i:09d}" + k[34:43]
        k += key_dv(k)
        missing.append(k)
        (args.outdir / f"{k}-can-procEventoNFe.xml").write_text(cancellation(k, 135, str(next(prot))))
    for k in letters:
        (args.outdir / f"{k}-cce-procEventoNFe.xml").write_text(
            event(k, "110110", "Carta de Correcao", "<xCorrecao>Endereco do destinatario corrigido</xCorrecao>",
                  135, "Evento registrado e vinculado a NF-e", str(next(prot))))

    # Whole gaps of the series, voided.
    gaps = [(s, a + 1, b - 1) for s, numbers in series.items()
            for a, b in zip(sorted(numbers), sorted(numbers)[1:]) if b > a + 1]
    chosen = rng.sample(gaps, min(args.voided, len(gaps)))
    year = keys[0][2:4]
    for (cnpj, model, serie), first, last in chosen:
        (args.outdir / f"inut-{cnpj}-{model}-{serie}-{first}-{last}.xml").write_text(
            voiding("35", year, cnpj, model, serie, first, last, str(next(prot))))
    clashes = rng.sample(keys, 3)
    for k in clashes:
        number = int(k[25:34])
        (args.outdir / f"inut-{k[6:20]}-{k[20:22]}-{int(k[22:25])}-{number}-com-documento.xml").write_text(
            voiding("35", year, k[6:20], k[20:22], int(k[22:25]), number, number, str(next(prot))))

    planted = {"cancelled": len(cancelled), "cancellationsWithoutDocument": len(missing),
               "unregisteredCancellations": len(refused), "correctionLetters": len(letters),
               "voidedGaps": len(chosen), "voidedWithDocument": len(clashes),
               "voidedRanges": len(chosen) + len(clashes)}
    (args.outdir / "planted.json").write_text(json.dumps(planted, indent=2) + "\n")
    print(json.dumps(planted))


if __name__ == "__main__":
    main()
