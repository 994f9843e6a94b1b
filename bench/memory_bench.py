#!/usr/bin/env python3
"""Peak memory of one large file, and of a run over more files.

    python3 bench/memory_bench.py [PROGRAM] [--size MB]

Writes hostile_bench.py's shapes many-documents (documents one after the other) and
many-det (one document of many items) at SIZE MB (default 200) and measures the peak
resident memory of `PROGRAM show FILE` with GNU time (`/usr/bin/time -v`); the target is a
peak under 4 times the file's size. Then a folder of 2 and one of 8 files of many-det at
SIZE/10 MB each under `PROGRAM tally FOLDER`: one run's memory must not grow with the
number of files (ratio at most 1.2). The tally is not run on many-documents: it numbers
every document of a file from the file's name, so its right pane grows with the square of
the documents in one file, by design. PROGRAM defaults to build-bench/src/talloraxml.
"""
from __future__ import annotations

import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import hostile_bench  # noqa: E402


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
        print(f"{'show':18} {'file MB':>8} {'peak MB':>8} {'peak/size':>9} {'time':>8}")
        for name in ("many-documents", "many-det"):
            file = Path(work) / f"{name}.xml"
            file.write_text(hostile_bench.shape(name, size_mb << 20), encoding="utf-8")
            size = file.stat().st_size
            peak, elapsed = peak_kb([program, "show", str(file)])
            ratio = peak * 1024 / size
            ok = ratio < 4
            failed |= not ok
            print(f"{name:18} {size / 2**20:8.1f} {peak / 1024:8.1f} {ratio:9.2f} {elapsed:>8}"
                  f"{'' if ok else '  not under 4'}")
            file.unlink()

        one = hostile_bench.shape("many-det", (size_mb << 20) // 10)
        peaks = []
        for count in (2, 8):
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
        print(f"peak growth from 2 to 8 files: {growth:.2f}{'' if ok else '  over 1.2'}")
    print("targets (show peak under 4 x the file, tally independent of the files):", "MISSED" if failed else "met")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
