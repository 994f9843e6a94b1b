#!/usr/bin/env python3
"""Peak memory of one large file, and of a run over more files.

    python3 bench/memory_bench.py [PROGRAM] [--size MB]

Writes hostile_bench.py's shapes many-documents (documents one after the other) and
many-det (one document of many small items), and many-full-det (one document of items
like the generated corpus's), at SIZE MB (default 200) and measures the peak
resident memory of `PROGRAM show FILE` with GNU time (`/usr/bin/time -v`); the target is a
peak of at most 4 times the file's size, and 8 times for many-det, whose short items (165
characters) cost more model than text. Then a folder of N and one of 4N files of many-det
at SIZE/10 MB each under `PROGRAM tally FOLDER`, N the machine's processor count (at least
2): the tally reads a file on each processor at once, so its memory grows with the files
up to N of them, but it must not grow with the folder beyond that (ratio at most 1.2).
The first line gives the peak of a tiny file: what every peak holds whatever the file.
The tally is not run on many-documents: it numbers
every document of a file from the file's name, so its right pane grows with the square of
the documents in one file, by design. PROGRAM defaults to build-bench/src/talloraxml.
"""
from __future__ import annotations

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import hostile_bench  # noqa: E402


# An item as the generated corpus writes them (about 780 characters): a product with its
# codes, quantities and amounts, ICMS, PIS and COFINS. The benchmark's own many-det items
# (165 characters) cost far more model than text; these show an everyday document.
FULL_ITEM = (
    '<det nItem="{n}"><prod><cProd>6001</cProd><cEAN>7890070420074</cEAN>'
    "<xProd>JOGO DE TOALHAS DE BANHO 4 PE\u00c7AS</xProd><NCM>63026000</NCM><CFOP>5102</CFOP>"
    "<uCom>JG</uCom><qCom>6.0000</qCom><vUnCom>89.9000000000</vUnCom><vProd>539.40</vProd>"
    "<cEANTrib>7890070420074</cEANTrib><uTrib>JG</uTrib><qTrib>6.0000</qTrib>"
    "<vUnTrib>89.9000000000</vUnTrib><vFrete>5.45</vFrete><indTot>1</indTot></prod>"
    "<imposto><vTotTrib>98.93</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
    "<vBC>544.85</vBC><pICMS>18.0000</pICMS><vICMS>98.07</vICMS></ICMS00></ICMS>"
    "<PIS><PISAliq><CST>01</CST><vBC>539.40</vBC><pPIS>1.6500</pPIS><vPIS>8.90</vPIS></PISAliq></PIS>"
    "<COFINS><COFINSAliq><CST>01</CST><vBC>539.40</vBC><pCOFINS>7.6000</pCOFINS>"
    "<vCOFINS>40.99</vCOFINS></COFINSAliq></COFINS></imposto></det>")


# The most a show's peak may be, in times the file's size.
TARGETS = {"many-documents": 4, "many-det": 8, "many-full-det": 4}


def shape(name: str, size: int) -> str:
    if name == "many-full-det":
        count = max(1, size // len(FULL_ITEM.format(n=1000)))
        return hostile_bench.document(items="".join(FULL_ITEM.format(n=n) for n in range(1, count + 1)))
    return hostile_bench.shape(name, size)


def peak_kb(command: list[str]) -> tuple[int, str]:
    run = subprocess.run(["/usr/bin/time", "-v", *command], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=False)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    elapsed = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", run.stderr).group(1)
    return peak, elapsed


def main(argv: list[str]) -> int:
    args = argv[1:]
    size_mb = 200
    if "--size" in args:
        i = args.index("--size")
        size_mb = int(args[i + 1])
        del args[i:i + 2]
    program = args[0] if args else str(Path(__file__).resolve().parent.parent / "build-bench/src/talloraxml")
    failed = False
    with tempfile.TemporaryDirectory() as work:
        # What the program holds whatever it reads (its libraries, Qt's start-up): part of
        # every peak below, and the more of it the smaller the file.
        tiny = Path(work) / "tiny.xml"
        tiny.write_text(hostile_bench.document(items=""), encoding="utf-8")
        baseline, _ = peak_kb([program, "show", str(tiny)])
        print(f"show of a one-document file of {tiny.stat().st_size} bytes: peak {baseline / 1024:.1f} MB, "
              "which every peak below includes")
        tiny.unlink()
        print(f"{'show':18} {'file MB':>8} {'peak MB':>8} {'peak/size':>9} {'time':>8}")
        for name in ("many-documents", "many-det", "many-full-det"):
            file = Path(work) / f"{name}.xml"
            file.write_text(shape(name, size_mb << 20), encoding="utf-8")
            size = file.stat().st_size
            peak, elapsed = peak_kb([program, "show", str(file)])
            ratio = peak * 1024 / size
            target = TARGETS[name]
            ok = ratio <= target
            failed |= not ok
            print(f"{name:18} {size / 2**20:8.1f} {peak / 1024:8.1f} {ratio:9.2f} {elapsed:>8}"
                  f"{'' if ok else f'  over {target}'}")
            file.unlink()

        one = hostile_bench.shape("many-det", (size_mb << 20) // 10)
        peaks = []
        workers = max(2, os.cpu_count() or 2)
        counts = (workers, 4 * workers)
        for count in counts:
            folder = Path(work) / f"folder-{count}"
            folder.mkdir()
            for i in range(count):
                (folder / f"{i}.xml").write_text(one, encoding="utf-8")
            peak, elapsed = peak_kb([program, "tally", str(folder)])
            peaks.append(peak)
            print(f"tally of {count} files of {len(one) / 2**20:.1f} MB: peak {peak / 1024:.1f} MB, {elapsed}")
        growth = peaks[1] / peaks[0]
        ok = growth <= 1.2
        failed |= not ok
        print(f"peak growth from {counts[0]} to {counts[1]} files: {growth:.2f}{'' if ok else '  over 1.2'}")
    print("targets (show peak at most 4 x the file, 8 x for many-det; tally independent of the files):",
          "MISSED" if failed else "met")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
