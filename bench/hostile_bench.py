#!/usr/bin/env python3
"""Hostile shapes on the reading road, and whether their time stays linear.

    python3 bench/hostile_bench.py [PROGRAM] [--write-seeds DIR]

Writes each shape at 16 KB and 32 KB, and at 1 MB and 2 MB, and times
`PROGRAM show FILE` on each large one, which reads the whole model of every document
(best of three runs; PROGRAM defaults to build-bench/src/talloraxml). show, not the
tally: the tally numbers every document of one file from the file's name, so each further
document of a file repeats all the numbers before it in the right pane, an output that
grows with the square of the count by design. A small file (16 and 32 KB) is timed as a
folder of 64 copies through the tally, so that the program's start-up does not hide its
reading; many-documents is therefore timed at the large sizes only. Doubling the input must at most double the time: the ratio
is checked against 2.5 (the margin covers timer noise and caches). Shapes:

  list-prefixed-close  a document whose NFref and autXML closing tags are written
                       </NFref:x> and </autXML:x>
  many-nfref           NFref entries (about 20,000 in 1 MB)
  many-autxml          autXML entries
  many-char-refs       &#x character references in a text field
  many-det             items (det)
  many-dup             billing instalments (dup)
  many-documents       documents (NFe) one after the other in one file

With --write-seeds DIR it also writes one small file of each shape there (the fuzzing
seeds) and exits.
"""
from __future__ import annotations

import subprocess
import sys
import tempfile
import time
from pathlib import Path

KEY = "35230312345678000199650010000012341000012345"


def document(inner_ide: str = "", after_ide: str = "", items: str = "", total: str = "",
             closing: str = "") -> str:
    det = items or ('<det nItem="1"><prod><cProd>1</cProd><xProd>X</xProd><vProd>1.00</vProd></prod>'
                    "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST></ICMS00></ICMS></imposto></det>")
    return (f'<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="NFe{KEY}" versao="4.00">'
            f"<ide><cUF>35</cUF><mod>65</mod><serie>1</serie><nNF>1234</nNF>"
            f"<dhEmi>2023-03-11T10:00:00-03:00</dhEmi>{inner_ide}</ide>"
            f"<emit><CNPJ>12345678000199</CNPJ><xNome>LOJA</xNome></emit>{after_ide}{det}"
            f"<total><ICMSTot><vNF>{total or '1.00'}</vNF></ICMSTot></total>{closing}</infNFe></NFe>\n")


def repeat_to(size: int, unit: str) -> str:
    return unit * max(1, size // len(unit))


def shape(name: str, size: int) -> str:
    if name == "list-prefixed-close":
        refs = repeat_to(size // 2, "<NFref><refNFe>" + KEY + "</refNFe></NFref:x>")
        auts = repeat_to(size // 2, "<autXML><CNPJ>12345678000199</CNPJ></autXML:x>")
        return document(inner_ide=refs, after_ide=auts)
    if name == "many-nfref":
        return document(inner_ide=repeat_to(size, "<NFref><refNFe>" + KEY + "</refNFe></NFref>"))
    if name == "many-autxml":
        return document(after_ide=repeat_to(size, "<autXML><CNPJ>12345678000199</CNPJ></autXML>"))
    if name == "many-char-refs":
        infcpl = repeat_to(size, "&#x41;&#xE9;")
        return document(closing=f"<infAdic><infCpl>{infcpl}</infCpl></infAdic>")
    if name == "many-det":
        unit = ('<det nItem="{n}"><prod><cProd>1</cProd><xProd>X</xProd><vProd>1.00</vProd></prod>'
                "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST></ICMS00></ICMS></imposto></det>")
        count = max(1, size // len(unit.format(n=1000)))
        return document(items="".join(unit.format(n=n) for n in range(1, count + 1)))
    if name == "many-dup":
        unit = "<dup><nDup>001</nDup><dVenc>2023-04-11</dVenc><vDup>1.00</vDup></dup>"
        return document(closing="<cobr>" + repeat_to(size, unit) + "</cobr>")
    if name == "many-documents":
        one = document()
        return one * max(1, size // len(one))
    raise ValueError(name)


SHAPES = ["list-prefixed-close", "many-nfref", "many-autxml", "many-char-refs", "many-det", "many-dup",
          "many-documents"]
SIZES = [16 * 1024, 1 << 20]


# A small file is read COPIES times in one run (a folder of copies, through the tally),
# so that its reading, not the program's start-up, is what is timed.
SMALL = 100 * 1024
COPIES = 64


def best_time(program: str, file: Path, runs: int = 3) -> float:
    if file.stat().st_size < SMALL:
        folder = file.with_suffix("")
        folder.mkdir()
        for i in range(COPIES):
            (folder / f"copy-{i:03d}.xml").write_bytes(file.read_bytes())
        command = [program, "tally", str(folder)]
    else:
        command = [program, "show", str(file)]
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=3600, check=False)
        best = min(best, time.perf_counter() - start)
    return best


def main(argv: list[str]) -> int:
    if argv[1:2] == ["--write-seeds"]:
        out = Path(argv[2])
        out.mkdir(parents=True, exist_ok=True)
        for name in SHAPES:
            (out / f"hostil-{name}.xml").write_text(shape(name, 4096), encoding="utf-8")
        return 0
    program = argv[1] if len(argv) > 1 else str(Path(__file__).resolve().parent.parent / "build-bench/src/talloraxml")
    failed = False
    print(f"{'shape':22} {'size':>9} {'time':>9} {'size x2':>9} {'time':>9} {'ratio':>6}")
    with tempfile.TemporaryDirectory() as work:
        for name, size in ((name, size) for name in SHAPES for size in SIZES):
            if name == "many-documents" and size < SMALL:
                # A small file is timed through the tally, whose right pane grows with the
                # square of one file's documents by design: that would be timed, not the
                # reading, which show times at the large sizes.
                print(f"{name:22} {size:9d} not timed: the tally's right pane grows with the square of its documents")
                continue
            times = []
            for scale in (1, 2):
                file = Path(work) / f"{name}-{scale}.xml"
                text = shape(name, size * scale)
                file.write_text(text, encoding="utf-8")
                times.append((len(text.encode()), best_time(program, file)))
            # The program's start-up is in both times; the ratio of what remains is what
            # grows with the input.
            ratio = times[1][1] / times[0][1]
            ok = ratio <= 2.5
            failed |= not ok
            print(f"{name:22} {times[0][0]:9d} {times[0][1]:8.3f}s {times[1][0]:9d} {times[1][1]:8.3f}s "
                  f"{ratio:6.2f}{'' if ok else '  over 2.5'}")
    print("doubling the input at most doubles the time (ratio <= 2.5):", "MISSED" if failed else "met")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
