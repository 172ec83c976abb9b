/*
 * Serializes a save and hands it to the save controller, telling an optional handler when the
 * serialization starts and ends. Init must supply the controller before Save is called.
 */
#include "viewmodels/progression/engine/GameState.h"

#include "viewmodels/progression/engine/SavingInfo.h"

namespace Zemra::Zarar::ViewModels {

namespace {

void SerializeAndReport(SavingInfo& savingInfo, const Interfaces::IGameState::SavingStatusHandler& onStatus) {
    const auto report = [&](bool isSaving) {
        if (onStatus) {
            onStatus(isSaving);
        }
    };
    report(true);
    try {
        savingInfo.Serialize();
    } catch (...) {
        // A failure ends the report too, so the handler is not left at true.
        report(false);
        throw;
    }
    report(false);
}

} // namespace

void GameState::Init(Ptr<Interfaces::ISaveController> saveController) {
    _saveController = Require(saveController, "saveController");
}

Interfaces::ISaveController::SaveTask GameState::Save(Ref<SavingInfo> savingInfo,
                                                      SavingStatusHandler onSavingStatusUpdated) {
    SerializeAndReport(*savingInfo, onSavingStatusUpdated);
    // Asked after the serialization, so a refused save is spent as well: a second Save of it would
    // throw.
    if (!_saveController->CanSave(*savingInfo)) {
        co_return std::nullopt;
    }
    co_return co_await _saveController->Save(*savingInfo);
}

} // namespace Zemra::Zarar::ViewModels
