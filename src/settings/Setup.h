#pragma once

#include "settings/SetupBase.h"

namespace Kelvo {
class Component;
}

namespace Zemra::Zarar::Interfaces {
class ILoadController;
}

namespace Zemra::Zarar::Settings {

/// The one settings object of the process. It loads the settings document, adds the overrides of the page's URL
/// and what the launcher saved, and keeps the server interface.
class Setup : public SetupBase {
    OBJECT(Setup, SetupBase)

public:
    static constexpr float MinSpeed = 0.5f;
    static constexpr float MaxSpeed = 5;

    template <class T>
    using TryParseMethod = std::optional<T> (*)(std::string_view text);

    static Setup& Default();

    /// A query parameter of the hosting page's URL; empty when it is absent.
    static std::string GetParameterByName(std::string_view name);
    template <class T>
    static std::optional<T> TryGetParameterByName(TryParseMethod<T> parse, std::string_view name) {
        const std::string text = GetParameterByName(name);
        return text.empty() ? std::nullopt : parse(text);
    }
    static std::optional<std::string> ParseString(std::string_view value) { return std::string(value); }
    static std::string GetModuleParameter(std::string_view /*name*/) { return {}; }

    /// Start it on `monoObject` and wait for `IsLoaded`; a failure ends on the fatal-error screen instead. The
    /// document lies at `prefix`, in the folder of the simulation's code. Without a queue the registered one serves.
    Routine LoadSettings(Weak<Kelvo::Component> monoObject, std::string engineXmlName,
                         Ref<Interfaces::ILoadController> loadController, std::string prefix);
    /// Makes the server interface, or rebinds the one there is.
    IServer& LoadServer(Ptr<Kelvo::Component> monoObject, Ptr<ServerModel> serverModel);
    void CheckUrlParameters();
    /// The next `LoadSettings` reads the document anew.
    void Destroy();
    void RefreshHandedness() { SetHandedness(Model::Enums::HandednessEnum::Right); }

    bool IsLoaded() const { return _isLoaded; }
    /// Why this run of a downloaded simulation plays offline, for the learner; nothing when it is as downloaded.
    const std::optional<std::string>& GetOfflineNotice() const { return _offlineNotice; }
    /// The version of the content on the device, as the launcher's last complete download of the simulation brought
    /// it; empty for a simulation that the launcher did not download.
    const std::string& GetContentVersion() const { return _contentVersion; }
    /// Ends with "/".
    std::string GetURLPrefix() const;
    std::string GetToken() const;
    int GetLabId() const;

    /// The text of a settings document, which takes the place of the download.
    std::string GetOverriddenSettings() const;
    void SetOverriddenSettings(std::string text) { _overriddenSettings = std::move(text); }
    /// The simulation's bootstrap offers its own override here.
    void SetOverrideSource(Delegate<std::string()> source) { _overrideSource = std::move(source); }

    bool IsAccessibilityMode() const override;
    void SetIsAccessibilityMode(bool value) override;
    bool IsPlayHistoryReplayMode() const override;
    float GetReplaySpeed() const override;

    bool UseLogin = false;
    bool ApplyProgress = false;
    bool RecordErrors = false;
    std::string AssetServerPath;

    /// Once the document is read and before it is applied, so a handler may still change it.
    Event<SetupModel&> OnLoadSettings;

private:
    void OverwriteAssetUrlPrefixFromPortixSetupModel(const SetupModel& savedModel);
    void Apply(Ptr<Kelvo::Component> monoObject);

    std::string _overriddenSettings;
    Delegate<std::string()> _overrideSource;
    std::optional<float> _replaySpeed;
    std::optional<std::string> _offlineNotice;
    std::string _contentVersion;
    bool _isLoaded = false;
    bool _isReplayModeOverridenByUrl = false;
    bool _isAccessibilityModeOverridenByUrl = false;
};

} // namespace Zemra::Zarar::Settings
