#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build, one after the other, and prints per target its
# starting coverage, its speed and what it found.
#   run-fuzzers.sh BUILD SECONDS [WORKERS] [CHARTS]
# Without WORKERS each target is one process that stops at its first finding (make fuzz); with
# WORKERS it is a campaign of that many processes in libFuzzer's fork mode that goes on past
# findings (make fuzz-long). CHARTS is a folder of real charts that seeds the chart targets
# when it exists.
set -uo pipefail

build=$(realpath "$1")
seconds=$2
workers=${3:-}
charts=${4:+$(realpath -m "$4")}
cd "$(dirname "$0")/.." || exit 1
logs=$build/fuzz-logs
findings=$build/fuzz-findings
# libFuzzer's fork mode and the harnesses' scratch folders work in the build, not in /tmp.
export TMPDIR=$build/fuzz-tmp
mkdir -p "$logs" "$TMPDIR"

seeds_of() {
    case $1 in
    fuzz_load_chart | fuzz_load_bms | fuzz_text_decode)
        echo fuzz/seeds resources/demo
        if [ -n "$charts" ] && [ -d "$charts" ]; then echo "$charts"; fi
        ;;
    fuzz_load_rect) echo fuzz/seeds-fuzz_load_rect tests/fixtures/rect ;;
    *) if [ -d "fuzz/seeds-$1" ]; then echo "fuzz/seeds-$1"; else echo fuzz/seeds; fi ;;
    esac
}

# The chart loader costs the most per byte under full instrumentation: 4 KB inputs (of the
# real charts, their headers and first measures) keep it above 1000 runs a second.
max_len_of() {
    case $1 in
    fuzz_load_chart) echo 4096 ;;
    *) echo 65536 ;;
    esac
}

# "cov: N ft: M" of a libFuzzer status line, as "N M".
coverage_of() {
    sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+).*/\1 \2/'
}

stamp=$TMPDIR/started
touch "$stamp"
status=0
for f in "$build"/fuzz/fuzz_*; do
    name=$(basename "$f")
    corpus=fuzz/corpus-$name
    log=$logs/$name.log
    mkdir -p "$corpus" "$findings/$name"
    options=(-max_total_time="$seconds" -max_len="$(max_len_of "$name")" -print_final_stats=1
        -artifact_prefix="$findings/$name/")
    if [ -n "$workers" ]; then
        options+=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    fi
    echo "== $name ($seconds s${workers:+, $workers workers}; log $log)"
    # shellcheck disable=SC2046 # one word per seed folder
    "$f" "${options[@]}" "$corpus" $(seeds_of "$name") >"$log" 2>&1
    rc=$?

    if [ -z "$workers" ]; then
        # "#29  INITED cov: 1245 ft: 3096 corp: ..." once the corpus has run, "DONE" at the end.
        start=$(grep -m1 'INITED cov:' "$log" | coverage_of)
        last=$(grep -E '^#[0-9]+[[:space:]].*cov: ' "$log" | tail -1 | coverage_of)
        runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
        speed=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}')
    else
        # "#960058: cov: 561 ft: 1288 corp: 226 exec/s 38598 ...", the first after the seeds.
        start=$(grep -m1 -E '^#[0-9]+: cov: ' "$log" | coverage_of)
        final=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -1)
        last=$(coverage_of <<<"$final")
        runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$final")
        speed=$(sed -E 's/.*exec\/s:? ([0-9]+).*/\1/' <<<"$final")
    fi
    found=$(find "$findings/$name" -type f -newer "$stamp" | wc -l)
    read -r startCov startFt <<<"${start:-? ?}"
    read -r lastCov lastFt <<<"${last:-? ?}"
    echo "$name: starting coverage $startCov ($startFt features)"
    echo "$name: ${runs:-?} runs, ${speed:-?} per second; coverage $lastCov ($lastFt features);" \
        "$found findings"
    if [ "$found" -ne 0 ]; then
        find "$findings/$name" -type f -newer "$stamp"
    fi
    if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
        tail -n 40 "$log"
        status=1
        [ -z "$workers" ] && break
    fi
done
rm -rf "$TMPDIR"
exit $status
