#pragma once

#include "authoring/protocol/Service.h"
#include "authoring/services/RecordingSession.h"
#include "engine/services/IPauseManager.h"

namespace Zemra::Zarar::Builder::Core {

/// What the author is doing in the canvas: trying the simulation, editing it while it stands still, or
/// playing it in a sandbox whose changes are taken back afterwards.
ENUM(BuilderMode, Play, Edit, Record);

} // namespace Zemra::Zarar::Builder::Core

namespace Zemra::Zarar::Builder::Services {

/// Holds the stack of recording sessions. Only the innermost one listens; when it ends its changes pass to
/// the one around it, and the outermost one takes everything back.
class RecorderService : public Service {
    OBJECT(RecorderService, Service)

public:
    static const Property<bool> IsRecordingProperty;

    void Init(Interfaces::IBuilder& builder);

    bool IsRecording() const { return Get(IsRecordingProperty); }
    Ptr<Core::Recording::RecordingSession> GetCurrentSession() const {
        return _sessions.empty() ? nullptr : Ptr<Core::Recording::RecordingSession>(_sessions.back());
    }

    void Start(Ptr<Core::Recording::RecordingSession> session);
    void FinishCurrentSession();
    void FinishAllSession();

    void Destroy() override;
    void ReleaseReferences() override;

private:
    std::vector<Ref<Core::Recording::RecordingSession>> _sessions;
};

/// Holds the builder mode and ties it to the engine's pause state: in Edit mode the simulation can be
/// frozen but never resumed.
class WorkFlowService : public Service {
    OBJECT(WorkFlowService, Service)

public:
    static const Property<Core::BuilderMode> BuilderModeProperty;

    void Init(Interfaces::IBuilder& builder);

    Core::BuilderMode GetBuilderMode() const { return Get(BuilderModeProperty); }
    bool IsPlayMode() const { return GetBuilderMode() == Core::BuilderMode::Play; }
    bool IsEditMode() const { return GetBuilderMode() == Core::BuilderMode::Edit; }
    bool IsRecordMode() const { return GetBuilderMode() == Core::BuilderMode::Record; }

    void Initialize() override;

    void SwitchToRecordMode();
    void SwitchToEditMode();
    void StartTaskRecording();
    void FinishTaskRecording();

private:
    void SetBuilderMode(Core::BuilderMode value) { SetProtected(BuilderModeProperty, value); }
    void BuilderModeChangedHandler(Core::BuilderMode newValue);
    Zarar::Helpers::PauseState PauseManagerStateCoerceCallback(Zarar::Helpers::PauseState newValue);

    Weak<RecorderService> _recorder;
};

} // namespace Zemra::Zarar::Builder::Services
