/*
 * Gathers the engine model and its inline quiz blocks into two saving infos, then either stores
 * them through the game state or only turns them into text. CreateSavingInfos is the shared first
 * step and settles file names and targets. SaveEngineAndQuizBlocks then awaits one store after the
 * other, while SaveEngineAndQuizBlocksToString serializes on the spot. Both read the texts from
 * the infos last, once serializing is done.
 */
#include "save/SaveHelper.h"

#include "content/documents/SimulationFilesHelper.h"
#include "engine/IEngine.h"
#include "foundation/files/PathHelper.h"
#include "kit/io/Path.h"
#include "model/EngineModel.h"
#include "model/progression/QuizModels.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/engine/GameState.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::Helpers::SaveHelper {

namespace {

// Without references the collection is empty rather than null, so CreateSavingInfos can
// dereference it unchecked.
Ref<Model::QuizBlockCollectionModel> CollectInlineQuizBlocks(Interfaces::IEngine& engine) {
    const Ref<Model::QuizBlockCollectionModel> collection = Make<Model::QuizBlockCollectionModel>();
    if (const auto references = engine.GetQuizBlockReferences()) {
        for (const Ptr<ViewModels::QuizBlockReference>& reference : references->ToVector()) {
            const Ptr<ViewModels::QuizBlock> block = reference->GetQuizBlock();
            // Of three references, one inline, one with an external path and one without a block,
            // only the first adds its model.
            if (block && reference->GetExternalQuizBlockPath().empty()) {
                collection->List->Add(block->GetModel<Model::QuizBlockModel>());
            }
        }
    }
    return collection;
}

void Tell(const SavingStatusHandler& handler, bool isSaving) {
    if (handler) {
        handler(isSaving);
    }
}

} // namespace

std::pair<Ref<ViewModels::ModelSavingInfo>, Ref<ViewModels::ModelSavingInfo>> CreateSavingInfos(
    Interfaces::IEngine& engine, const std::string& customLocation, PreSaveConverter preSaveConverter) {
    const std::string folder = engine.GetPathHelper()->GetSimulationPath("");
    const Ref<ViewModels::ModelSavingInfo> engineInfo = Make<ViewModels::ModelSavingInfo>(folder, *engine.GetModel());
    const Ref<ViewModels::ModelSavingInfo> quizInfo =
        Make<ViewModels::ModelSavingInfo>(folder, *CollectInlineQuizBlocks(engine));
    const std::string engineXml = engine.GetSetup()->GetEngineXML();
    // A lab id of `Lab1` gives `QuizBlocks_Lab1.xml`, which keeps the quiz documents of labs with
    // different ids apart in one folder.
    const std::string quizBlockFile = "QuizBlocks_" + SimulationFilesHelper::GetLabId(engineXml) + ".xml";
    engineInfo->FileName = engineXml;
    quizInfo->FileName = quizBlockFile;
    if (customLocation.empty()) {
        // ServerSaveController checks this value in CanSave and sends the upload to it. With a
        // custom location it is left as the info was created.
        engineInfo->ServerApi = Model::Enums::Api::SaveEngine;
        engineInfo->PreSaveConverter = std::move(preSaveConverter);
        quizInfo->ServerApi = Model::Enums::Api::SaveQuizBlock;
    } else {
        engineInfo->SetFilePath(customLocation);
        std::string quizFolder = Kit::Path::Combine(customLocation, "QuizBlocks");
        // A location of `C:\Labs` becomes `C:/Labs/QuizBlocks`, whichever separator Combine
        // inserts. Only the quiz folder is changed; the engine info gets the location as given.
        std::ranges::replace(quizFolder, '\\', '/');
        quizInfo->SetFilePath(quizFolder);
    }
    return {engineInfo, quizInfo};
}

// Takes its arguments by value because it is suspended at each await. The `Ref` keeps the engine
// alive meanwhile, and with it the game state used below.
Task<SavedEngineAndQuizBlocks> SaveEngineAndQuizBlocks(Ref<Interfaces::IEngine> engine, std::string customLocation,
                                                       PreSaveConverter preSaveConverter,
                                                       SavingStatusHandler onSavingStatusUpdated) {
    const auto [engineInfo, quizInfo] = CreateSavingInfos(*engine, customLocation, std::move(preSaveConverter));
    Interfaces::IGameState& gameState = *engine->GetGameState();
    SavedEngineAndQuizBlocks saved;
    // A save that fails throws out of the await, so when the engine document fails the quiz
    // document is not tried.
    for (const Ref<ViewModels::ModelSavingInfo>& info : {engineInfo, quizInfo}) {
        // A declined document is no failure, but the caller must not take it for a stored one.
        if (!co_await gameState.Save(info, onSavingStatusUpdated)) {
            saved.Unwritten.push_back(info->FileName);
        }
    }
    // Nothing here calls Serialize, so the texts depend on the game state's Save having done so
    // and must not be read before the awaits.
    saved.Texts = {engineInfo->GetModelSerialized(), quizInfo->GetModelSerialized()};
    co_return saved;
}

EngineAndQuizBlocks SaveEngineAndQuizBlocksToString(Interfaces::IEngine& engine, const std::string& customLocation,
                                                    const PreSaveConverter& preSaveConverter,
                                                    const SavingStatusHandler& onSavingStatusUpdated) {
    const auto [engineInfo, quizInfo] = CreateSavingInfos(engine, customLocation, preSaveConverter);
    Tell(onSavingStatusUpdated, true);
    // Set up only after the handler has heard true, and before the first step that can throw. The
    // returned texts are built before the guard runs, so the handler hears false after they have
    // been read.
    const Finally done{[&] { Tell(onSavingStatusUpdated, false); }};
    engineInfo->Serialize();
    quizInfo->Serialize();
    return {engineInfo->GetModelSerialized(), quizInfo->GetModelSerialized()};
}

} // namespace Zemra::Zarar::Helpers::SaveHelper
