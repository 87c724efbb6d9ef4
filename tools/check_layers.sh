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
    # The tutorial's stage names and the current stage (TutorialProgress): the stations read them, and as
    # the header includes nothing of the game it cannot close a cycle.
    "tutorial/tutorial_stage.h core"
)

# The upward includes still accepted, as "including-file included-file", grouped by their reason. The
# list only shrinks: an entry that no longer occurs fails the check too, so delete it when its include goes.
ALLOWED=(
    # The stations, customers and pages call the tutorial's handlers directly; they go once the
    # tutorial subscribes to events the stations raise.
    "customers/customer_activity_behaviour.cpp tutorial/tutorial_controller.h"
    "customers/visitor_behaviour.cpp tutorial/tutorial_controller.h"
    "customers/visitor_spawner.cpp tutorial/tutorial_controller.h"
    "economy/money_stack_behaviour.cpp tutorial/tutorial_controller.h"
    "level/zone.cpp tutorial/tutorial_controller.h"
    "player/player_behavior.cpp tutorial/tutorial_controller.h"
    "shop/dispenser_building.cpp tutorial/tutorial_controller.h"
    "shop/station_upgrade_pad.cpp tutorial/tutorial_controller.h"
    "shop/store_stall_behaviour.cpp tutorial/tutorial_controller.h"
    "shop/takeaway_counter_behaviour.cpp tutorial/tutorial_controller.h"
    "staff/cashier_worker_behaviour.cpp tutorial/tutorial_controller.h"
    "tables/table_behaviour.cpp tutorial/tutorial_controller.h"
    "ui/collect_all_offers.cpp tutorial/tutorial_controller.h"
    "ui/player_progress_controller.cpp tutorial/tutorial_controller.h"
    "ui/power_up_offers.cpp tutorial/tutorial_controller.h"
    "ui/ui_secretary_window.cpp tutorial/tutorial_controller.h"
    # Stations and pads reach the player's behaviour; they go once they use the player's role
    # interfaces (ShopPlayer, LevelPlayer).
    "ads/get_coins_on_reward.cpp player/player_behavior.h"
    "ads/table_zone_ad_button_behaviour.cpp player/player_behavior.h"
    "economy/money_burst.cpp player/player_behavior.h"
    "economy/money_stack_behaviour.cpp player/player_behavior.h"
    "level/door_behaviour.cpp player/player_behavior.h"
    "level/level_controller.cpp player/player_behavior.h"
    "level/physics_door_behaviour.cpp player/player_behavior.h"
    "level/player_level_link.cpp player/player_behavior.h"
    "level/zone_detect.cpp player/player_behavior.h"
    "shop/repair_popup_behaviour.cpp player/player_behavior.h"
    # The camera rig, the stick and the carried items, reached from the stations.
    "customers/visitor_behaviour.cpp player/camera_controller.h"
    "customers/visitor_spawner.cpp player/camera_controller.h"
    "level/level_controller.cpp player/camera_controller.h"
    "level/zone_open_animation.cpp player/camera_controller.h"
    "level/zone_open_animation.cpp player/floating_joystick.h"
    "shop/dispenser_building.cpp player/max_text.h"
    "shop/item_indicator_behaviour.cpp player/camera_controller.h"
    "shop/repair_popup_behaviour.cpp player/joystick.h"
    "staff/nurse_behaviour.cpp player/item_storage_case.h"
    "tables/table_behaviour.cpp player/camera_controller.h"
    # The HUD, the pages and the floating texts, called by gameplay; they go once the HUD listens to
    # events (the wallet's amount first).
    "ads/collect_all_zone_money_rewarded_ad.cpp ui/collect_all_offers.h"
    "ads/get_coins_on_reward.h ui/modal_queue.h"
    "ads/table_zone_ad_button_behaviour.cpp ui/ui_controller.h"
    "customers/claim_vip_behaviour.cpp ui/floating_text_controller.h"
    "customers/claim_vip_behaviour.cpp ui/ui_controller.h"
    "customers/lobby_machine.cpp ui/ui_controller.h"
    "customers/lobby_machine.cpp ui/ui_game.h"
    "customers/vip_target_indicator.cpp ui/ui_controller.h"
    "economy/currencies_controller.cpp ui/currencies_ui_controller.h"
    "economy/currencies_controller.cpp ui/ui_controller.h"
    "economy/currencies_controller.cpp ui/ui_game.h"
    "economy/money_stack_behaviour.cpp ui/floating_text_controller.h"
    "economy/purchase_area_ad_trigger.cpp ui/ui_game.h"
    "level/zone_open_animation.cpp ui/ui_controller.h"
    "level/zone_open_animation.cpp ui/ui_game.h"
    "player/character_selection_behaviour.cpp ui/ui_controller.h"
    "player/character_selection_behaviour.cpp ui/ui_game.h"
    "player/character_selection_controller.cpp ui/ui_controller.h"
    "player/character_selection_controller.cpp ui/ui_game.h"
    "player/joystick.cpp ui/ui_controller.h"
    "player/max_text.cpp ui/floating_text_controller.h"
    "player/max_text.cpp ui/floating_text_style.h"
    "player/player_behavior.cpp ui/ui_controller.h"
    "player/player_behavior.cpp ui/ui_game.h"
    "player/skip_it_area_behaviour.cpp ui/power_up_offers.h"
    "player/speed_powerup_area_behaviour.cpp ui/power_up_offers.h"
    "shop/dispenser_building.cpp ui/floating_text_base_behaviour.h"
    "shop/dispenser_building.cpp ui/floating_text_controller.h"
    "shop/repair_popup_behaviour.cpp ui/ui_controller.h"
    "staff/secretary_behaviour.cpp ui/office_panel.h"
    "staff/secretary_behaviour.cpp ui/ui_controller.h"
    "staff/secretary_behaviour.cpp ui/ui_game.h"
    "staff/secretary_interaction_zone.cpp ui/office_panel.h"
    "staff/secretary_interaction_zone.cpp ui/ui_game.h"
    # Rewarded ads that pay into the wallet or open a pad.
    "ads/collect_all_zone_money_rewarded_ad.cpp economy/currencies_controller.h"
    "ads/get_coins_on_reward.cpp economy/currencies_controller.h"
    "ads/get_coins_on_reward.cpp economy/money_burst.h"
    "ads/table_zone_ad_button_behaviour.cpp economy/currencies_controller.h"
    "ads/table_zone_ad_button_behaviour.cpp economy/i_purchase_object.h"
    # Upgrades that read the zone they belong to.
    "economy/custom_upgrade.cpp level/zone.h"
    "economy/upgrade_btn_script.cpp level/zone.h"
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
    if ((file " " target) in ok) used[file " " target] = 1
    else bad[++nbad] = "src/" file " includes " target ": " folder_of(file) " sits below " folder_of(target)
}
END {
    if (count_only) { print up + 0; exit 0 }
    for (pair in ok) if (!(pair in used)) {
        split(pair, f, " ")
        bad[++nbad] = "src/" f[1] " no longer includes " f[2] ": delete it from the allow-list"
    }
    for (i = 1; i <= nbad; i++) print bad[i] | "sort"
    close("sort")
    if (nbad) {
        print nbad " problem(s) with the layers (tools/check_layers.sh names the layers and the allow-list)"
        exit 1
    }
    print "the layers hold: " up + 0 " upward include(s), each allow-listed in tools/check_layers.sh"
}' <<<"$includes"
