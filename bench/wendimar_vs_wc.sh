#!/usr/bin/env bash
# Wendimar against wc on a generated 200 MB text: lines of 40 to 79 characters ending in CR LF,
# a form feed after every 60th line. Prints each one's throughput, the ratio, and wendimar's
# peak memory (which must not grow with the file when /V is not given).
#
#   bench/wendimar_vs_wc.sh [path/to/wendimar] [megabytes]
#
# Uses hyperfine (Debian package hyperfine) when present, else bash's time over a few runs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
wendimar=$(bench_program "${1:-$here/../build/bin/wendimar}" wendimar)
megabytes=${2:-200}
bench_enter_workdir wendimar
work=$bench_work

echo "Generating ${megabytes} MB of text in $work ..."
python3 - "$megabytes" > big.txt <<'PY'
import random, sys
random.seed(7)
target = int(sys.argv[1]) * 1024 * 1024
letters = 'abcdefghijklmnopqrstuvwxyz      ,.'
pool = [''.join(random.choice(letters) for _ in range(random.randint(40, 79))) + '\r\n'
        for _ in range(4096)]
out, size, n = [], 0, 0
while size < target:
    line = pool[random.getrandbits(12)]
    n += 1
    if n % 60 == 0:
        line += '\f'
    out.append(line)
    size += len(line)
    if len(out) >= 65536:
        sys.stdout.write(''.join(out))
        out = []
sys.stdout.write(''.join(out))
PY
bytes=$(stat -c %s big.txt)
cat big.txt > /dev/null # into the page cache for every contestant alike

rate() { python3 -c "print(f'{$bytes / $1 / 1e6:8.1f} MB/s')"; }

t_wendimar=$(measure "'$wendimar' BIG.TXT")
t_wc_c=$(measure "env LC_ALL=C wc big.txt")
t_wc_utf8=$(measure "env LC_ALL=C.UTF-8 wc big.txt")
t_wc_l=$(measure "wc -l big.txt")
t_wc=$(python3 -c "print(min($t_wc_c, $t_wc_utf8))")

printf '%-28s %8.3f s  %s\n' "wendimar BIG.TXT" "$t_wendimar" "$(rate "$t_wendimar")"
printf '%-28s %8.3f s  %s\n' "LC_ALL=C wc" "$t_wc_c" "$(rate "$t_wc_c")"
printf '%-28s %8.3f s  %s\n' "LC_ALL=C.UTF-8 wc" "$t_wc_utf8" "$(rate "$t_wc_utf8")"
printf '%-28s %8.3f s  %s   (for scale)\n' "wc -l" "$t_wc_l" "$(rate "$t_wc_l")"
python3 -c "print(f'ratio: wendimar is {$t_wc / $t_wendimar:.1f}x as fast as the faster wc (goal: at least 4x)')"

# Peak memory: the same whatever the file's size, without /V.
peak() {
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -f '%M' "$wendimar" "$@" < /dev/null 2>&1 > /dev/null | tail -1
    else
        python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$wendimar" "$@"
    fi
}
head -c 1048576 big.txt > small.txt
echo "peak RSS: $(peak BIG.TXT) KB for ${megabytes} MB, $(peak SMALL.TXT) KB for 1 MB (both without /V)"
echo "peak RSS with /V: $(peak BIG.TXT /V) KB (one page record per form feed)"
