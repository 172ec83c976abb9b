/*
 * Pins some settings to constants whatever the model says, while the others still read from it as
 * in SetupBase: setting CameraMode or ReplaySpeed on the model changes nothing here, setting
 * Language does.
 */
#pragma once

#include "settings/SetupBase.h"

namespace Zemra::Zarar::Settings {

/// Settings that load nothing, for tools and tests: set what matters on `GetModel()`.
class SetupMock : public SetupBase {
    PLAIN_OBJECT(SetupMock, SetupBase)

public:
    // Without this call GetNextEventIndex returns -1, the mark for not set, as the override below
    // does not check for it.
    void Init() { _nextEventIndex = 0; }

    std::optional<ReleaseInformation> GetReleaseInformation() const override { return std::nullopt; }
    Model::Enums::CameraModes GetCameraMode() const override { return Model::Enums::CameraModes::Standard; }
    Model::Enums::NavigationModes GetNavigationMode() const override { return Model::Enums::NavigationModes::Classic; }
    bool IsDebugMode() const override { return false; }
    bool IsBuilderMode() const override { return false; }
    void SetIsBuilderMode(bool /*value*/) override {}
    float GetReplaySpeed() const override { return 1; }
    std::optional<std::string> GetPlayHistoryCreator() const override { return "creator@example.com"; }
    // Gives the same number at each call, with no step, until SetNextEventIndex replaces it, which
    // may happen repeatedly.
    int GetNextEventIndex() override { return _nextEventIndex; }
    void SetNextEventIndex(int value) override { _nextEventIndex = value; }

    std::string Username;
    std::string SimulationsPath;
};

} // namespace Zemra::Zarar::Settings
