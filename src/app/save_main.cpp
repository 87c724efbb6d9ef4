// toyshop-save: prints a save file as JSON and builds one from that JSON, for inspecting and repairing
// saves by hand.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "content/game_session.h"
#include "core/save/global_save.h"
#include "core/save/record_json.h"
#include "core/save/save_controller.h"
#include "core/save/serializer.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace {

using Velmora::GlobalSave;
using Velmora::RecordJson;

// Problems go to standard error, so standard output carries nothing but the JSON of a dump. The
// fixed result of 1 lets callers end with a plain return of this call.
int Fail(const std::string& file, const std::string& problem) {
    std::fprintf(stderr, "toyshop-save: %s: %s\n", file.c_str(), problem.c_str());
    return 1;
}

// Reading, decoding and printing run in that order, and the JSON is printed only after the whole
// save has decoded. A failed dump therefore leaves standard output empty.
int Dump(const std::string& file) {
    std::string reason;
    const auto bytes = Velmora::Serializer::ReadLimited(file, reason);
    if (!bytes) return Fail(file, reason);
    GlobalSave save;
    if (!Velmora::SaveFileFormat::Decode(*bytes, save, reason))
        return Fail(file, "unreadable save: " + reason);
    // The replace handler puts U+FFFD where a saved string holds invalid UTF-8. The default
    // handler would throw there, and a save with one damaged name could not be printed at all.
    const std::string text =
        RecordJson::ToJson(save).dump(2, ' ', false, RecordJson::Json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
    return 0;
}

// Every check comes before the write at the end, so JSON that is refused leaves the existing save
// file as it was.
int Pack(const std::string& jsonFile, const std::string& file) {
    std::string reason;
    const auto text = Velmora::Serializer::ReadLimited(jsonFile, reason);
    if (!text) return Fail(jsonFile, reason);
    const std::optional<RecordJson::Json> parsed = platform::JsonText::Parse<RecordJson::Json>(*text, reason);
    if (!parsed) return Fail(jsonFile, reason);
    const RecordJson::Json& json = *parsed;
    // Text can be valid JSON and still be no save: a file holding [] parses, and is refused here
    // as "expected an object, found array".
    if (!json.is_object())
        return Fail(jsonFile, std::string("expected an object, found ") + json.type_name());
    GlobalSave save;
    Velmora::RecordReadReport report;
    report.strict = true;  // a hand-written save must say exactly what it means
    RecordJson::FromJson(json, save, report);
    // Just the first problem is named, so a file with several mistakes takes several runs to put
    // right.
    if (!report.Ok()) return Fail(jsonFile, report.problems.front());
    // The json member of an entry is a string holding a JSON document of its own, which the parse
    // of the outer file sees as plain text. It is parsed here a second time, and the result names
    // the first bad entry, for example "saveObjects[2].json: not a JSON object", or is empty when
    // all pass.
    const auto checkTexts = [&](const std::vector<Velmora::SavedDataContainer>& entries, const char* field) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // An entry with an empty text is accepted without parsing, because an empty text is
            // not valid JSON and would be refused below.
            if (entries[i].json.empty()) continue;
            std::string error;
            const auto record = platform::JsonText::Parse<RecordJson::Json>(entries[i].json, error);
            if (!record || !record->is_object())
                return std::string(field) + "[" + std::to_string(i) + "].json: not a JSON object";
        }
        return std::string();
    };
    for (const auto& [entries, field] :
         {std::pair{&save.saveObjects, "saveObjects"}, std::pair{&save.saveObjectsList, "saveObjectsList"}}) {
        if (const std::string problem = checkTexts(*entries, field); !problem.empty())
            return Fail(jsonFile, problem);
    }
    // WriteAtomic logs the path and the cause itself when it fails.
    if (!Velmora::Serializer::SerializeToPath(save, file, Velmora::SerializeType::Binary)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Inspect and build Toy Shop save files."};
    // Exactly one subcommand must be given, which is why the end of main can take "not dump" to
    // mean pack.
    app.require_subcommand(1);
    std::string dataDir;
    std::string assetsDir;
    app.add_option("--data-dir", dataDir, "Data folder whose save `dump` reads when no FILE is given");
    app.add_option("--assets", assetsDir, "Tuning and level data folder (checked like the game does)");

    std::string dumpFile;
    CLI::App* dump = app.add_subcommand("dump", "Print a save as one JSON object");
    dump->add_option("FILE", dumpFile, "Save file (default: the save in the data folder)");

    std::string packJson;
    std::string packFile;
    CLI::App* pack = app.add_subcommand("pack", "Write a save from the JSON form `dump` prints");
    pack->add_option("JSON", packJson, "JSON file in the form dump prints")->required();
    pack->add_option("FILE", packFile, "Save file to write (replaced as a whole)")->required();

    CLI11_PARSE(app, argc, argv);
    platform::Log::SetEchoLevel(platform::LogLevel::Warning);
    // Like every program of the game, it refuses data the game would refuse, before touching any save.
    if (const std::string problem =
            GameSession::CheckData(assetsDir.empty() ? TOYSHOP_DEFAULT_ASSETS : assetsDir);
        !problem.empty()) {
        std::fprintf(stderr, "toyshop-save: %s\n", problem.c_str());
        return 2;
    }

    if (dump->parsed()) {
        if (dumpFile.empty()) {
            // The data folder has to be set before the save path is asked for. An explicit FILE
            // skips both steps, and --data-dir then has no effect.
            platform::Files::SetDataDir(dataDir);
            dumpFile = Velmora::SaveController::SavePath();
        }
        return Dump(dumpFile);
    }
    return Pack(packJson, packFile);
}
