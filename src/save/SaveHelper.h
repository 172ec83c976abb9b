#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Kit.h"
#include "kit/async/Task.h"

namespace Zemra::Zarar::Interfaces {
class IEngine;
}

namespace Zemra::Zarar::ViewModels {
class ModelSavingInfo;
}

/// Writes the simulation's authored documents back: the engine document and the quiz blocks that it holds
/// itself. The authoring tool saves through it.
namespace Zemra::Zarar::Helpers::SaveHelper {

/// The engine document and the quiz-block document.
using EngineAndQuizBlocks = std::pair<std::string, std::string>;
using PreSaveConverter = std::function<std::string(std::string)>;
/// Hears true before serializing and false after.
using SavingStatusHandler = Delegate<void(bool isSaving)>;

/// Both texts, and the names of the documents that the save controller declined to write.
struct SavedEngineAndQuizBlocks {
    EngineAndQuizBlocks Texts;
    std::vector<std::string> Unwritten;
};

/// The quiz-block document holds the blocks of the engine's references in their order, except those that come
/// from files of their own. Without a custom location both go to the simulation's folder and its save APIs;
/// with one, there and under its "QuizBlocks" folder, without the converter.
std::pair<Ref<ViewModels::ModelSavingInfo>, Ref<ViewModels::ModelSavingInfo>> CreateSavingInfos(
    Interfaces::IEngine& engine, const std::string& customLocation, PreSaveConverter preSaveConverter);

/// Stores both through the engine's game state, the engine document first, each awaited before the next. A
/// document that the save controller declines stays unwritten and is named in the result; the other is still
/// stored. A failed write fails the task.
Task<SavedEngineAndQuizBlocks> SaveEngineAndQuizBlocks(Ref<Interfaces::IEngine> engine, std::string customLocation,
                                                       PreSaveConverter preSaveConverter,
                                                       SavingStatusHandler onSavingStatusUpdated);

/// Both texts, stored nowhere. The handler is told false also when serializing fails.
EngineAndQuizBlocks SaveEngineAndQuizBlocksToString(Interfaces::IEngine& engine, const std::string& customLocation,
                                                    const PreSaveConverter& preSaveConverter,
                                                    const SavingStatusHandler& onSavingStatusUpdated);

} // namespace Zemra::Zarar::Helpers::SaveHelper
