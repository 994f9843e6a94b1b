#!/usr/bin/env python3
"""The window's tally beside the command line's: `window_tally DIR` (the program's window,
offscreen or on Xvfb, one click of the tally button, comparison declined) and `talloraxml
tally DIR`, on generated corpora, interleaved after one untimed warm-up run of each. Both
are timed as whole processes (start, tally, exit). Checks that the window ends with the
three results the command line prints, and prints the medians and the ratio
window / tally on each corpus against its target (at most 1.5).

    window_bench.py --tally BIN --window BIN [--runs R] [--xvfb] [--strict]
                    --corpus N=DIR [--corpus N=DIR ...]
"""

from __future__ import annotations

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

TARGET = 1.5


def timed(command: list[str], env: dict[str, str]) -> tuple[float, str]:
    start = time.perf_counter()
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")
    return seconds, done.stdout


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--tally", required=True)
    parser.add_argument("--window", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--xvfb", action="store_true", help="run the window on Xvfb instead of offscreen")
    parser.add_argument("--strict", action="store_true")
    parser.add_argument("--corpus", action="append", required=True)
    args = parser.parse_args()

    env = dict(os.environ, LC_ALL="pt_BR.UTF-8")
    window_env = dict(env, QT_QPA_PLATFORM="offscreen")
    window = [args.window]
    if args.xvfb:
        if not shutil.which("xvfb-run"):
            sys.exit("xvfb-run is not installed")
        window_env = dict(env)
        window_env.pop("QT_QPA_PLATFORM", None)
        window = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + window

    missed = False
    print(f"{'files':>7} {'tally s':>9} {'window s':>9} {'ratio':>6}  (medians of {args.runs} runs; target ratio <= {TARGET})")
    for corpus in args.corpus:
        size, folder = corpus.split("=", 1)
        _, cli_out = timed([args.tally, "tally", folder], env)
        _, window_out = timed(window + [folder], window_env)
        results = cli_out.rstrip("\n").split("\n")[-3:]
        shown = window_out.rstrip("\n").split("\n")[-3:]
        if results != shown:
            sys.exit(f"the window's results differ from the command line's on {folder}:\n{shown}\n{results}")
        tally_times, window_times = [], []
        for _ in range(args.runs):
            tally_times.append(timed([args.tally, "tally", folder], env)[0])
            window_times.append(timed(window + [folder], window_env)[0])
        t, w = statistics.median(tally_times), statistics.median(window_times)
        ratio = w / t
        missed |= ratio > TARGET
        print(f"{int(size):>7} {t:>9.2f} {w:>9.2f} {ratio:>6.2f}  {'ok' if ratio <= TARGET else 'MISSED'}")
    return 1 if (missed and args.strict) else 0


if __name__ == "__main__":
    sys.exit(main())
