#!/usr/bin/env bash
# The layers of src/, lowest first: a file may include files of its own layer and of the layers below.
# Lists every include that climbs to a higher layer and fails on one missing from the allow-list below,
# and on any include from src/platform of a file outside it. Run by `make test` (the "layers" test).
#
#   tools/check_layers.sh                 check the working tree
#   tools/check_layers.sh --count [REV]   print the number of upward includes (allow-listed ones too) of
#                                         the working tree or of a git revision, e.g. --count c379149
set -uo pipefail
cd "$(dirname "$0")/.."

# Folder → layer, lowest first. Folders on one line form one layer and may include each other.
LAYERS=(
    "platform"                           # engine substitute and outside services
    "core"                               # start-up framework, save store, pools, tweens, data files
    "analytics"
    "ads"                                # the ad facade
    "economy"                            # currencies, purchase pads, money piles, upgrades
    "tables level shop customers staff"  # stations, zones, customers and workers
    "player"                             # the player character, its stick and the camera rig
    "ui"                                 # pages, HUD, floating texts
    "tutorial"                           # the tutorial script, which directs everything below it
    "content"                            # templates, scene builders, the one wiring function
    "bot sim"                            # the autopilot and the headless runs
    "desktop web render sound app"       # the front ends, their drawing and sound, and the programs
)

# Files that sit in a lower layer than their folder, as "file folder-of-the-layer".
LEAVES=(
    # The tutorial's stage names and the current stage: the stations read them, and as the header
    # includes nothing of the game it cannot close a cycle.
    "tutorial/tutorial_stage.h core"
)

# Accepted upward includes, as "including-file included-file", each with its reason.
ALLOWED=(
)

count_only=0 rev=""
if [ "${1:-}" = "--count" ]; then
    count_only=1
    rev="${2:-}"
fi

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
if [ -n "$rev" ]; then
    includes=$(git grep -E "$pattern" "$rev" -- 'src/*.h' 'src/*.cpp' | sed "s/^$rev://")
else
    includes=$(grep -r -E "$pattern" --include='*.h' --include='*.cpp' src)
fi

awk -v count_only="$count_only" -v layers="$(printf '%s\n' "${LAYERS[@]}")" \
    -v leaves="$(printf '%s\n' "${LEAVES[@]}")" -v allowed="$(printf '%s\n' "${ALLOWED[@]}")" '
BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; i++) {
        sub(/[[:space:]]*#.*/, "", rows[i])
        m = split(rows[i], folders, " ")
        for (j = 1; j <= m; j++) layer[folders[j]] = i
    }
    n = split(leaves, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) leaf[f[1]] = layer[f[2]]
    n = split(allowed, rows, "\n")
    for (i = 1; i <= n; i++) if (rows[i] != "") ok[rows[i]] = 1
}
function folder_of(path,   folder) {
    folder = path; sub(/\/.*/, "", folder)
    # The front end lived in src/platform/desktop before it moved up to src/desktop.
    if (path ~ /^platform\/desktop\//) folder = "desktop"
    return folder
}
function layer_of(path,   folder) {
    if (path in leaf) return leaf[path]
    folder = folder_of(path)
    return (folder in layer) ? layer[folder] : 0
}
{
    file = $0; sub(/:.*/, "", file); sub(/^src\//, "", file)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    if (file ~ /^platform\// && file !~ /^platform\/desktop\// && target !~ /^platform\//) {
        bad[++nbad] = "src/" file " includes " target ": platform includes nothing outside platform/"
        next
    }
    from = layer_of(file); to = layer_of(target)
    if (!from || !to || to <= from) next
    up++
    if (!((file " " target) in ok))
        bad[++nbad] = "src/" file " includes " target ": " folder_of(file) " sits below " folder_of(target)
}
END {
    if (count_only) { print up + 0; exit 0 }
    for (i = 1; i <= nbad; i++) print bad[i] | "sort"
    close("sort")
    if (nbad) {
        print nbad " include(s) break the layers (tools/check_layers.sh names the layers and the allow-list)"
        exit 1
    }
    print "the layers hold: " up + 0 " upward include(s), each allow-listed in tools/check_layers.sh"
}' <<<"$includes"
