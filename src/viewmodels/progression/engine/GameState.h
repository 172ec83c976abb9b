#pragma once

#include "save/ISaveController.h"

namespace Zemra::Zarar::Interfaces {

/// The one way in which a save is serialized and handed to the save controller.
class IGameState {
public:
    /// Hears true before the serialization and false after it.
    using SavingStatusHandler = Delegate<void(bool isSaving)>;

    virtual ~IGameState() = default;

    /// Serializes before it returns. The task holds no entry when the controller refuses the save.
    virtual ISaveController::SaveTask Save(Ref<ViewModels::SavingInfo> savingInfo,
                                           SavingStatusHandler onSavingStatusUpdated = {}) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::ViewModels {

class GameState : public Object, public Interfaces::IGameState {
    PLAIN_OBJECT(GameState, Object)

public:
    void Init(Ptr<Interfaces::ISaveController> saveController);

    Interfaces::ISaveController::SaveTask Save(Ref<SavingInfo> savingInfo,
                                               SavingStatusHandler onSavingStatusUpdated = {}) override;

private:
    Ref<Interfaces::ISaveController> _saveController;
};

} // namespace Zemra::Zarar::ViewModels
