#include "viewmodels/progression/data/DataSet.h"

#include "kit/time/Clock.h"
#include "model/media/DataSetModels.h"
#include "viewmodels/actions/conditions/Condition.h"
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

void DataSet::Init(Model::DataSetModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // A recording by interval goes on where the save left it, its next sample as far off as it was then. One that
    // samples only while a condition holds comes back idle: its condition belongs to the action that started it.
    const std::optional<DateTime> lastSample =
        model.IsRecording ? DateTime::TryParse(model.LastSampleTime.value_or("")) : std::nullopt;
    const bool recordsOn = lastSample.has_value();
    SetProtected(IsRecordingProperty, recordsOn);
    if (recordsOn) {
        _recordInterval = model.RecordInterval;
        const TimeSpan sinceLastSample = Clock::Current().GetUtcNow() - *lastSample;
        _lastSampleTime = Clock::Current().GetMonotonicTime() - std::max(sinceLastSample, TimeSpan{});
    } else {
        ForgetRecording();
    }
    SetProtected(HistoryProperty, Make<ObservableCollection<Row>>());
    SynchronizeWithCollectionModel(DataPointsProperty, true, true);
}

void DataSet::Activate() {
    Super::Activate();
    if (GetDataPoints()) {
        GetDataPoints()->Activate();
    }
    UpdateHistory();
    if (IsRecording() && !_recordCondition) {
        GetEngineRoot()->StartCoroutine(Record(_recordInterval));
    }
}

void DataSet::Deactivate() {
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
    NoteSampleTime();
    if (!condition) {
        GetEngineRoot()->StartCoroutine(Record(interval));
        return;
    }
    // It may match from the start, or still from an earlier recording; no change would announce that.
    if (!condition->IsActive()) {
        condition->Activate();
    }
    condition->AddHandlerAndInvokeOnce(Conditions::Condition::IsMatchProperty, {this, &DataSet::OnConditionChanged});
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

// The model keeps what a resume needs to go on with a recording by interval.
void DataSet::NoteSampleTime() {
    _lastSampleTime = Clock::Current().GetMonotonicTime();
    auto& model = GetModel<Model::DataSetModel>();
    model.RecordInterval = _recordInterval;
    model.LastSampleTime = _recordCondition ? "" : Clock::Current().GetUtcNow().ToString("o");
}

void DataSet::ForgetRecording() {
    auto& model = GetModel<Model::DataSetModel>();
    model.RecordInterval = 0;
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
    if (isMatch && HasPoints() && IsRecording()) {
        GetEngineRoot()->StartCoroutine(Record(_recordInterval));
    }
}

// Each start supersedes the routine before it, which may not have noticed an end yet.
Routine DataSet::Record(float interval) {
    const int run = ++_latestRun;
    while (run == _latestRun && IsRecording() && RecordByInterval(interval)) {
        co_yield NextFrame;
    }
}

bool DataSet::RecordByInterval(float interval) {
    const TimeSpan now = Clock::Current().GetMonotonicTime();
    if ((now - _lastSampleTime).GetTotalMilliseconds() < interval * 1000) {
        return true;
    }
    NoteSampleTime();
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
