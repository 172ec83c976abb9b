#pragma once

#include "core/collections/Dictionary.h"
#include "kit/time/DateTime.h"
#include "viewmodels/progression/data/DataPoint.h"

namespace Zemra::Zarar::Model {
class DataSetModel;
}

namespace Zemra::Zarar::ViewModels::Conditions {
class Condition;
}

namespace Zemra::Zarar::ViewModels {

/// Samples its points at an interval of the device's time, for charts and tables. A binding path steps into it
/// by the name of a point.
class DataSet : public Base, public Interfaces::IObservableByKey<std::string> {
    OBJECT(DataSet, Base)

public:
    /// One sample: the value of each point under its column name.
    using Row = Core::Dictionary<double>;

    static const Property<bool> IsRecordingProperty;
    static const Property<Ref<BaseCollection<DataPoint>>> DataPointsProperty;
    static const Property<Ref<ObservableCollection<DataSet::Row>>> HistoryProperty;

    void Init(Model::DataSetModel& model, Ptr<IViewModel> parent);

    bool IsRecording() const { return Get(IsRecordingProperty); }
    Ptr<BaseCollection<DataPoint>> GetDataPoints() const { return Get(DataPointsProperty); }
    Ptr<ObservableCollection<DataSet::Row>> GetHistory() const { return Get(HistoryProperty); }

    void Activate() override;
    void Deactivate() override;

    /// With a condition, samples are taken only while it holds.
    void StartRecording(float interval, Ptr<Conditions::Condition> condition);
    void StopRecording();
    void Reset();
    /// Takes a sample when one is due; false when the condition has ceased to hold.
    bool RecordByInterval(float interval);
    void UpdateHistory();

    Value GetValue(const std::string& key) const override;
    void Subscribe(const std::string& key, const Callback& subscriber) override;
    void Unsubscribe(const std::string& key, const Callback& subscriber) override;

private:
    bool HasPoints() const;
    int IndexOfPoint(std::string_view name) const;
    std::vector<std::string> GetColumnNames() const;
    void CheckColumnNames() const;
    int CountCompleteRows() const;
    void ExtendHistory();
    void AppendRows();
    Routine Record(float interval);
    void OnConditionChanged(bool isMatch);
    void WatchCondition(Conditions::Condition& condition);
    void ResumeFrom(Model::DataSetModel& model);
    Routine GoOnRecording();
    Ptr<Conditions::Condition> FindResumedCondition() const;
    void OnSaveStarting();
    void ForgetRecording();

    Ref<Conditions::Condition> _recordCondition;
    /// The action whose condition the recording samples under, as the save names it; empty without one.
    std::string _conditionAction;
    TimeSpan _lastSampleTime;
    /// Of a resumed recording until the lab goes on: how long before the save the last sample was taken.
    std::optional<TimeSpan> _resumedSinceSample;
    float _recordInterval = 0;
    int _latestRun = 0;
    /// A routine samples: always while a recording by interval alone runs, and while a condition held at its last
    /// look.
    bool _isSampling = false;
};

} // namespace Zemra::Zarar::ViewModels
