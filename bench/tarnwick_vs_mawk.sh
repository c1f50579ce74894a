#!/usr/bin/env bash
# Tarnwick against mawk splitting a generated 200 MB text into odd and even pages: lines of 40 to
# 79 characters ending in CR LF, a form feed after every 60th line. Tarnwick runs from the command
# line with no terminal (setsid), all its answers given; mawk splits the same text at its form
# feeds into two files. Prints each one's throughput, the ratios, and tarnwick's peak memory
# (which must not grow with the file).
#
#   bench/tarnwick_vs_mawk.sh [path/to/tarnwick] [megabytes]
#
# Needs mawk (Debian package mawk). Uses hyperfine when present, else bash's time.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
tarnwick=$(bench_program "${1:-$here/../build/bin/tarnwick}" tarnwick)
megabytes=${2:-200}
command -v mawk > /dev/null || { echo "mawk is not installed (apt-get install mawk)" >&2; exit 1; }
command -v setsid > /dev/null || { echo "setsid is not installed (util-linux)" >&2; exit 1; }
bench_enter_workdir tarnwick
work=$bench_work

echo "Generating ${megabytes} MB of text in $work ..."
"$here/make_text.py" "$megabytes" --form-feed-every 60 > big.txt
bytes=$(stat -c %s big.txt)
sync # the texts just written go to disk now, not while the first runs are timed
cat big.txt > /dev/null # into the page cache for every contestant alike

rate() { python3 -c "print(f'{$bytes / $1 / 1e6:8.1f} MB/s')"; }

plain="setsid -w '$tarnwick' big.txt /M0,80,80 /R0"
dressed="setsid -w '$tarnwick' big.txt /M10,60,80 /R2,1,4"
awk_split="mawk 'BEGIN{RS=\"\\f\"} {print > (NR%2 ? \"o\" : \"e\")}' big.txt"

t_plain=$(measure "$plain")
t_dressed=$(measure "$dressed")
t_mawk=$(measure "$awk_split")

printf '%-44s %8.3f s  %s\n' "tarnwick (no margins, no reversal)" "$t_plain" "$(rate "$t_plain")"
printf '%-44s %8.3f s  %s\n' "tarnwick /M10,60,80 /R2,1,4" "$t_dressed" "$(rate "$t_dressed")"
printf '%-44s %8.3f s  %s\n' "mawk RS=\\f into o and e" "$t_mawk" "$(rate "$t_mawk")"
python3 -c "print(f'ratio: tarnwick is {$t_mawk / $t_plain:.2f}x as fast as mawk (goal: at least 1)')"
python3 -c "print(f'ratio: with margins and reversal {$t_mawk / $t_dressed:.2f}x as fast as mawk (goal: at least 0.5)')"

# Peak memory: the same whatever the file's size.
peak() {
    if [[ -x /usr/bin/time ]]; then
        setsid -w /usr/bin/time -f '%M' "$tarnwick" "$@" < /dev/null 2>&1 > /dev/null | tail -1
    else
        python3 -c 'import resource, subprocess, sys
subprocess.run(["setsid", "-w"] + sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$tarnwick" "$@"
    fi
}
head -c 1048576 big.txt > small.txt
echo "peak RSS: $(peak big.txt /M10,60,80 /R2,1,4) KB for ${megabytes} MB," \
     "$(peak small.txt /M10,60,80 /R2,1,4) KB for 1 MB (goal: at most 8192 KB)"
bench_row "tarnwick: ${megabytes} MB, plain" "$t_plain" "mawk" "$t_mawk" "$(peak big.txt /M0,80,80 /R0)"
bench_row "tarnwick: margins, reversal" "$t_dressed" "mawk" "$t_mawk" \
    "$(peak big.txt /M10,60,80 /R2,1,4)"
