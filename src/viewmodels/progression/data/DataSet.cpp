#include "viewmodels/progression/data/DataSet.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "kit/time/Clock.h"
#include "model/media/DataSetModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/time/RecordingActions.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels {

const Property<bool> DataSet::IsRecordingProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Ref<BaseCollection<DataPoint>>> DataSet::DataPointsProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::EditorChangeable | Flag::CompactCollection}};
const Property<Ref<ObservableCollection<DataSet::Row>>> DataSet::HistoryProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};

void DataSet::Describe(TypeBuilder<DataSet>& type) {
    type.Property("IsRecording", IsRecordingProperty)
        .Property("DataPoints", DataPointsProperty)
        .Property("History", HistoryProperty);
}

namespace {

/// How a save names the action whose condition a recording samples under.
std::string IdentityOf(const Actions::StartRecordData& action) {
    const std::string hashedPath = action.GetHashedPath();
    return hashedPath.empty() ? action.GetId() : hashedPath;
}

/// Seconds read from a save may lie beyond any clock: a span as long as a lifetime stands for them all.
TimeSpan SecondsAsTime(double seconds) {
    constexpr double Longest = 1e9;
    return TimeSpan{
        std::llround(std::clamp(seconds, -Longest, Longest) * static_cast<double>(TimeSpan::TicksPerSecond))};
}

/// How long before the save the last sample of the recording under way was taken, when the save tells. A save of an
/// older version kept the moment of that sample by the wall clock, which counts the time that the lab was closed too:
/// where that comes to more than an interval, the lab was away, and the next sample is a whole interval off.
std::optional<TimeSpan> SinceLastSampleAtSave(const Model::DataSetModel& model) {
    const TimeSpan interval = SecondsAsTime(std::max(0.0, static_cast<double>(model.RecordInterval)));
    if (std::isfinite(model.SecondsToNextSample) && model.SecondsToNextSample >= 0) {
        return interval - std::min(SecondsAsTime(model.SecondsToNextSample), interval);
    }
    const std::optional<DateTime> lastSample = DateTime::TryParse(model.LastSampleTime.value_or(""));
    if (!lastSample) {
        return std::nullopt;
    }
    const TimeSpan since = Clock::Current().GetUtcNow() - *lastSample;
    return since < TimeSpan{} || since > interval ? TimeSpan{} : since;
}

} // namespace

void DataSet::Init(Model::DataSetModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    const bool wasRecording = model.IsRecording;
    SetProtected(IsRecordingProperty, false);
    if (wasRecording) {
        ResumeFrom(model);
    }
    if (!IsRecording()) {
        ForgetRecording();
    }
    SetProtected(HistoryProperty, Make<ObservableCollection<Row>>());
    SynchronizeWithCollectionModel(DataPointsProperty, true, true);
}

// A recording under way at the save goes on once the lab does, its next sample as far off as it was then.
void DataSet::ResumeFrom(Model::DataSetModel& model) {
    // An interval that is no number of seconds, or less than none, would take a sample at every step for good.
    if (!std::isfinite(model.RecordInterval) || model.RecordInterval < 0) {
        return;
    }
    _resumedSinceSample = SinceLastSampleAtSave(model);
    if (!_resumedSinceSample) {
        return;
    }
    SetProtected(IsRecordingProperty, true);
    _recordInterval = model.RecordInterval;
    _conditionAction = model.RecordConditionAction.value_or("");
    _isSampling = _conditionAction.empty() || model.IsSampling;
}

void DataSet::Activate() {
    Super::Activate();
    if (GetDataPoints()) {
        GetDataPoints()->Activate();
    }
    UpdateHistory();
    GetEngineRoot()->SaveStarting += {this, &DataSet::OnSaveStarting};
    if (IsRecording() && _resumedSinceSample) {
        GetEngineRoot()->StartCoroutine(GoOnRecording());
    }
}

void DataSet::Deactivate() {
    GetEngineRoot()->SaveStarting -= {this, &DataSet::OnSaveStarting};
    if (GetDataPoints() && GetDataPoints()->IsActive()) {
        GetDataPoints()->Deactivate();
    }
    Super::Deactivate();
}

void DataSet::StartRecording(float interval, Ptr<Conditions::Condition> condition) {
    if (!HasPoints()) {
        return;
    }
    CheckColumnNames();
    SetProtected(IsRecordingProperty, true);
    _recordInterval = interval;
    _recordCondition = condition;
    _resumedSinceSample.reset();
    _lastSampleTime = Clock::Current().GetMonotonicTime();
    if (!condition) {
        _conditionAction.clear();
        GetEngineRoot()->StartCoroutine(Record(interval));
        return;
    }
    const Ptr<Actions::StartRecordData> action = condition->GetParent<Actions::StartRecordData>();
    _conditionAction = action ? IdentityOf(*action) : "";
    _isSampling = false;
    // It may match from the start, or still from an earlier recording; no change would announce that.
    WatchCondition(*condition);
    if (condition->IsMatch()) {
        OnConditionChanged(true);
    }
}

void DataSet::WatchCondition(Conditions::Condition& condition) {
    if (!condition.IsActive()) {
        condition.Activate();
    }
    condition.AddHandler(Conditions::Condition::IsMatchProperty, {this, &DataSet::OnConditionChanged});
}

void DataSet::StopRecording() {
    if (const auto condition = std::exchange(_recordCondition, nullptr)) {
        condition->RemoveHandler(Conditions::Condition::IsMatchProperty, {this, &DataSet::OnConditionChanged});
        if (condition->IsActive()) {
            condition->Deactivate();
        }
    }
    SetProtected(IsRecordingProperty, false);
    ForgetRecording();
}

// The time to the next sample counts on from the last step in which the resumed lab still waited behind the loader,
// as the lab that went on counted it from the step of the save.
Routine DataSet::GoOnRecording() {
    const int run = ++_latestRun;
    TimeSpan heldAt = Clock::Current().GetMonotonicTime();
    while (!GetEngineRoot()->IsLabGoingOn()) {
        heldAt = Clock::Current().GetMonotonicTime();
        co_yield NextFrame;
    }
    if (run != _latestRun || !IsRecording() || !_resumedSinceSample) {
        co_return;
    }
    _lastSampleTime = heldAt - *std::exchange(_resumedSinceSample, std::nullopt);
    if (!_conditionAction.empty()) {
        const Ptr<Conditions::Condition> condition = FindResumedCondition();
        // The lab no longer has the action that started the recording, so nothing could say when it samples.
        if (!condition) {
            StopRecording();
            co_return;
        }
        _recordCondition = condition;
        WatchCondition(*condition);
        _isSampling = _isSampling || condition->IsMatch();
    }
    if (_isSampling) {
        GetEngineRoot()->StartCoroutine(Record(_recordInterval));
    }
}

Ptr<Conditions::Condition> DataSet::FindResumedCondition() const {
    Ptr<Core::HierarchicalDictionary> scope = GetLookup();
    while (scope && scope->GetParent()) {
        scope = scope->GetParent();
    }
    for (const Ptr<DependencyObject> found :
         scope ? scope->GetValuesInSelfAndChildren() : std::vector<Ptr<DependencyObject>>{}) {
        if (const auto action = Cast<Actions::StartRecordData>(found);
            action && IdentityOf(*action) == _conditionAction) {
            return action->GetRecordDataConditions();
        }
    }
    return nullptr;
}

// The model keeps what a resume needs to go on with the recording under way.
void DataSet::OnSaveStarting() {
    if (!IsRecording()) {
        ForgetRecording();
        return;
    }
    const TimeSpan since = _resumedSinceSample.value_or(Clock::Current().GetMonotonicTime() - _lastSampleTime);
    auto& model = GetModel<Model::DataSetModel>();
    model.RecordInterval = _recordInterval;
    model.SecondsToNextSample = std::max(0.0, static_cast<double>(_recordInterval) - since.GetTotalSeconds());
    model.RecordConditionAction = _conditionAction;
    model.IsSampling = !_conditionAction.empty() && _isSampling;
    model.LastSampleTime = "";
}

void DataSet::ForgetRecording() {
    _resumedSinceSample.reset();
    _conditionAction.clear();
    _isSampling = false;
    auto& model = GetModel<Model::DataSetModel>();
    model.RecordInterval = 0;
    model.SecondsToNextSample = -1;
    model.RecordConditionAction = "";
    model.IsSampling = false;
    model.LastSampleTime = "";
}

void DataSet::Reset() {
    if (!HasPoints()) {
        return;
    }
    for (const Ptr<DataPoint> point : *GetDataPoints()) {
        point->Reset();
    }
    UpdateHistory();
}

void DataSet::OnConditionChanged(bool isMatch) {
    if (isMatch && HasPoints() && IsRecording() && !_resumedSinceSample) {
        GetEngineRoot()->StartCoroutine(Record(_recordInterval));
    }
}

// Each start supersedes the routine before it, which may not have noticed an end yet.
Routine DataSet::Record(float interval) {
    const int run = ++_latestRun;
    _isSampling = true;
    while (run == _latestRun && IsRecording() && RecordByInterval(interval)) {
        co_yield NextFrame;
    }
    if (run == _latestRun) {
        _isSampling = false;
    }
}

bool DataSet::RecordByInterval(float interval) {
    const TimeSpan now = Clock::Current().GetMonotonicTime();
    if ((now - _lastSampleTime).GetTotalMilliseconds() < interval * 1000) {
        return true;
    }
    _lastSampleTime = now;
    if (_recordCondition && !_recordCondition->IsMatch()) {
        return false;
    }
    // All values are read before any is kept: a point that fails leaves the others without a value of this sample.
    std::vector<double> values;
    for (const Ptr<DataPoint> point : *GetDataPoints()) {
        values.push_back(point->GetValueAsDouble());
    }
    for (int index = 0; index < GetDataPoints()->GetCount(); ++index) {
        GetDataPoints()->GetItem(index)->Record(values[index]);
    }
    ExtendHistory();
    return true;
}

void DataSet::UpdateHistory() {
    if (HasPoints()) {
        GetHistory()->Clear();
        AppendRows();
    }
}

// The rows so far stay, unless the points were edited or reset since they were made.
void DataSet::ExtendHistory() {
    const int rowCount = GetHistory()->GetCount();
    if (rowCount > 0 && rowCount == CountCompleteRows() - 1 && GetHistory()->At(0)->GetKeys() == GetColumnNames()) {
        AppendRows();
    } else {
        UpdateHistory();
    }
}

void DataSet::AppendRows() {
    for (int index = GetHistory()->GetCount(); index < CountCompleteRows(); ++index) {
        CheckColumnNames();
        const auto row = Make<Row>();
        for (const Ptr<DataPoint> point : *GetDataPoints()) {
            (*row)[point->GetColumnName()] = point->GetHistory()->At(index);
        }
        GetHistory()->Add(row);
    }
    InvokePropertyChangedHandlersOnce(HistoryProperty);
}

int DataSet::CountCompleteRows() const {
    int count = HasPoints() ? std::numeric_limits<int>::max() : 0;
    for (const Ptr<DataPoint> point : *GetDataPoints()) {
        count = std::min(count, point->GetHistory()->GetCount());
    }
    return count;
}

std::vector<std::string> DataSet::GetColumnNames() const {
    std::vector<std::string> names;
    for (const Ptr<DataPoint> point : *GetDataPoints()) {
        names.push_back(point->GetColumnName());
    }
    return names;
}

void DataSet::CheckColumnNames() const {
    std::vector<std::string> names = GetColumnNames();
    std::ranges::sort(names);
    if (const auto duplicate = std::ranges::adjacent_find(names); duplicate != names.end()) {
        throw PlatformException("DataSet '{0}' has more than one DataPoint named '{1}'.", GetId(), *duplicate);
    }
}

bool DataSet::HasPoints() const {
    return GetDataPoints() && GetDataPoints()->HasItems();
}

int DataSet::IndexOfPoint(std::string_view name) const {
    const auto points = GetDataPoints();
    for (int index = 0; points && index < points->GetCount(); ++index) {
        if (points->GetItem(index)->GetName() == name) {
            return index;
        }
    }
    return -1;
}

Value DataSet::GetValue(const std::string& key) const {
    const int index = IndexOfPoint(key);
    return index < 0 ? nullptr : GetDataPoints()->GetItem(index);
}

void DataSet::Subscribe(const std::string& key, const Callback& subscriber) {
    if (const int index = IndexOfPoint(key); index >= 0) {
        GetDataPoints()->Subscribe(index, subscriber);
    }
}

void DataSet::Unsubscribe(const std::string& key, const Callback& subscriber) {
    const int index = IndexOfPoint(key);
    if (index < 0) {
        throw PlatformException("Trying to unsubscribe from a name that is not present: {0}", key);
    }
    GetDataPoints()->Unsubscribe(index, subscriber);
}

} // namespace Zemra::Zarar::ViewModels
