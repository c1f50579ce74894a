#!/usr/bin/env bash
# Korvan's command-line mode against cat: `korvan +BO` with a full printer-data file (four
# categories of seventeen entries) and LPT1 (so PRN too) sent to a file, against `cat` of the
# same data file (to /dev/null). Whole-process times; the goal is korvan within 1.1x of cat.
#
#   bench/korvan_vs_cat.sh [path/to/korvan] [runs]
#
# Medians of runs by turns.
# Skips, with a message and exit code 0, while korvan has not been built.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_lib.sh"
korvan=${1:-$here/../build/bin/korvan}
runs=${2:-200}
if [[ ! -x $korvan ]]; then
    echo "korvan_vs_cat: skipped, no korvan at $korvan (build it first)"
    exit 0
fi
korvan=$(bench_program "$korvan" korvan)
bench_enter_workdir korvan
work=$bench_work

# The fullest data file the loader takes: 4 categories x 17 entries, long names, 40-byte codes
# on some entries, a few subheads and parameters; Bold (key BO) is the one sent.
python3 - > korvan.dat <<'PY'
import random
random.seed(3)
out = ["Bench Printer 9000 ; a full data file\r\n"]
codes = lambda n: ",".join(str(random.randint(27, 126)) for _ in range(n))
for c in range(4):
    out.append(f"Category {c + 1}\r\n")
    for r in range(17):
        if c == 0 and r == 0:
            out.append("Bold        = 27,69    27,70\r\n")
        elif r % 6 == 5:
            out.append(f"@-- group {r} --\r\n")
        elif r % 5 == 4:
            out.append(f"Margin {c}{r:02d}  = 27,108,#\r\n")
        else:
            name = f"Q{chr(65 + c)}{chr(65 + r)} setting"[:12]
            out.append(f"{name:<12}= {codes(20 if r % 3 else 12)}  {codes(8)}\r\n")
import sys
sys.stdout.write("".join(out))
PY
: > printer.out
export PLATEN_LPT1=$work/printer.out PLATEN_NOSOUND=1
"$korvan" +BO < /dev/null > korvan.txt 2>&1 || true
if ! grep -q "sent to printer" korvan.txt || [[ ! -s printer.out ]]; then
    echo "korvan_vs_cat: korvan did not send Bold:" >&2
    cat korvan.txt >&2
    exit 1
fi

read -r t_korvan t_cat peak_korvan _ < <(measure_pair --runs "$runs" --warmup 20 "'$korvan' +BO" \
    "cat korvan.dat")
cat_line="cat korvan.dat"

printf '%-40s %8.3f ms\n' "korvan +BO (LPT1 to a file)" "$(python3 -c "print($t_korvan * 1000)")"
printf '%-40s %8.3f ms\n' "$cat_line" "$(python3 -c "print($t_cat * 1000)")"
python3 -c "print(f'ratio: korvan takes {$t_korvan / $t_cat:.2f}x the time of cat (goal: at most 1.1x)')"
bench_row "korvan +BO, LPT1 to a file" "$t_korvan" "cat" "$t_cat" "$peak_korvan"
