#!/usr/bin/env bash
# The closing table of `make bench`: every budget the benchmarks reported, with the lowest and the median
# figure over the repetitions of its benchmark, the target, how many runs it had, and whether the median
# keeps to the target.
#
#   tools/bench_table.sh build/bench/results/*.json      (Google Benchmark's --benchmark_out JSON files)
#
# A benchmark states a budget in its label ("budget 0.62 ms (target <= 1 ms) ok", see bench/budget.h);
# one that only carries a counter named target... (targetMs, target_us) is read as "at most": its figure
# is the counter named like the target with "total" or nothing in place of "target", else its CPU time
# when the target's unit is the time unit. A repetition that failed shows its error. Aggregate rows
# (mean, median, ...) that Google Benchmark adds are skipped: the table works out its own.
# Needs only bash and awk. Exits 0 whatever the figures; 2 when a file cannot be read.
set -uo pipefail
export LC_ALL=C

[ $# -gt 0 ] || { echo "usage: tools/bench_table.sh RESULTS.json..." >&2; exit 2; }
for file in "$@"; do
    [ -r "$file" ] || { echo "bench table: cannot read $file" >&2; exit 2; }
done

awk '
function flush(   n, i, rest, parts, suffix, figure, k, low, fallback, clauseIndex) {
    if (name == "") return
    if (aggregate) { name = ""; return }
    if (error != "") { failure(name, error); name = ""; return }
    rest = label; found = 0; clauseIndex = 0
    while (match(rest, /budget [^ ]+ [^ ]+ \(target (<=|>=) [^ ]+ [^)]*\) (ok|OVER)/)) {
        clause = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
        split(clause, parts, / /)
        # parts: budget FIGURE UNIT "(target" OP TARGET "UNIT)" VERDICT
        record(name, ++clauseIndex, parts[2] + 0, parts[3], parts[5], parts[6] + 0); found = 1
    }
    if (!found) {
        for (k in counters) {
            low = tolower(k)
            if (substr(low, 1, 6) != "target") continue
            suffix = substr(k, 7); sub(/^_/, "", suffix)
            fallback = ""
            if (("total" suffix) in counters) fallback = counters["total" suffix]
            else if (suffix in counters) fallback = counters[suffix]
            else if (tolower(suffix) == unit_of_time) fallback = cpu
            if (fallback == "") continue
            record(name, ++clauseIndex, fallback + 0, tolower(suffix), "<=", counters[k] + 0)
        }
    }
    name = ""
}
function key_of(bench, index_) { return program ": " bench SUBSEP index_ }
function record(bench, index_, figure, unit, op, target,   key) {
    key = key_of(bench, index_)
    if (!(key in runs)) { order[++nkeys] = key; titles[key] = program ": " bench }
    figures[key, ++runs[key]] = figure
    units[key] = unit; ops[key] = op; targets[key] = target
}
function failure(bench, message,   key) {
    key = key_of(bench, "error")
    if (!(key in runs)) { order[++nkeys] = key; titles[key] = program ": " bench }
    runs[key]++; errors[key] = message
}
function sorted_figure(key, at,   n, i, j, v, list) {
    n = runs[key]
    for (i = 1; i <= n; ++i) list[i] = figures[key, i]
    for (i = 2; i <= n; ++i) { v = list[i]; for (j = i - 1; j >= 1 && list[j] > v; --j) list[j + 1] = list[j]; list[j + 1] = v }
    if (at == "min") return list[1]
    if (n % 2) return list[(n + 1) / 2]
    return (list[n / 2] + list[n / 2 + 1]) / 2
}
FNR == 1 { flush(); program = FILENAME; sub(/.*\//, "", program); sub(/\.json$/, "", program) }
/^ *"name": "/ {
    flush()
    name = $0; sub(/^ *"name": "/, "", name); sub(/",?$/, "", name); sub(/\/iterations:[0-9]+/, "", name); sub(/\/min_time:[0-9.]+/, "", name); sub(/\/repeats:[0-9]+/, "", name); sub(/\/real_time$/, "", name)
    label = ""; error = ""; cpu = ""; unit_of_time = ""; aggregate = 0; delete counters
    next
}
name == "" { next }
/^ *"run_type": "aggregate"/ { aggregate = 1; next }
/^ *"label": "/ { label = $0; sub(/^ *"label": "/, "", label); sub(/",?$/, "", label); next }
/^ *"error_message": "/ { error = $0; sub(/^ *"error_message": "/, "", error); sub(/",?$/, "", error); next }
/^ *"time_unit": "/ { unit_of_time = $0; sub(/^ *"time_unit": "/, "", unit_of_time); sub(/",?$/, "", unit_of_time); next }
/^ *"cpu_time": / { cpu = $2; sub(/,$/, "", cpu); next }
/^ *"(repetitions|repetition_index|family_index|per_family_instance_index|threads|iterations)": / { next }
/^ *"[A-Za-z_]+": -?[0-9]/ {
    key = $1; gsub(/[":]/, "", key); value = $2; sub(/,$/, "", value); counters[key] = value; next
}
/^ *}/ { flush() }
END {
    flush()
    print ""
    printf "%-60s %-14s %-14s %-22s %-4s %s\n", "benchmark", "min", "median", "target", "runs", "ok/over"
    for (i = 1; i <= nkeys; ++i) {
        key = order[i]
        if (key in errors) {
            printf "%-60s %-51s %-4d %s\n", titles[key], "error: " errors[key], runs[key], "FAILED"
            continue
        }
        low = sorted_figure(key, "min"); median = sorted_figure(key, "median")
        ok = ops[key] == "<=" ? median <= targets[key] : median >= targets[key]
        printf "%-60s %-14s %-14s %-22s %-4d %s\n", titles[key], sprintf("%.4g %s", low, units[key]),
               sprintf("%.4g %s", median, units[key]), sprintf("%s %g %s", ops[key], targets[key], units[key]),
               runs[key], ok ? "ok" : "OVER"
    }
    if (nkeys == 0) print "(no benchmark reported a budget)"
}
' "$@"
