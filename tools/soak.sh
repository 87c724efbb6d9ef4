#!/usr/bin/env bash
# Soak: the headless game for simulated hours under the address and undefined-behaviour sanitizers, then
# a check of what it left: no sanitizer report (leaks included, read at exit), no error line, the
# report's `problems` empty, and pools that level off. For the last one the same new game (same seed)
# also runs half as long beside it; since a run is deterministic, that run's `pools` are the full run's
# at half-time, and no pool may grow by more than max(2, 10 %) in the second half. That check needs a
# second half with nothing bought in it (what is bought may rightly take more copies); a soak too short
# for it fails and says how long it must be.
#
# The autopilot plays (`--bot`), and the hidden `--churn` flag keeps the save writer busy (a write every 4 s).
#
#   tools/soak.sh                        8 simulated hours with build-asan/toyshop-sim
#   SOAK_SECONDS=600 tools/soak.sh       a shorter soak
#   SIM=... ASSETS=... SEED=...          another program, data or seed
#
# Needs only bash, coreutils, grep and awk. Exits 0 when the soak passed; keeps its folder otherwise.
set -uo pipefail
export LC_ALL=C

cd "$(dirname "$0")/.."
SIM=${SIM:-build-asan/toyshop-sim}
SOAK_SECONDS=${SOAK_SECONDS:-28800}
SEED=${SEED:-1}
ASSETS=${ASSETS:-}

[ -x "$SIM" ] || { echo "soak: $SIM is not built (make build PRESET=asan)" >&2; exit 2; }
if ! [[ "$SOAK_SECONDS" =~ ^[0-9]+$ ]] || [ "$SOAK_SECONDS" -lt 2 ]; then
    echo "soak: SOAK_SECONDS must be a whole number of seconds, at least 2" >&2
    exit 2
fi

WORK=$(mktemp -d /tmp/toyshop-soak-XXXXXX)
failed=0
problem() { echo "soak: $*" >&2; failed=1; }

# Leaks are reported at exit and make the exit status non-zero; every report also names its kind.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run() {  # run NAME SECONDS: a new game in its own folder; output in $WORK/NAME.*
    mkdir -p "$WORK/$1"
    "$SIM" --data-dir "$WORK/$1" --new-game --seed "$SEED" --seconds "$2" --bot --churn \
        ${ASSETS:+--assets "$ASSETS"} --report "$WORK/$1.json" 2> "$WORK/$1.err"
    echo $? > "$WORK/$1.status"
}

half=$(( SOAK_SECONDS / 2 ))
echo "soak: $SOAK_SECONDS simulated s (reference run: $half s), seed $SEED, $SIM"
start=$(date +%s)
run full "$SOAK_SECONDS" &
full_pid=$!
run half "$half"
wait "$full_pid"
elapsed=$(( $(date +%s) - start ))

for name in half full; do
    status=$(cat "$WORK/$name.status")
    [ "$status" -eq 0 ] || problem "the $name run ended with status $status"
    if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: ' "$WORK/$name.err"; then
        problem "the sanitizers reported in the $name run:"
        grep -m5 -E 'ERROR: |runtime error:|SUMMARY: ' "$WORK/$name.err" >&2
    fi
    if grep -q '^error: ' "$WORK/$name.err"; then
        problem "the $name run logged $(grep -c '^error: ' "$WORK/$name.err") error line(s), first: $(grep -m1 '^error: ' "$WORK/$name.err")"
    fi
    [ -s "$WORK/$name.json" ] || { problem "the $name run wrote no report"; continue; }
    grep -q '^  "problems": \[\]' "$WORK/$name.json" ||
        problem "the $name run's report lists problems: $(sed -n '/^  "problems"/,/^  \]/p' "$WORK/$name.json" |
                                                          sed -n 's/^    //p' | head -3)"
done

# `pools` is an object of name -> copies, one member a line in the report.
pools() {
    awk '/^  "pools": \{$/ { inside = 1; next } inside && /^  \}/ { exit }
         inside && match($0, /^    ".*": [0-9]+/) { line = substr($0, 6); sub(/,$/, "", line)
                                                    split(line, kv, /": /); print kv[1] "\t" kv[2] }' "$1"
}
if [ -s "$WORK/full.json" ] && grep -q '^  "pools": {' "$WORK/full.json"; then
    pools "$WORK/half.json" > "$WORK/pools.half"
    pools "$WORK/full.json" > "$WORK/pools.full"
    growth=$(awk -F '\t' 'NR == FNR { at_half[$1] = $2; next }
                  { before = ($1 in at_half) ? at_half[$1] : 0; slack = before / 10; if (slack < 2) slack = 2
                    if ($2 > before + slack) printf "%s %d -> %d; ", $1, before, $2 }' \
             "$WORK/pools.half" "$WORK/pools.full")
    # What is bought may rightly take more copies (a bigger stack, another worker): growth says nothing
    # about a leak while the game is still buying, so a second half with purchases in it is too short.
    last=$(awk '/^  "unlocks": \[/ { inside = 1; next } inside && /^  \]/ { exit }
                inside && /^      "second": / { s = $2 + 0; if (s > last) last = s } END { printf "%d", last }' "$WORK/full.json")
    if [ -n "$growth" ] && [ "$last" -gt "$half" ]; then
        problem "pools grew in the second half ($growth) while the game was still buying (the last purchase at second $last): a soak of more than $(( 2 * last )) s shows whether they level off"
    elif [ -n "$growth" ]; then
        problem "pools still growing in the second half, with nothing bought in it: $growth"
    fi
    echo "soak: $(wc -l < "$WORK/pools.full") pool(s) checked for levelling off"
elif [ -s "$WORK/full.json" ]; then
    echo "soak: the report has no \"pools\" member yet, so levelling off was not checked"
fi

if [ "$failed" -ne 0 ]; then
    echo "soak FAILED after ${elapsed} s; reports and logs kept in $WORK" >&2
    exit 1
fi
echo "soak passed: $SOAK_SECONDS simulated s in ${elapsed} s wall; $(sed -n 's/^  "saveWrites": \([0-9]*\).*/\1/p' "$WORK/full.json") saves written"
rm -rf "$WORK"
