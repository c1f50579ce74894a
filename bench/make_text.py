#!/usr/bin/env python3
"""Writes a generated CR LF text for the whole-program benchmarks to standard output.

    make_text.py MEGABYTES [--seed N] [--shortest N] [--longest N] [--form-feed-every N] [--tabs]

Lines of random letters and blanks from shortest to longest characters; a form feed after every
Nth line when asked; --tabs puts two tabs in every line, at places that differ from line to line.
The same arguments always give the same bytes.
"""
import argparse
import random
import sys

parser = argparse.ArgumentParser()
parser.add_argument("megabytes", type=int)
parser.add_argument("--seed", type=int, default=7)
parser.add_argument("--shortest", type=int, default=40)
parser.add_argument("--longest", type=int, default=79)
parser.add_argument("--form-feed-every", type=int, default=0)
parser.add_argument("--tabs", action="store_true")
args = parser.parse_args()

random.seed(args.seed)
target = args.megabytes * 1024 * 1024
letters = "abcdefghijklmnopqrstuvwxyz      ,."
pool = ["".join(random.choice(letters) for _ in range(random.randint(args.shortest, args.longest)))
        + "\r\n" for _ in range(4096)]
if args.tabs:
    def tabbed(line):
        text = line[:-2]
        a, b = sorted(random.sample(range(len(text) + 1), 2))
        return text[:a] + "\t" + text[a:b] + "\t" + text[b:] + "\r\n"
    pool = [tabbed(line) for line in pool]
out, size, n = [], 0, 0
while size < target:
    line = pool[random.getrandbits(12)]
    n += 1
    if args.form_feed_every and n % args.form_feed_every == 0:
        line += "\f"
    out.append(line)
    size += len(line)
    if len(out) >= 65536:
        sys.stdout.write("".join(out))
        out = []
sys.stdout.write("".join(out))
