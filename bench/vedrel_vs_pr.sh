#!/usr/bin/env bash
# Vedrel against pr on a generated 200 MB text: lines of 0 to 79 characters ending in CR LF, no
# form feeds. Vedrel runs in BATCHMODE with a one-line header and the default footer's page
# number (a header file holding {.H1L:TITLE} and {.F3C:-- # --}), pr with "-l 63 -h TITLE";
# both write to /dev/null. Prints each one's throughput, the ratio and vedrel's peak memory,
# which must stay within 8 MB whatever the size of the text.
#
#   bench/vedrel_vs_pr.sh [path/to/vedrel] [megabytes]
#
# Uses hyperfine (Debian package hyperfine) when present, else bash's time over a few runs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
vedrel=$(bench_program "${1:-$here/../build/bin/vedrel}" vedrel)
megabytes=${2:-200}
bench_enter_workdir vedrel
work=$bench_work

echo "Generating ${megabytes} MB of text in $work ..."
"$here/make_text.py" "$megabytes" --seed 11 --shortest 0 > big.txt
printf '{.H1L:TITLE}\r\n{.F3C:-- # --}\r\n' > title.hdr
bytes=$(stat -c %s big.txt)
sync # the texts just written go to disk now, not while the first runs are timed
cat big.txt > /dev/null # into the page cache for every contestant alike

rate() { python3 -c "print(f'{$bytes / $1 / 1e6:8.1f} MB/s')"; }

# setsid: no controlling terminal, so vedrel draws no status box and polls no keys, as in a batch
# job; -w waits for it when setsid has to fork.
t_vedrel=$(measure "setsid -w '$vedrel' BIG.TXT /dev/null TITLE.HDR BATCHMODE")
t_pr=$(measure "pr -l 63 -h TITLE big.txt")

printf '%-44s %8.3f s  %s\n' "vedrel BIG.TXT /dev/null TITLE.HDR BATCHMODE" "$t_vedrel" \
    "$(rate "$t_vedrel")"
printf '%-44s %8.3f s  %s\n' "pr -l 63 -h TITLE" "$t_pr" "$(rate "$t_pr")"
python3 -c "print(f'ratio: vedrel is {$t_pr / $t_vedrel:.1f}x as fast as pr (goal: at least 5x)')"

peak() {
    if [[ -x /usr/bin/time ]]; then
        setsid -w /usr/bin/time -f '%M' "$vedrel" "$@" < /dev/null 2>&1 > /dev/null | tail -1
    else
        python3 -c 'import resource, subprocess, sys, os
subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
               start_new_session=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$vedrel" "$@"
    fi
}
head -c 1048576 big.txt > small.txt
echo "peak RSS: $(peak BIG.TXT /dev/null TITLE.HDR BATCHMODE) KB for ${megabytes} MB," \
    "$(peak SMALL.TXT /dev/null TITLE.HDR BATCHMODE) KB for 1 MB (limit 8192 KB)"
bench_row "vedrel: ${megabytes} MB to pages" "$t_vedrel" "pr" "$t_pr" \
    "$(peak BIG.TXT /dev/null TITLE.HDR BATCHMODE)"
