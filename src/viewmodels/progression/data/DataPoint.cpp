/*
 * Keeps the recorded values of one quantity in two lists: an observable one for listeners and a
 * plain one in the model for saving. `Init` fills the first from the second, and from then on
 * `WriteHistoryIntoModel` copies each change back. `Record` is the exception and appends to both
 * itself.
 */
#include "viewmodels/progression/data/DataPoint.h"

#include "foundation/Exceptions.h"
#include "kit/object/Convert.h"
#include "model/media/DataSetModels.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> DataPoint::NameProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
const Property<Value> DataPoint::ValueProperty{{.Flags = Flag::EditorChangeable}};
const Property<Ref<ObservableCollection<double>>> DataPoint::HistoryProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void DataPoint::Describe(TypeBuilder<DataPoint>& type) {
    type.Property("Name", NameProperty).Property("Value", ValueProperty).Property("History", HistoryProperty);
}

// A resumed game shows what the learner recorded before the save, so the history comes back from the model.
void DataPoint::Init(Model::DataPointModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    const auto history = Make<ObservableCollection<double>>();
    if (model.History) {
        for (const double value : *model.History) {
            history->Add(value);
        }
    }
    SetProtected(HistoryProperty, history);
    GetHistory()->Changed += {this, &DataPoint::WriteHistoryIntoModel};
    // Gives the model a list even when it came without one; `Record` appends to that list and
    // relies on it being there.
    WriteHistoryIntoModel();
}

void DataPoint::OnLoad() {
    Super::OnLoad();
    AddHandler(ValueProperty, {this, &DataPoint::CheckValue});
}

void DataPoint::Record(double value) {
    // The flag keeps the change handler from copying the list when the observable one grows below.
    // `Finally` clears it even if a listener throws; otherwise later changes such as a reset would
    // no longer reach the model.
    GetModel<Model::DataPointModel>().History->Add(value);
    _isAppending = true;
    const Finally finish{[this] { _isAppending = false; }};
    GetHistory()->Add(value);
}

double DataPoint::GetValueAsDouble() const {
    const Value value = GetValue();
    try {
        return Convert::ToDouble(value);
    } catch (const InvalidCastException&) {
        throw PlatformException("Cannot cast type {0} to Double. DataSet : '{1}', DataPoint : '{2}'",
                                value.GetType()->GetFullName(), GetParent()->GetId(), GetColumnName());
    }
}

void DataPoint::CheckValue(const Value& value) const {
    // Null passes, so a point may be without a value for now; other types, even a numeric text,
    // are refused as soon as they are set.
    if (!value.IsNull() && !value.Is<double>() && !value.Is<float>() && !value.Is<int>()) {
        throw PlatformException("Value of DataPoint in DataSet {0} should be numerical type.", GetParent());
    }
}

// A recording appends to both lists, which saves copying the whole history for each sample.
void DataPoint::WriteHistoryIntoModel() {
    if (_isAppending) {
        return;
    }
    // Builds a new list instead of editing the stored one, so a cleared history leaves the model
    // with an empty list.
    const auto stored = Make<List<double>>();
    for (const double value : *GetHistory()) {
        stored->Add(value);
    }
    GetModel<Model::DataPointModel>().History = stored;
}

} // namespace Zemra::Zarar::ViewModels
