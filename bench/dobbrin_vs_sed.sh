#!/usr/bin/env bash
# Dobbrin against sed on a generated 100 MB text with a marker about every 200 bytes: \+BO and
# \-BO by turns, with a data file that gives them the codes ESC E and ESC F. Both write to a file;
# sed does the same two substitutions. Prints each one's throughput and the ratio, and checks
# that both made the same bytes.
#
# Each run writes a fresh file: the last run's output is removed before it (for both alike), since
# truncating 100 MB that the kernel may still be writing back costs the same fixed time whichever
# program opens it. The figures with that cost included are printed after the main ones.
#
#   bench/dobbrin_vs_sed.sh [path/to/dobbrin] [megabytes]
#
# Uses hyperfine (Debian package hyperfine) when present, else bash's time over a few runs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
dobbrin=$(bench_program "${1:-$here/../build/bin/dobbrin}" dobbrin)
megabytes=${2:-100}
bench_enter_workdir dobbrin
work=$bench_work

printf 'Bench printer\r\nFonts\r\nBold=27,69 27,70\r\n' > bench.dat
echo "Generating ${megabytes} MB of text in $work ..."
python3 - "$megabytes" > big.txt <<'PY'
import random, sys
random.seed(11)
target = int(sys.argv[1]) * 1024 * 1024
letters = 'abcdefghijklmnopqrstuvwxyz      ,.'
# Runs of 150 to 250 characters (lines end in CR LF), each followed by the next marker.
pool = []
for _ in range(4096):
    words = ''.join(random.choice(letters) for _ in range(random.randint(150, 250)))
    pool.append(words[:70] + '\r\n' + words[70:])
out, size, n = [], 0, 0
while size < target:
    piece = pool[random.getrandbits(12)] + ('\\+BO' if n % 2 == 0 else '\\-BO')
    n += 1
    out.append(piece)
    size += len(piece)
    if len(out) >= 65536:
        sys.stdout.write(''.join(out))
        out = []
sys.stdout.write(''.join(out))
PY
bytes=$(stat -c %s big.txt)
markers=$(grep -o '\\[+-]BO' big.txt | wc -l)
cat big.txt > /dev/null # into the page cache for both alike

dobbrin_cmd="'$dobbrin' BIG.TXT DOBBRIN.OUT /B /D BENCH.DAT"
sed_cmd="LC_ALL=C sed -e 's/\\\\+BO/\\x1bE/g' -e 's/\\\\-BO/\\x1bF/g' big.txt > sed.out"

bash -c "$dobbrin_cmd" < /dev/null > /dev/null
bash -c "$sed_cmd" < /dev/null
if cmp -s dobbrin.out sed.out; then same="the same bytes"; else same="DIFFERENT bytes"; fi

# Mean seconds of dobbrin and of sed, run side by side; $1 is what runs before each run.
timings() {
    if command -v hyperfine > /dev/null; then
        hyperfine --warmup 1 --runs 5 --style none --export-json t.json \
            --prepare "$1" -n dobbrin "$dobbrin_cmd < /dev/null > /dev/null" \
            --prepare "$1" -n sed "$sed_cmd" > /dev/null
        python3 -c 'import json
r = {x["command"]: x["mean"] for x in json.load(open("t.json"))["results"]}
print(r["dobbrin"], r["sed"])'
    else
        measure_prepared() {
            local runs=5 total=0 start end
            for _ in $(seq $runs); do
                bash -c "$2"
                start=$(date +%s.%N)
                bash -c "$1" < /dev/null > /dev/null
                end=$(date +%s.%N)
                total=$(python3 -c "print($total + $end - $start)")
            done
            python3 -c "print($total / $runs)"
        }
        echo "$(measure_prepared "$dobbrin_cmd" "$1") $(measure_prepared "$sed_cmd" "$1")"
    fi
}
read -r t_dobbrin t_sed < <(timings "rm -f dobbrin.out sed.out")
read -r t_dobbrin_over t_sed_over < <(timings "true")

rate() { python3 -c "print(f'{$bytes / $1 / 1e6:8.1f} MB/s')"; }
echo "$bytes bytes, $markers markers; both made $same"
printf '%-34s %8.3f s  %s\n' "dobbrin /B to a file" "$t_dobbrin" "$(rate "$t_dobbrin")"
printf '%-34s %8.3f s  %s\n' "LC_ALL=C sed, two substitutions" "$t_sed" "$(rate "$t_sed")"
python3 -c "print(f'ratio: dobbrin is {$t_sed / $t_dobbrin:.1f}x as fast as sed (goal: at least 3x)')"
echo "overwriting the last run's output (the truncation's cost included):"
printf '%-34s %8.3f s  %s\n' "dobbrin /B to a file" "$t_dobbrin_over" "$(rate "$t_dobbrin_over")"
printf '%-34s %8.3f s  %s\n' "LC_ALL=C sed, two substitutions" "$t_sed_over" "$(rate "$t_sed_over")"
python3 -c "print(f'ratio then: {$t_sed_over / $t_dobbrin_over:.1f}x')"
