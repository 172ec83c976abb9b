#pragma once

#include "authoring/commands/IChange.h"

namespace Zemra::Zarar::Builder::Core::Recording {

/// Records what the running simulation changes in the view models, so that all of it can be taken back.
/// Only a session that is started or resumed listens; the recorder keeps at most one listening at a time.
class RecordingSession : public DependencyObject {
    OBJECT(RecordingSession, DependencyObject)

public:
    void Init();

    virtual void Start() { Resume(); }
    virtual void Resume();
    virtual void Pause();
    virtual void Finish() { Pause(); }
    /// Whether the session keeps a change it heard of.
    virtual bool ProcessChange(Interfaces::IChange& /*change*/) { return true; }

    /// Undoes every recorded change, newest first, then forgets them.
    void Reset();
    /// Appends the other session's changes behind this one's own.
    void MergeChangeHistories(const RecordingSession& lastSession);
    /// Forgets the changes without undoing them.
    void KeepChanges() { _changeHistory.clear(); }
    void Record(Interfaces::IChange& change);

    std::span<const Ref<Interfaces::IChange>> GetChangeHistory() const { return _changeHistory; }
    bool IsListening() const { return _isListening; }

    void ReleaseReferences() override;

    /// A change of a view model that the author could have made; the scripting inside screens, triggers,
    /// actions, tooltips and tables rebuilds itself and is left alone.
    static bool IsRelevantSender(Ptr<Object> sender);
    static bool IsRelevantProperty(const DependencyProperty& property);

private:
    void DependencyPropertyChangedGlobalHandler(DependencyObject& sender,
                                                const DependencyPropertyChangedEventArgs& change);
    void CollectionChangedGlobalHandler(Tirnel::CollectionBase& collection, Tirnel::ChangedItems itemsAdded,
                                        Tirnel::ChangedItems itemsRemoved);

    std::vector<Ref<Interfaces::IChange>> _changeHistory;
    bool _isListening = false;
};

/// The session that record mode starts.
class PreparationSession : public RecordingSession {
    OBJECT(PreparationSession, RecordingSession)
};

/// A recording of one task, nested in the session of record mode.
class TaskRecordingSession : public RecordingSession {
    OBJECT(TaskRecordingSession, RecordingSession)

public:
    bool ProcessChange(Interfaces::IChange& /*change*/) override { return true; }
    void CalculateSuggestedWorkFlow() {}
};

} // namespace Zemra::Zarar::Builder::Core::Recording
