#!/usr/bin/env bash
# Kill test: the headless game is killed with SIGKILL at random moments, again and again, each run
# resuming from the save the previous one left. After every kill the save must still decode, must not be
# older than the newest save seen on disk before the kill (a completed write), and the next run must carry
# on from it. A save's age is the wall-clock time of the flush behind it (lastExitTime) and, while the
# hidden --churn flag adds a coin per simulated second, its money: neither may ever go back.
#
#   tools/kill_test.sh                     100 kills with build/toyshop-sim and build/toyshop-save
#   KILLS=20 tools/kill_test.sh            fewer kills
#   SIM=... SAVE_TOOL=... ASSETS=...       other programs or data
#   KILL_MIN_MS / KILL_MAX_MS              range of a run's life before its kill (default 50..1500 ms)
#   SEED                                   seed of the moments (default: the clock); printed to replay
#
# Needs only bash, coreutils and awk. Exits 0 when every kill passed; the data folder of a failure is kept.
set -uo pipefail
export LC_ALL=C

cd "$(dirname "$0")/.."
SIM=${SIM:-build/toyshop-sim}
SAVE_TOOL=${SAVE_TOOL:-build/toyshop-save}
KILLS=${KILLS:-100}
KILL_MIN_MS=${KILL_MIN_MS:-50}
KILL_MAX_MS=${KILL_MAX_MS:-1500}
SEED=${SEED:-$(date +%s)}
ASSETS=${ASSETS:-}

for program in "$SIM" "$SAVE_TOOL"; do
    [ -x "$program" ] || { echo "kill test: $program is not built (run make build)" >&2; exit 2; }
done
if ! [[ "$KILLS" =~ ^[0-9]+$ ]] || [ "$KILLS" -lt 1 ] || [ "$KILL_MAX_MS" -le "$KILL_MIN_MS" ]; then
    echo "kill test: KILLS must be a positive count and KILL_MAX_MS above KILL_MIN_MS" >&2
    exit 2
fi

DATA=$(mktemp -d /tmp/toyshop-kill-XXXXXX)
SAVE="$DATA/save"
LOG="$DATA/runs.log"
RANDOM=$SEED
sim_args=(--data-dir "$DATA" --seconds 100000000 --churn)
[ -n "$ASSETS" ] && sim_args+=(--assets "$ASSETS")

SAVE_ERRORS='^error: .*(\[Files\]|\[Serializer\]|\[Save Controller\]|Save controller|save|unreadable)'
pid=
fail() {
    echo "kill test FAILED after $kill kill(s): $*" >&2
    echo "  seed $SEED; data folder kept: $DATA (runs.log holds every run's output)" >&2
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    exit 1
}
trap 'fail "interrupted"' INT TERM

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The stamp of a save file: "lastExitTime money" (money -1 when the data has no currency); fails when the
# file does not decode. lastExitTime is the wall clock of the flush behind the write, printed at a fixed
# width, so stamps compare as text; -1172237503 is the key hash of "currency:0" (money).
save_stamp() {
    local json
    json=$("$SAVE_TOOL" dump "$1" 2>&1) || { echo "$json"; return 1; }
    printf '%s\n' "$json" | awk '
        /^  "lastExitTime": "/ { split($0, q, "\""); stamp = q[4] }
        /"hash": -1172237503,/ { coins = 1; next }
        coins && /"json": / { if (match($0, /amount\\":-?[0-9]+/)) money = substr($0, RSTART + 9, RLENGTH - 9); coins = 0 }
        END { if (stamp == "") { print "no lastExitTime in the dump"; exit 1 } print stamp, (money == "" ? -1 : money) }'
}
# Fails (with the reason) unless stamp $1 is at least as new as stamp $2: a later clock, no less money.
not_older() {
    local t1 m1 t2 m2
    read -r t1 m1 <<< "$1"
    read -r t2 m2 <<< "$2"
    [[ "$t1" < "$t2" ]] && { echo "written at $t1, before $t2"; return 1; }
    [ "$m1" -lt "$m2" ] && { echo "money $m1 below $m2"; return 1; }
    return 0
}

newest="0000 -1"   # stamp of the newest completed write seen so far
writes_seen=0      # distinct saves observed on disk while runs were alive
kill=0
start_ms=$(now_ms)
echo "kill test: $KILLS kills, seed $SEED, data $DATA"

for (( kill = 1; kill <= KILLS; kill++ )); do
    echo "--- run $kill" >> "$LOG"
    "$SIM" "${sim_args[@]}" >> "$LOG" 2>&1 &
    pid=$!
    life=$(( KILL_MIN_MS + RANDOM % (KILL_MAX_MS - KILL_MIN_MS) ))
    deadline=$(( $(now_ms) + life ))
    # While the run lives, every save on disk is a completed write: none may be half-written or older
    # than one seen before.
    while [ "$(now_ms)" -lt "$deadline" ]; do
        if [ -e "$SAVE" ]; then
            stamp=$(save_stamp "$SAVE") || fail "the save did not decode while the game ran: $stamp"
            why=$(not_older "$stamp" "$newest") || fail "the save went back while the game ran: $why"
            [ "$stamp" != "$newest" ] && writes_seen=$(( writes_seen + 1 ))
            newest=$stamp
        fi
        kill -0 "$pid" 2>/dev/null || break
    done
    kill -KILL "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    status=$?
    pid=
    [ "$status" -eq 137 ] || fail "the game ended by itself with status $status before its kill"

    if [ -e "$SAVE" ]; then
        stamp=$(save_stamp "$SAVE") || fail "the save does not decode after the kill: $stamp"
        why=$(not_older "$stamp" "$newest") || fail "the save after the kill is older than a completed write: $why"
        newest=$stamp
    elif [ "$writes_seen" -gt 0 ]; then
        fail "the save is gone after the kill"
    fi
    [ -e "$SAVE.unreadable" ] && fail "the game found its save unreadable (kept as $SAVE.unreadable)"
    # Errors of the save and file layers only; the soak judges the game's other lines.
    if grep -qE "$SAVE_ERRORS" "$LOG"; then fail "the game logged: $(grep -m1 -E "$SAVE_ERRORS" "$LOG")"; fi
done
kill=$KILLS

# A last run that ends normally must load the survivor, carry on from it and report no problem.
report="$DATA/report.json"
"$SIM" --data-dir "$DATA" --seconds 10 --churn --report "$report" ${ASSETS:+--assets "$ASSETS"} >> "$LOG" 2>&1 ||
    fail "the run after the last kill failed"
stamp=$(save_stamp "$SAVE") || fail "the final save does not decode: $stamp"
why=$(not_older "$stamp" "$newest") || fail "the final save is older than the last kill's: $why"
read -r _ money_before <<< "$newest"
read -r _ money_after <<< "$stamp"
if [ "$money_after" -ge 0 ]; then
    # Ten churned seconds on top of the survivor: proof the run resumed it rather than a new game.
    [ "$money_after" -ge $(( money_before + 9 )) ] ||
        fail "the run after the last kill did not carry on from the save (money $money_before, then $money_after)"
else
    echo "kill test: the data has no money currency, so only the save's clock shows its age"
fi
[ "$writes_seen" -gt 0 ] || fail "no save was ever written; the runs are too short to test anything"

temps=$(find "$DATA" -maxdepth 1 -name 'save.tmp-*' | wc -l)
elapsed=$(( ($(now_ms) - start_ms) / 1000 ))
echo "kill test passed: $KILLS of $KILLS kills; $writes_seen saves seen on disk; last stamp $stamp;" \
     "$temps temp file(s) left by killed writes; ${elapsed} s"
rm -rf "$DATA"
