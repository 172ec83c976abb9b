/*
 * Keeps a stack of recording sessions and the builder mode, and derives the engine's pause state
 * from that mode. Entering Record mode pushes a PreparationSession, a task recording may be
 * stacked on top of it, and going back to Edit unwinds the whole stack before the mode changes. A
 * mode change sets the pause state, and a coerce callback holds later pause requests to what the
 * mode allows.
 */
#include "authoring/services/WorkFlowService.h"

#include "engine/IEngine.h"
#include "engine/services/PauseManager.h"

namespace Zemra::Zarar::Builder::Services {

using Core::BuilderMode;
using Core::Recording::PreparationSession;
using Core::Recording::RecordingSession;
using Core::Recording::TaskRecordingSession;
using Zarar::Helpers::PauseState;

const Property<bool> RecorderService::IsRecordingProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void RecorderService::Describe(TypeBuilder<RecorderService>& type) {
    type.Property("IsRecording", IsRecordingProperty).Member("CurrentSession", &RecorderService::GetCurrentSession);
}

void RecorderService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void RecorderService::Start(Ptr<RecordingSession> session) {
    if (!session) {
        throw ArgumentNullException("session can not be null");
    }
    // The outer session is paused before the new one starts, so that two never listen at once.
    // IsRecording is set only when the stack was empty, and stays set while sessions are nested.
    if (const Ptr<RecordingSession> current = GetCurrentSession()) {
        current->Pause();
    } else {
        SetProtected(IsRecordingProperty, true);
    }
    _sessions.emplace_back(session);
    session->Start();
}

void RecorderService::FinishCurrentSession() {
    if (_sessions.empty()) {
        throw InvalidOperationException("There is no recording session active");
    }
    // This reference keeps the session alive past pop_back, since its changes are still to be
    // merged or reset. With a preparation and a task session stacked, finishing the task merges it
    // into the preparation and resumes that; finishing the preparation then resets it and clears
    // IsRecording.
    const Ref<RecordingSession> finished = _sessions.back();
    finished->Finish();
    _sessions.pop_back();
    if (const Ptr<RecordingSession> outer = GetCurrentSession()) {
        outer->MergeChangeHistories(*finished);
        outer->Resume();
        return;
    }
    finished->Reset();
    SetProtected(IsRecordingProperty, false);
}

void RecorderService::FinishAllSession() {
    // Goes from the innermost session outwards, so each one's changes reach the outermost before
    // that is reset.
    while (GetCurrentSession()) {
        FinishCurrentSession();
    }
}

void RecorderService::Destroy() {
    // A torn-down builder must not leave a session listening to the whole process.
    for (const Ref<RecordingSession>& session : _sessions) {
        session->Pause();
    }
}

void RecorderService::ReleaseReferences() {
    // Destroy only pauses the sessions and leaves them on the stack; they are let go here.
    _sessions.clear();
    Super::ReleaseReferences();
}

const Property<BuilderMode> WorkFlowService::BuilderModeProperty{
    {.Default = BuilderMode::Play,
     .Flags = Flag::NonPersistent | Flag::WriteProtected,
     .Changed = &WorkFlowService::BuilderModeChangedHandler}};

void WorkFlowService::Describe(TypeBuilder<WorkFlowService>& type) {
    type.Property("BuilderMode", BuilderModeProperty)
        .Member("IsPlayMode", &WorkFlowService::IsPlayMode)
        .Member("IsEditMode", &WorkFlowService::IsEditMode)
        .Member("IsRecordMode", &WorkFlowService::IsRecordMode);
}

void WorkFlowService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
    if (const Ptr<Zarar::Interfaces::IPauseManager> pauseManager = GetEngine().GetPauseManager()) {
        pauseManager->AddCoerceCallback(Zarar::Helpers::PauseManager::StateProperty,
                                        {this, &WorkFlowService::PauseManagerStateCoerceCallback});
    }
}

void WorkFlowService::Initialize() {
    _recorder = GetBuilder().GetRecorderService();
    // The property defaults to Play, so this is a real change and runs the handler that pauses the
    // engine.
    SetBuilderMode(BuilderMode::Edit);
}

void WorkFlowService::SwitchToRecordMode() {
    if (!IsEditMode()) {
        return;
    }
    SetBuilderMode(BuilderMode::Record);
    if (const Ptr<RecorderService> recorder = _recorder) {
        recorder->Start(Make<PreparationSession>());
    }
}

void WorkFlowService::SwitchToEditMode() {
    if (IsEditMode()) {
        return;
    }
    // Sessions end while the mode is still unchanged, so their changes are taken back before the
    // simulation is told to pause. Coming from Play, the stack is empty and nothing happens here.
    if (const Ptr<RecorderService> recorder = _recorder) {
        recorder->FinishAllSession();
    }
    SetBuilderMode(BuilderMode::Edit);
}

void WorkFlowService::StartTaskRecording() {
    const Ptr<RecorderService> recorder = _recorder;
    // A task recording needs a session around it to merge into, and is not nested in another task
    // recording.
    if (!recorder || !recorder->IsRecording() || Is<TaskRecordingSession>(recorder->GetCurrentSession())) {
        return;
    }
    recorder->Start(Make<TaskRecordingSession>());
}

void WorkFlowService::FinishTaskRecording() {
    const Ptr<RecorderService> recorder = _recorder;
    if (recorder && Is<TaskRecordingSession>(recorder->GetCurrentSession())) {
        recorder->FinishCurrentSession();
    }
}

void WorkFlowService::BuilderModeChangedHandler(BuilderMode newValue) {
    const Ptr<Zarar::Interfaces::IPauseManager> pauseManager = GetEngine().GetPauseManager();
    if (!pauseManager || pauseManager->GetState() == PauseState::Freeze) {
        return;
    }
    pauseManager->SetState(newValue == BuilderMode::Edit ? PauseState::Pause : PauseState::Play);
}

PauseState WorkFlowService::PauseManagerStateCoerceCallback(PauseState newValue) {
    if (newValue == PauseState::Freeze) {
        return newValue;
    }
    // The requested value is ignored apart from Freeze: asking for Play in Edit mode gives Pause,
    // and asking for Pause in Record mode gives Play.
    return IsEditMode() ? PauseState::Pause : PauseState::Play;
}

} // namespace Zemra::Zarar::Builder::Services
