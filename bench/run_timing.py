#!/usr/bin/env python3
"""The timing half of tally_bench.sh: times `talloraxml tally DIR` and `plain_parse DIR` on
each corpus, interleaved (tally, plain parse, tally, plain parse, ...) so that a change in
the machine's load during the run touches both alike, after one untimed warm-up run of
each. Output goes to /dev/null. Prints the medians of wall-clock time (and of the CPU time
of the child, less sensitive to other load), the ratio tally / plain parse on 5,000 files
and the growth tally(50,000) / tally(5,000), each against its target.

    run_timing.py --plain BIN [--tally BIN] [--runs R] [--max-seconds S] [--strict]
                  --corpus N=DIR [--corpus N=DIR ...]
"""

from __future__ import annotations

import argparse
import os
import statistics
import subprocess
import sys
import time

RATIO_TARGET = 1.5      # tally / plain parse on 5,000 files
GROWTH_TARGET = 12.0    # tally(50,000) / tally(5,000)


def run_once(cmd: list[str], timeout: float | None = None, capture: bool = False):
    """Runs cmd; returns (wall seconds, child CPU seconds, completed process)."""
    before = os.times()
    start = time.perf_counter()
    proc = subprocess.run(cmd, stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=timeout)
    wall = time.perf_counter() - start
    after = os.times()
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    return wall, cpu, proc


def main() -> int:
    ap = argparse.ArgumentParser(description="Times the tally against a plain XML parse.")
    ap.add_argument("--plain", required=True)
    ap.add_argument("--tally")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--max-seconds", type=float, default=300)
    ap.add_argument("--strict", action="store_true", help="exit with 1 when a target is missed")
    ap.add_argument("--corpus", action="append", required=True, metavar="N=DIR")
    args = ap.parse_args()
    corpora = sorted((int(n), d) for n, d in (c.split("=", 1) for c in args.corpus))

    results: dict[tuple[str, int], dict] = {}
    for n, folder in corpora:
        commands = {"plain_parse": [args.plain, folder]}
        if args.tally:
            cmd = [args.tally, "tally", folder]
            # The warm-up run of the tally: shows its results and guards against a tally too
            # slow to repeat.
            try:
                wall, cpu, proc = run_once(cmd, timeout=args.max_seconds, capture=True)
            except subprocess.TimeoutExpired:
                print(f"== tally on {n} files did not finish within {args.max_seconds:.0f} s: not timed")
                results[("tally", n)] = {"timeout": args.max_seconds}
                proc = None
            if proc is not None and proc.returncode != 0:
                print(f"== tally on {n} files failed with status {proc.returncode}: not timed")
                results[("tally", n)] = {"failed": proc.returncode}
                for line in proc.stderr.decode(errors="replace").splitlines()[-3:]:
                    print("   " + line)
            elif proc is not None:
                print(f"== tally on {n} files, warm-up run {wall:.2f} s; its last lines:")
                for line in proc.stdout.decode(errors="replace").splitlines()[-3:]:
                    print("   " + line)
                commands["tally"] = cmd
        run_once(commands["plain_parse"])                              # warm-up
        samples = {label: ([], []) for label in commands}
        for _ in range(args.runs):
            for label, cmd in commands.items():
                wall, cpu, proc = run_once(cmd)
                if proc.returncode != 0:
                    print(f"{label} failed on {folder} with status {proc.returncode}", file=sys.stderr)
                    return 2
                samples[label][0].append(wall)
                samples[label][1].append(cpu)
        for label, (walls, cpus) in samples.items():
            results[(label, n)] = {"wall": statistics.median(walls), "cpu": statistics.median(cpus),
                                   "min": min(walls), "max": max(walls)}
        print(f"== timed {n} files, {args.runs} interleaved runs each")

    def wall(label: str, n: int) -> float | None:
        return results.get((label, n), {}).get("wall")

    print()
    print(f"{'files':>8}  {'command':<12} {'median wall':>12} {'min':>9} {'max':>9} {'median CPU':>11}")
    for n, _ in corpora:
        for label in ("tally", "plain_parse"):
            r = results.get((label, n))
            if r is None:
                print(f"{n:>8}  {label:<12} {'not run':>12}")
            elif "timeout" in r:
                print(f"{n:>8}  {label:<12} {'> %.0f s' % r['timeout']:>12}")
            elif "failed" in r:
                print(f"{n:>8}  {label:<12} {'failed (%d)' % r['failed']:>12}")
            else:
                print(f"{n:>8}  {label:<12} {r['wall']:10.3f} s {r['min']:7.3f} s {r['max']:7.3f} s "
                      f"{r['cpu']:9.3f} s")
    print()

    missed = any("failed" in r for r in results.values())
    t5, p5, t50 = wall("tally", 5000), wall("plain_parse", 5000), wall("tally", 50000)
    if t5 is not None and p5:
        ratio = t5 / p5
        missed |= ratio > RATIO_TARGET
        plain_cpu = results[("plain_parse", 5000)]["cpu"]
        cpu = f"{results[('tally', 5000)]['cpu'] / plain_cpu:.2f}" if plain_cpu > 0 else "-"
        print(f"tally / plain parse on 5,000 files: {ratio:.2f} (CPU time: {cpu}); "
              f"target at most {RATIO_TARGET} -> {'met' if ratio <= RATIO_TARGET else 'MISSED'}")
    else:
        print("tally / plain parse on 5,000 files: not measured")
    if t5 is not None and t50 is not None:
        growth = t50 / t5
        missed |= growth > GROWTH_TARGET
        print(f"growth tally(50,000) / tally(5,000): {growth:.2f}; "
              f"target at most {GROWTH_TARGET:.0f} -> {'met' if growth <= GROWTH_TARGET else 'MISSED'}")
    elif "timeout" in results.get(("tally", 50000), {}):
        missed = True
        print("growth tally(50,000) / tally(5,000): the 50,000-file tally did not finish in time -> MISSED")
    else:
        print("growth tally(50,000) / tally(5,000): not measured")
    return 1 if args.strict and missed else 0


if __name__ == "__main__":
    sys.exit(main())
