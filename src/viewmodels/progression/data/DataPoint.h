#pragma once

#include "core/collections/ObservableCollection.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model {
class DataPointModel;
}

namespace Zemra::Zarar::ViewModels {

/// One quantity of a data set, usually a binding, with the values that were recorded for it.
class DataPoint : public Base {
    OBJECT(DataPoint, Base)

public:
    static const Property<std::string> NameProperty;
    static const Property<Value> ValueProperty;
    /// Kept in the model, so that a saved game holds it and a resumed one starts from it.
    static const Property<Ref<ObservableCollection<double>>> HistoryProperty;

    void Init(Model::DataPointModel& model, Ptr<IViewModel> parent);

    std::string GetName() const { return Get(NameProperty); }
    void SetName(const std::string& value) { Set(NameProperty, value); }
    Value GetValue() const { return Get(ValueProperty); }
    void SetValue(const Value& value) { Set(ValueProperty, value); }
    Ptr<ObservableCollection<double>> GetHistory() const { return Get(HistoryProperty); }
    /// The name, or the id when there is none.
    std::string GetColumnName() const { return GetName().empty() ? GetId() : GetName(); }

    void Record() { Record(GetValueAsDouble()); }
    /// Appends a value taken from `GetValueAsDouble`.
    void Record(double value);
    void Reset() { GetHistory()->Clear(); }
    /// The value as a number, or a failure naming the point when it is none.
    double GetValueAsDouble() const;

protected:
    void OnLoad() override;

private:
    void CheckValue(const Value& value) const;
    void WriteHistoryIntoModel();

    bool _isAppending = false;
};

} // namespace Zemra::Zarar::ViewModels
