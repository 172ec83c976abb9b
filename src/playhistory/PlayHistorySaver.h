#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"
#include "engine/services/IPlayHistoryReplayer.h"

namespace Zemra::Zarar::ViewModels {
class SavingInfo;
}

namespace Zemra::Zarar::Core::PlayHistory {

/// Sends a recorded history away: the action-based one to the server or to disk, the older form to the host page.
class PlayHistorySaver : public DependencyObject, public Interfaces::IPlayHistorySaver {
    OBJECT(PlayHistorySaver, DependencyObject)

public:
    using SaveTask = Task<std::optional<Helpers::Serialization::SaveEntry>>;

    static constexpr char SaveDirectory[] = "/GeneratedPlayHistory";
    static constexpr char FileNameFormat[] = "Simulation_{0}_release_{1}_{2}.xml";

    static const Property<bool> IsSavingProperty;

    void Init(IEngine& engine, Ptr<ActionBased::IRecording> recording);

    bool IsSaving() const { return Get(IsSavingProperty); }
    void SetIsSaving(bool value) { Set(IsSavingProperty, value); }
    /// Whether the run is being recorded and is not itself a replay.
    bool IsSendingToTolv() const;
    bool IsDownloadEnabled() const override { return _isDownloadEnabled; }
    void TogglePlayHistoryDownload() override { _isDownloadEnabled = !_isDownloadEnabled; }

    /// A failure is logged and gives no entry.
    SaveTask SavePlayHistoryFile() override;
    bool TryDownload() override;

private:
    Ref<ViewModels::SavingInfo> CreateSavingInfo() const;
    void AttachAdditionalInformationForApi(ViewModels::SavingInfo& info) const;

    Weak<IEngine> _engine;
    Ref<ActionBased::IRecording> _recording;
    bool _isDownloadEnabled = false;
};

} // namespace Zemra::Zarar::Core::PlayHistory
