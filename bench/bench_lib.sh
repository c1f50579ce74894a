# Shared by the whole-program benchmarks (sourced): the program under test, a scratch folder, and
# mean timings. hyperfine (Debian package hyperfine) is used when present, else bash's clock.

# The absolute path of an executable program, or a message and the end of the benchmark.
bench_program() { # path name
    [[ -x $1 ]] || { echo "no $2 at $1 (build it first)" >&2; exit 1; }
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}

# A fresh scratch folder, removed when the benchmark ends; the benchmark works inside it.
bench_enter_workdir() { # name
    bench_work=$(mktemp -d "/tmp/$1-bench-XXXXXX")
    trap 'rm -rf "$bench_work"' EXIT
    cd "$bench_work"
}

# Mean seconds of one command without shell syntax (quoted words are kept together; use `env` for
# variables), stdin and stdout /dev/null. hyperfine runs it without a shell, so a short program is
# not measured with a shell's start-up added; the fallback runs it through bash.
measure() { # command runs warmup
    local command=$1 runs=${2:-5} warmup=${3:-1}
    if command -v hyperfine > /dev/null; then
        hyperfine -N --warmup "$warmup" --runs "$runs" --style none --export-json t.json \
            "$command" > /dev/null 2>&1
        python3 -c 'import json; print(json.load(open("t.json"))["results"][0]["mean"])'
    else
        local start end
        bash -c "$command" < /dev/null > /dev/null 2>&1
        start=$(date +%s.%N)
        for _ in $(seq "$runs"); do bash -c "$command" < /dev/null > /dev/null 2>&1; done
        end=$(date +%s.%N)
        python3 -c "print(($end - $start) / $runs)"
    fi
}

# Median seconds of two commands run by turns, A B A B ..., and each one's peak memory in KB:
# prints "seconds_a seconds_b peak_a peak_b". Takes bench_pair.py's options first (--runs N,
# --warmup N, --prepare 'shell command run before every run').
measure_pair() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/bench_pair.py" "$@"
}

# One row for the table of bench/run-all, which names the file that gathers them in BENCH_ROWS;
# nothing when a benchmark runs on its own.
bench_row() { # job platen_seconds peer peer_seconds peak_kb
    if [[ -n ${BENCH_ROWS:-} ]]; then printf '%s\t%s\t%s\t%s\t%s\n' "$@" >> "$BENCH_ROWS"; fi
    return 0
}
