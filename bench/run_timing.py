#!/usr/bin/env python3
"""The timing half of tally_bench.sh: times `talloraxml tally DIR`, `plain_parse DIR` and
`read_floor DIR` on each corpus, interleaved (tally, plain parse, read floor, tally, ...)
so that a change in the machine's load during the run touches all alike, after one
untimed warm-up run of each. Output goes to /dev/null. Prints the medians of wall-clock
time (and of the CPU time of the child, less sensitive to other load) and of peak memory,
then on 5,000 files the ratios tally / read floor and tally / plain parse, and the growth
tally(50,000) / tally(5,000) in time and in peak memory, each against its target.

On the smallest corpus the tally is also timed held to one processor (taskset), when the
machine has more than one: its CPU time beside the plain parse's is the reader's own cost,
without what running on every core at once costs each of them (shared caches and memory
bandwidth). Beside it, the plain parse is also run on every core at once: one process per
processor, each on its share of the files (links in a temporary folder), their CPU times
summed. That tells what running on every core costs a bare parse on this machine at this
time, and the tally against it, both on all cores. Neither has a target; the target is for
the tally as users run it against the parse on one core.

    run_timing.py --plain BIN [--floor BIN] [--tally BIN] [--runs R] [--max-seconds S]
                  [--strict] --corpus N=DIR [--corpus N=DIR ...]
"""

from __future__ import annotations

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FLOOR_TARGET = 3.0      # tally / read floor on 5,000 files, wall time
RATIO_TARGET = 1.0      # tally / plain parse on 5,000 files, processor time (user + system)
GROWTH_TARGET = 10.5    # tally(50,000) / tally(5,000)
MEMORY_TARGET = 1.5     # peak memory of the tally, 50,000 files / 5,000 files


# Peak memory comes from GNU time, whose own few megabytes are what a child of it starts
# with; a child of this script would start with the script's.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


# The plain parse runs with glibc's heap trimming off: otherwise glibc gives the heap back
# and grows it again after each file (some 1,700 brk calls on 5,000 files), and the parse
# looks more than twice as slow as it is.
PLAIN_ENV = dict(os.environ, GLIBC_TUNABLES="glibc.malloc.trim_threshold=268435456:glibc.malloc.top_pad=16777216")


def run_once(cmd: list[str], timeout: float | None = None, capture: bool = False, env: dict | None = None):
    """Runs cmd; returns (wall seconds, CPU seconds, peak resident memory in KB or 0 when
    unknown, completed process)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile("r") as peak:
        wrapped = [GNU_TIME, "-f", "%M", "-o", peak.name] + cmd if GNU_TIME else cmd
        start = time.perf_counter()
        proc = subprocess.Popen(wrapped, stdout=out if capture else subprocess.DEVNULL, stderr=err, env=env)
        timer = threading.Timer(timeout, proc.kill) if timeout else None
        if timer:
            timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        if timer:
            timer.cancel()
        code = os.waitstatus_to_exitcode(status)
        if timeout and wall >= timeout and code != 0:
            raise subprocess.TimeoutExpired(cmd, timeout)
        out.seek(0)
        err.seek(0)
        text = peak.read().strip().splitlines()
        kb = int(text[-1]) if text and text[-1].isdigit() else 0
        done = subprocess.CompletedProcess(cmd, code, out.read(), err.read())
    return wall, usage.ru_utime + usage.ru_stime, kb, done


def run_together(cmds: list[list[str]], env: dict | None = None):
    """Runs the commands at once; returns (wall seconds until the last one ends, their CPU
    seconds in all, 0 for the peak memory, which is not measured, a completed process whose
    status is the first failing one's, or 0)."""
    start = time.perf_counter()
    procs = [subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env) for cmd in cmds]
    cpu, code = 0.0, 0
    for proc in procs:
        _, status, usage = os.wait4(proc.pid, 0)
        cpu += usage.ru_utime + usage.ru_stime
        code = code or os.waitstatus_to_exitcode(status)
    wall = time.perf_counter() - start
    return wall, cpu, 0, subprocess.CompletedProcess(cmds[0], code, b"", b"")


def shares(folder: str, parts: int, into: str) -> list[str]:
    """Links the files of `folder` into `parts` folders under `into`, in turn; gives them."""
    names = sorted(e.name for e in os.scandir(folder) if e.is_file())
    folders = [os.path.join(into, f"share-{k}") for k in range(parts)]
    for f in folders:
        os.mkdir(f)
    for i, name in enumerate(names):
        os.symlink(os.path.join(os.path.abspath(folder), name), os.path.join(folders[i % parts], name))
    return folders


def one_core_prefix() -> list[str] | None:
    """The command that holds a child to the first processor this script may use, or None
    when there is one processor or no taskset."""
    try:
        allowed = sorted(os.sched_getaffinity(0))
    except AttributeError:
        return None
    taskset = shutil.which("taskset")
    if len(allowed) < 2 or taskset is None:
        return None
    return [taskset, "-c", str(allowed[0])]


def main() -> int:
    ap = argparse.ArgumentParser(description="Times the tally against a plain XML parse.")
    ap.add_argument("--plain", required=True)
    ap.add_argument("--floor")
    ap.add_argument("--tally")
    ap.add_argument("--before", help="another talloraxml, timed beside the tally as tally_before")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--max-seconds", type=float, default=300)
    ap.add_argument("--strict", action="store_true", help="exit with 1 when a target is missed")
    ap.add_argument("--corpus", action="append", required=True, metavar="N=DIR")
    args = ap.parse_args()
    corpora = sorted((int(n), d) for n, d in (c.split("=", 1) for c in args.corpus))

    results: dict[tuple[str, int], dict] = {}
    scratch = tempfile.TemporaryDirectory(prefix="tally-bench-shares-")
    for n, folder in corpora:
        commands = {"plain_parse": [args.plain, folder]}
        # The plain parse on every core at once, on the smallest corpus: a list of
        # commands run together.
        if one_core_prefix() and n == corpora[0][0]:
            parts = len(os.sched_getaffinity(0))
            commands["parse_allcores"] = [[args.plain, f] for f in shares(folder, parts, scratch.name)]
        if args.floor:
            commands["read_floor"] = [args.floor, folder]
        if args.tally:
            cmd = [args.tally, "tally", folder]
            # The warm-up run of the tally: shows its results and guards against a tally too
            # slow to repeat.
            try:
                wall, cpu, _, proc = run_once(cmd, timeout=args.max_seconds, capture=True)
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
            one_core = one_core_prefix()
            if one_core and n == corpora[0][0]:
                commands["tally_1core"] = one_core + cmd
        if args.before:
            commands["tally_before"] = [args.before, "tally", folder]
        envs = {"plain_parse": PLAIN_ENV, "parse_allcores": PLAIN_ENV}

        def run(label: str, cmd: list):
            if cmd and isinstance(cmd[0], list):
                return run_together(cmd, env=envs.get(label))
            return run_once(cmd, env=envs.get(label))

        for label, cmd in commands.items():                            # warm-up
            if label not in ("tally", "tally_1core"):
                run(label, cmd)
        samples = {label: ([], [], []) for label in commands}
        for _ in range(args.runs):
            for label, cmd in commands.items():
                wall, cpu, peak, proc = run(label, cmd)
                if proc.returncode != 0:
                    print(f"{label} failed on {folder} with status {proc.returncode}", file=sys.stderr)
                    return 2
                samples[label][0].append(wall)
                samples[label][1].append(cpu)
                samples[label][2].append(peak)
        for label, (walls, cpus, peaks) in samples.items():
            results[(label, n)] = {"wall": statistics.median(walls), "cpu": statistics.median(cpus),
                                   "min": min(walls), "max": max(walls), "peak": statistics.median(peaks)}
        print(f"== timed {n} files, {args.runs} interleaved runs each")

    def wall(label: str, n: int) -> float | None:
        return results.get((label, n), {}).get("wall")

    print()
    print(f"{'files':>8}  {'command':<14} {'median wall':>12} {'min':>9} {'max':>9} {'median CPU':>11} "
          f"{'peak memory':>12}")
    for n, _ in corpora:
        for label in ("tally", "tally_1core", "tally_before", "plain_parse", "parse_allcores", "read_floor"):
            if label == "tally_before" and not args.before:
                continue
            if label in ("tally_1core", "parse_allcores") and (label, n) not in results:
                continue
            r = results.get((label, n))
            if r is None:
                print(f"{n:>8}  {label:<14} {'not run':>12}")
            elif "timeout" in r:
                print(f"{n:>8}  {label:<14} {'> %.0f s' % r['timeout']:>12}")
            elif "failed" in r:
                print(f"{n:>8}  {label:<14} {'failed (%d)' % r['failed']:>12}")
            else:
                peak = f"{r['peak'] / 1024:9.1f} MB" if r["peak"] else f"{'':>12}"
                print(f"{n:>8}  {label:<14} {r['wall']:10.3f} s {r['min']:7.3f} s {r['max']:7.3f} s "
                      f"{r['cpu']:9.3f} s {peak}")
    print()

    missed = any("failed" in r for r in results.values())

    def cpu(label: str, n: int) -> float | None:
        return results.get((label, n), {}).get("cpu")

    def compare(what: str, a: str, b: str, n: int, target: float | None, on: str) -> bool:
        """Prints wall(a) / wall(b) and cpu(a) / cpu(b) on n files, the one named by `on`
        against the target; True when missed."""
        ta, tb = wall(a, n), wall(b, n)
        ca, cb = cpu(a, n), cpu(b, n)
        if ta is None or not tb or ca is None or not cb:
            print(f"{what}: not measured")
            return False
        ratio = ta / tb if on == "wall" else ca / cb
        verdict = f"; target for {on} time at most {target} -> {'met' if ratio <= target else 'MISSED'}" \
            if target is not None else ""
        print(f"{what}: wall {ta / tb:.2f}, CPU (user + system) {ca / cb:.2f}{verdict}")
        return target is not None and ratio > target

    missed |= compare("tally / read floor on 5,000 files", "tally", "read_floor", 5000, FLOOR_TARGET, "wall")
    missed |= compare("tally / plain parse on 5,000 files", "tally", "plain_parse", 5000, RATIO_TARGET, "cpu")
    if ("tally_1core", 5000) in results:
        compare("tally on one core / plain parse on 5,000 files (no target)", "tally_1core", "plain_parse",
                5000, None, "cpu")
    if ("parse_allcores", 5000) in results:
        compare("plain parse on all cores / on one core on 5,000 files (no target)", "parse_allcores",
                "plain_parse", 5000, None, "cpu")
        compare("tally / plain parse, both on all cores, on 5,000 files (no target)", "tally", "parse_allcores",
                5000, None, "cpu")
    if args.before:
        compare("tally before / read floor on 5,000 files", "tally_before", "read_floor", 5000, None, "wall")
        compare("tally before / plain parse on 5,000 files", "tally_before", "plain_parse", 5000, None, "cpu")
        compare("tally / tally before on 5,000 files", "tally", "tally_before", 5000, None, "wall")
    t5, t50 = wall("tally", 5000), wall("tally", 50000)
    if t5 is not None and t50 is not None:
        growth = t50 / t5
        missed |= growth > GROWTH_TARGET
        print(f"growth tally(50,000) / tally(5,000): {growth:.2f}; "
              f"target at most {GROWTH_TARGET} -> {'met' if growth <= GROWTH_TARGET else 'MISSED'}")
        memory = results[("tally", 50000)]["peak"] / results[("tally", 5000)]["peak"]
        missed |= memory > MEMORY_TARGET
        print(f"peak memory tally(50,000) / tally(5,000): {memory:.2f}; "
              f"target at most {MEMORY_TARGET} -> {'met' if memory <= MEMORY_TARGET else 'MISSED'}")
    elif "timeout" in results.get(("tally", 50000), {}):
        missed = True
        print("growth tally(50,000) / tally(5,000): the 50,000-file tally did not finish in time -> MISSED")
    else:
        print("growth tally(50,000) / tally(5,000): not measured")
    return 1 if args.strict and missed else 0


if __name__ == "__main__":
    sys.exit(main())
