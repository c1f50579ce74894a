#!/usr/bin/env python3
"""Times two commands in turn, A B A B ..., and prints the median seconds of each and the peak
resident memory (KB) of each: "seconds_a seconds_b peak_a peak_b".

    bench_pair.py [--runs N] [--warmup N] [--prepare SHELL] COMMAND_A COMMAND_B

A command without shell syntax is split into words (quotes kept) and run without a shell, so a
short program is not timed with a shell's start-up; one with redirections or pipes runs under
sh. stdin and stdout are /dev/null. --prepare runs (under sh) before every run, untimed.
Taking turns and medians keeps the comparison fair on a busy machine. The peak comes from one
more run of each under /usr/bin/time (a child of this script would count the script's own
memory), 0 without it; with sh the shell's is included, which is smaller.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time

SHELL_SYNTAX = set("<>|;&$`*?")


def argv_of(command):
    if any(c in SHELL_SYNTAX for c in command):
        return ["sh", "-c", command]
    return shlex.split(command)


def run_once(argv):
    with open(os.devnull, "rb") as nul_in, open(os.devnull, "wb") as nul_out:
        start = time.perf_counter()
        subprocess.run(argv, stdin=nul_in, stdout=nul_out, stderr=nul_out, check=False)
        return time.perf_counter() - start


def peak_of(argv):
    if not os.access("/usr/bin/time", os.X_OK):
        return 0
    with open(os.devnull, "rb") as nul_in, open(os.devnull, "wb") as nul_out:
        done = subprocess.run(["/usr/bin/time", "-f", "PEAK %M"] + argv, stdin=nul_in,
                              stdout=nul_out, stderr=subprocess.PIPE, check=False)
    lines = [l for l in done.stderr.decode(errors="replace").splitlines() if l.startswith("PEAK ")]
    return int(lines[-1].split()[1]) if lines else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--prepare", default=None)
    parser.add_argument("a")
    parser.add_argument("b")
    options = parser.parse_args()
    commands = [argv_of(options.a), argv_of(options.b)]
    times = [[], []]
    for turn in range(options.warmup + options.runs):
        for which, argv in enumerate(commands):
            if options.prepare:
                subprocess.run(["sh", "-c", options.prepare], check=False)
            seconds = run_once(argv)
            if turn >= options.warmup:
                times[which].append(seconds)
    peaks = []
    for argv in commands:
        if options.prepare:
            subprocess.run(["sh", "-c", options.prepare], check=False)
        peaks.append(peak_of(argv))
    print(f"{statistics.median(times[0]):.6f} {statistics.median(times[1]):.6f} "
          f"{peaks[0]} {peaks[1]}")


if __name__ == "__main__":
    sys.exit(main())
