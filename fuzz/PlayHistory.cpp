#include "model/ModelTypes.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "playhistory/PlayHistoryLoader.h"
#include "playhistory/PlayHistoryTypes.h"
#include "playhistory/replay/PlayHistoryReplayer.h"

#include <cstdint>
#include <iostream>

// Any text is either read as a play history, of either kind, or refused with an exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Zemra::Zarar;
    static const bool registered = [] {
        // What the log says of refused input would only slow the search.
        std::cout.rdbuf(nullptr);
        Model::RegisterModelTypes();
        Core::PlayHistory::RegisterPlayHistoryTypes();
        return true;
    }();
    (void)registered;
    try {
        const auto history =
            Core::PlayHistory::PlayHistoryLoader::Read(std::string_view(reinterpret_cast<const char*>(data), size));
        // An older history is played as one list, from the start or after any of its steps.
        if (const auto legacy = Cast<Model::PlayHistoryModel>(history)) {
            for (const char* lastStep : {"", "c1", "t1"}) {
                Core::PlayHistory::PlayHistoryReplayer::Flatten(*legacy, lastStep);
            }
        }
    } catch (const Exception&) { // NOLINT(bugprone-empty-catch): a refusal is a right answer
    }
    FreeUnreferencedObjects();
    return 0;
}
