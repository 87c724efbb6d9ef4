#!/usr/bin/env bash
# The closing table of `make bench`: every budget the benchmarks reported, with the measured figure, the
# target and whether it keeps to it.
#
#   tools/bench_table.sh build/bench/results/*.json      (Google Benchmark's --benchmark_out JSON files)
#
# A benchmark states a budget in its label ("budget 0.62 ms (target <= 1 ms) ok", see bench/budget.h);
# one that only carries a counter named target... (targetMs, target_us) is read as "at most": its figure
# is the counter named like the target with "total" or nothing in place of "target", else its CPU time
# when the target's unit is the time unit. A benchmark that failed shows its error.
# Needs only bash and awk. Exits 0 whatever the figures; 2 when a file cannot be read.
set -uo pipefail
export LC_ALL=C

[ $# -gt 0 ] || { echo "usage: tools/bench_table.sh RESULTS.json..." >&2; exit 2; }
for file in "$@"; do
    [ -r "$file" ] || { echo "bench table: cannot read $file" >&2; exit 2; }
done

awk '
function flush(   n, i, rest, parts, suffix, figure, k, low, fallback) {
    if (name == "") return
    if (error != "") { row(name, "error: " error, "", "FAILED"); name = ""; return }
    rest = label; found = 0
    while (match(rest, /budget [^ ]+ [^ ]+ \(target (<=|>=) [^ ]+ [^)]*\) (ok|OVER)/)) {
        clause = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
        split(clause, parts, / /)
        # parts: budget FIGURE UNIT "(target" OP TARGET "UNIT)" VERDICT
        unit = parts[3]
        row(name, parts[2] " " unit, parts[5] " " parts[6] " " unit, parts[8]); found = 1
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
            figure = fallback + 0
            row(name, sprintf("%.4g %s", figure, tolower(suffix)), sprintf("<= %g %s", counters[k], tolower(suffix)),
                figure <= counters[k] + 0 ? "ok" : "OVER")
        }
    }
    name = ""
}
function row(bench, figure, target, verdict) {
    rows[++nrows] = sprintf("%-58s %-22s %-26s %s", program ": " bench, figure, target, verdict)
}
FNR == 1 { flush(); program = FILENAME; sub(/.*\//, "", program); sub(/\.json$/, "", program) }
/^ *"name": "/ {
    flush()
    name = $0; sub(/^ *"name": "/, "", name); sub(/",?$/, "", name); sub(/\/iterations:[0-9]+/, "", name); sub(/\/min_time:[0-9.]+/, "", name); sub(/\/real_time$/, "", name)
    label = ""; error = ""; cpu = ""; unit_of_time = ""; delete counters
    next
}
name == "" { next }
/^ *"label": "/ { label = $0; sub(/^ *"label": "/, "", label); sub(/",?$/, "", label); next }
/^ *"error_message": "/ { error = $0; sub(/^ *"error_message": "/, "", error); sub(/",?$/, "", error); next }
/^ *"time_unit": "/ { unit_of_time = $0; sub(/^ *"time_unit": "/, "", unit_of_time); sub(/",?$/, "", unit_of_time); next }
/^ *"cpu_time": / { cpu = $2; sub(/,$/, "", cpu); next }
/^ *"[A-Za-z_]+": -?[0-9]/ {
    key = $1; gsub(/[":]/, "", key); value = $2; sub(/,$/, "", value); counters[key] = value; next
}
/^ *}/ { flush() }
END {
    flush()
    print ""
    printf "%-58s %-22s %-26s %s\n", "benchmark", "measured", "target", "ok/over"
    for (i = 1; i <= nrows; ++i) print rows[i]
    if (nrows == 0) print "(no benchmark reported a budget)"
}
' "$@"
