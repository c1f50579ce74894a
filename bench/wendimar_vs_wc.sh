#!/usr/bin/env bash
# Wendimar against wc on a generated 200 MB text: lines of 40 to 79 characters ending in CR LF,
# a form feed after every 60th line; and the same text with two tabs in every line against
# itself without them. Prints each one's throughput (medians of runs by turns), the ratios, and
# wendimar's peak memory (which must not grow with the file when /V or /C is not given).
#
#   bench/wendimar_vs_wc.sh [path/to/wendimar] [megabytes]
#
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
wendimar=$(bench_program "${1:-$here/../build/bin/wendimar}" wendimar)
megabytes=${2:-200}
bench_enter_workdir wendimar
work=$bench_work

echo "Generating ${megabytes} MB of text in $work ..."
"$here/make_text.py" "$megabytes" --form-feed-every 60 > big.txt
"$here/make_text.py" "$megabytes" --form-feed-every 60 --tabs > tabs.txt
bytes=$(stat -c %s big.txt)
sync # the texts just written go to disk now, not while the first runs are timed
cat big.txt tabs.txt > /dev/null # into the page cache for every contestant alike

rate() { python3 -c "print(f'{$bytes / $1 / 1e6:8.1f} MB/s')"; }

read -r t_wendimar t_wc_l peak_wendimar _ < <(measure_pair "'$wendimar' BIG.TXT" "wc -l big.txt")
read -r t_wendimar_c t_wc_c _ _ < <(measure_pair "'$wendimar' BIG.TXT" "env LC_ALL=C wc big.txt")
# The two differ by a fifth of a run of a few milliseconds, which the machine's own noise blurs
# over a few runs: more of them give a steadier ratio.
read -r t_tabs t_plain _ _ < <(measure_pair --runs 21 "'$wendimar' TABS.TXT" "'$wendimar' BIG.TXT")
read -r t_verbose _ peak_verbose _ < <(measure_pair --runs 3 "'$wendimar' BIG.TXT /V" "wc -l big.txt")
read -r t_compact _ peak_compact _ < <(measure_pair --runs 3 "'$wendimar' BIG.TXT /C" "wc -l big.txt")

# 10,000 files of 2 KB, every one named by a wildcard (wc gets them from the shell).
mkdir many
python3 - <<'PY'
with open('big.txt', 'rb') as text:
    data = text.read(10000 * 2048)
for i in range(10000):
    with open(f'many/f{i:05d}.txt', 'wb') as out:
        out.write(data[i * 2048:(i + 1) * 2048])
PY
read -r t_many t_wc_many peak_many _ < <(measure_pair "'$wendimar' 'MANY\\*.TXT'" \
    "sh -c 'exec env LC_ALL=C wc many/*.txt'")

printf '%-28s %8.3f s  %s\n' "wendimar BIG.TXT" "$t_wendimar" "$(rate "$t_wendimar")"
printf '%-28s %8.3f s  %s\n' "wc -l" "$t_wc_l" "$(rate "$t_wc_l")"
printf '%-28s %8.3f s  %s\n' "LC_ALL=C wc" "$t_wc_c" "$(rate "$t_wc_c")"
python3 -c "print(f'ratio: wendimar has {$t_wc_l / $t_wendimar:.2f} of the speed of wc -l (goal: at least 0.5)')"
python3 -c "print(f'ratio: wendimar is {$t_wc_c / $t_wendimar_c:.1f}x as fast as LC_ALL=C wc')"
python3 -c "print(f'10,000 files of 2 KB: {$t_wc_many / $t_many:.2f}x as fast as LC_ALL=C wc (goal: at least 2x)')"
python3 -c "print(f'two tabs a line: {$t_tabs / $t_plain:.2f}x the time without them (goal: at most 1.3x)')"

bench_row "wendimar: ${megabytes} MB text" "$t_wendimar" "wc -l" "$t_wc_l" "$peak_wendimar"
bench_row "wendimar: ${megabytes} MB text" "$t_wendimar_c" "LC_ALL=C wc" "$t_wc_c" "$peak_wendimar"
bench_row "wendimar: two tabs a line" "$t_tabs" "wendimar, no tabs" "$t_plain" "$peak_wendimar"
bench_row "wendimar: 10,000 files of 2 KB" "$t_many" "LC_ALL=C wc" "$t_wc_many" "$peak_many"
bench_row "wendimar /V: ${megabytes} MB text" "$t_verbose" "wc -l" "$t_wc_l" "$peak_verbose"
bench_row "wendimar /C: ${megabytes} MB text" "$t_compact" "wc -l" "$t_wc_l" "$peak_compact"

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
echo "peak RSS with /V: $peak_verbose KB, with /C: $peak_compact KB"
