#!/usr/bin/env bash
# Dobbrin against sed on a generated 100 MB text with a marker about every 200 bytes: \+BO and
# \-BO by turns, with a data file that gives them the codes ESC E and ESC F. Both write to a file;
# sed does the same two substitutions. Prints each one's throughput and the ratio, and checks
# that both made the same bytes. Then the same with a marker every 8 bytes, and a text without
# markers copied by dobbrin and by cat. Medians of runs by turns.
#
# Each run writes a fresh file: the last run's output is removed before it (for both alike), since
# truncating 100 MB that the kernel may still be writing back costs the same fixed time whichever
# program opens it. The figures with that cost included are printed after the main ones.
#
#   bench/dobbrin_vs_sed.sh [path/to/dobbrin] [megabytes]
#
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
dobbrin=$(bench_program "${1:-$here/../build/bin/dobbrin}" dobbrin)
megabytes=${2:-100}
bench_enter_workdir dobbrin
work=$bench_work

printf 'Bench printer\r\nFonts\r\nBold=27,69 27,70\r\n' > bench.dat
echo "Generating ${megabytes} MB of text in $work ..."
generate() {
python3 - "$megabytes" <<'PY'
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
}
generate "$megabytes" > big.txt
python3 - "$megabytes" > dense.txt <<'PY'
import sys
target = int(sys.argv[1]) * 1024 * 1024
piece = 'abcd\\+BOabcd\\-BO'  # a marker every 8 bytes
sys.stdout.write(piece * (target // len(piece)))
PY
tr -d '\\' < big.txt > plain.txt # the same text without a marker
bytes=$(stat -c %s big.txt)
markers=$(grep -o '\\[+-]BO' big.txt | wc -l)
sync # the texts just written go to disk now, not while the first runs are timed
cat big.txt dense.txt plain.txt > /dev/null # into the page cache for both alike

dobbrin_cmd="'$dobbrin' BIG.TXT DOBBRIN.OUT /B /D BENCH.DAT"
sed_cmd="LC_ALL=C sed -e 's/\\\\+BO/\\x1bE/g' -e 's/\\\\-BO/\\x1bF/g' big.txt > sed.out"

bash -c "$dobbrin_cmd" < /dev/null > /dev/null
bash -c "$sed_cmd" < /dev/null
if cmp -s dobbrin.out sed.out; then same="the same bytes"; else same="DIFFERENT bytes"; fi

# Median seconds of dobbrin and of sed, run by turns; $1 runs (untimed) before each run, and
# $2 is the text (big, dense).
timings() {
    measure_pair --prepare "$1" "'$dobbrin' ${2^^}.TXT DOBBRIN.OUT /B /D BENCH.DAT" \
        "env LC_ALL=C sed -e 's/\\\\+BO/\x1bE/g' -e 's/\\\\-BO/\x1bF/g' $2.txt > sed.out"
}
read -r t_dobbrin t_sed peak_dobbrin _ < <(timings "rm -f dobbrin.out sed.out" big)
read -r t_dobbrin_over t_sed_over _ _ < <(timings "true" big)
read -r t_dense t_sed_dense _ _ < <(timings "rm -f dobbrin.out sed.out" dense)
read -r t_copy t_cat _ _ < <(measure_pair --prepare "rm -f dobbrin.out cat.out" \
    "'$dobbrin' PLAIN.TXT DOBBRIN.OUT /B /D BENCH.DAT" "cat plain.txt > cat.out")
"$dobbrin" PLAIN.TXT DOBBRIN.OUT /B /D BENCH.DAT < /dev/null > /dev/null
cmp -s dobbrin.out plain.txt || same="$same; the copy DIFFERS from its text"

rate() { python3 -c "print(f'{$bytes / $1 / 1e6:8.1f} MB/s')"; }
echo "$bytes bytes, $markers markers; both made $same"
printf '%-34s %8.3f s  %s\n' "dobbrin /B to a file" "$t_dobbrin" "$(rate "$t_dobbrin")"
printf '%-34s %8.3f s  %s\n' "LC_ALL=C sed, two substitutions" "$t_sed" "$(rate "$t_sed")"
python3 -c "print(f'ratio: dobbrin is {$t_sed / $t_dobbrin:.1f}x as fast as sed (goal: at least 5x)')"
echo "overwriting the last run's output (the truncation's cost included):"
printf '%-34s %8.3f s  %s\n' "dobbrin /B to a file" "$t_dobbrin_over" "$(rate "$t_dobbrin_over")"
printf '%-34s %8.3f s  %s\n' "LC_ALL=C sed, two substitutions" "$t_sed_over" "$(rate "$t_sed_over")"
python3 -c "print(f'ratio then: {$t_sed_over / $t_dobbrin_over:.1f}x (goal: at least 5x)')"
python3 -c "print(f'a marker every 8 bytes: {$t_sed_dense / $t_dense:.1f}x as fast as sed (goal: at least 6x)')"
python3 -c "print(f'no markers: {$t_cat / $t_copy:.2f} of the speed of cat to a file (goal: at least 0.95)')"

bench_row "dobbrin: ${megabytes} MB, new file" "$t_dobbrin" "sed" "$t_sed" "$peak_dobbrin"
bench_row "dobbrin: overwriting" "$t_dobbrin_over" "sed" "$t_sed_over" "$peak_dobbrin"
bench_row "dobbrin: a marker every 8 bytes" "$t_dense" "sed" "$t_sed_dense" "$peak_dobbrin"
bench_row "dobbrin: no markers" "$t_copy" "cat" "$t_cat" "$peak_dobbrin"
