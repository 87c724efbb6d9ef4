// Save budget: flushing every record to text and encoding the file happen on the main thread at most
// every 4 s and must stay under 0.5 ms; the write itself runs on the writer thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "budget.h"
#include "core/save/global_save.h"
#include "core/save/record_fields.h"
#include "core/save/save_file_format.h"
#include "core/save/save_object.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// Shaped like the game's biggest records: a level of three zones, each with its tables.
struct TableRecord {
    // Tables and zones are plain nested data reached through their parent's vectors; LevelRecord
    // and SmallRecord derive from ISaveObject because FullSave asks the save for those two by id.
    int id = 0;
    bool isUnlocked = true;
    bool isOpened = true;
    int placedCurrencyAmount = 1250;
    int upgradeLevel = 2;
    std::vector<int> items{1, 2, 3, 4};
    TOYSHOP_RECORD_FIELDS(id, isUnlocked, isOpened, placedCurrencyAmount, upgradeLevel, items)
};
struct ZoneRecord {
    int id = 0;
    bool isOpened = true;
    int placedMoney = 0;
    // Starts empty, unlike the other fields, so a zone has its full size only after FullSave fills
    // it.
    std::vector<TableRecord> tables;
    std::vector<int> workerLevels{1, 2, 3};
    TOYSHOP_RECORD_FIELDS(id, isOpened, placedMoney, tables, workerLevels)
};
struct LevelRecord : Velmora::ISaveObject {
    int CurrentLevelID = 0;
    std::vector<ZoneRecord> ZoneSaves;
    int SavedTutorialStage = 100;
    bool isHoverBoardPermaUnlocked = false;
    int selectedChar = 1;
    TOYSHOP_RECORD_FIELDS(CurrentLevelID, ZoneSaves, SavedTutorialStage, isHoverBoardPermaUnlocked,
                          selectedChar)
};
struct SmallRecord : Velmora::ISaveObject {
    int amount = 123456;
    TOYSHOP_RECORD_FIELDS(amount)
};

// Builds one large record under id 1 and forty one-integer records under ids 100 to 139, so no id
// is used twice. The level holds 3 zones of 25 tables, which makes 75 tables and 300 item numbers
// in all. Changing these counts changes the work that the 0.5 ms budget is measured against.
Velmora::GlobalSave FullSave() {
    Velmora::GlobalSave save;
    save.Init(0.0f);
    LevelRecord* level = save.GetSaveObject<LevelRecord>(1);
    for (int z = 0; z < 3; ++z) {
        ZoneRecord zone;
        zone.id = z;
        // Positional initialisation: the values follow the declaration order of TableRecord, so
        // reordering its fields would silently shift them.
        for (int t = 0; t < 25; ++t) zone.tables.push_back(TableRecord{t, true, true, 1250, 2, {1, 2, 3, 4}});
        level->ZoneSaves.push_back(zone);
    }
    // Currencies, upgrades, characters, tutorial and machine records.
    for (int i = 0; i < 40; ++i) save.GetSaveObject<SmallRecord>(100 + i);
    return save;
}

void BM_FlushAndEncodeFullSave(benchmark::State& state) {
    platform::Log::SetEcho(false);
    Velmora::GlobalSave save = FullSave();
    std::size_t bytes = 0;
    // The clock starts after the save is built, so the set-up stays out of the figure.
    const double start = bench_budget::ThreadCpuSeconds();
    for (auto _ : state) {
        // Flushing comes first in each iteration because Encode works on the save afterwards, and
        // the budget covers the two steps together.
        save.Flush();
        std::string file = Velmora::SaveFileFormat::Encode(save);
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    // Average CPU milliseconds per iteration: 0.2 s over 1000 iterations gives 0.2 ms, which is
    // within the 0.5 ms limit.
    const double ms =
        (bench_budget::ThreadCpuSeconds() - start) * 1e3 / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    bench_budget::Report(state, bench_budget::Clause(ms, bench_budget::Bound::AtMost, 0.5, "ms"),
                         "main thread");
}
BENCHMARK(BM_FlushAndEncodeFullSave)->Unit(benchmark::kMillisecond);

void BM_BackgroundWrite(benchmark::State& state) {
    platform::Log::SetEcho(false);
    Velmora::GlobalSave save = FullSave();
    save.Flush();
    // Encoded once before the loop, so the timed part is the write alone.
    const std::string file = Velmora::SaveFileFormat::Encode(save);
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char pattern[] = "/tmp/toyshop-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern) ? pattern : "/tmp";
    const std::string path = dir + "/save";
    for (auto _ : state) benchmark::DoNotOptimize(platform::Files::WriteAtomic(path, file));
    // The file has to go first, since rmdir removes only empty directories.
    platform::Files::Remove(path);
    ::rmdir(dir.c_str());
    state.SetLabel("writer thread (temp file, fsync, rename); no main-thread budget");
}
BENCHMARK(BM_BackgroundWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
