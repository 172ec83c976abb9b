#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model::Actions {
class StartRecordDataModel;
}

namespace Zemra::Zarar::ViewModels {
class DataSet;
}

namespace Zemra::Zarar::ViewModels::GUI {
class GUIChart;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// An action on a data set; without one it does nothing.
class DataSetAction : public Action {
    OBJECT(DataSetAction, Action)

public:
    static const Property<Weak<DataSet>> DataSetProperty;

    Ptr<DataSet> GetDataSet() const { return Get(DataSetProperty); }
    void SetDataSet(Ptr<DataSet> value) { Set(DataSetProperty, value); }
};

/// Starts a recording, which goes on after the action has completed.
class StartRecordData : public DataSetAction {
    OBJECT(StartRecordData, DataSetAction)

public:
    /// In seconds of the device's time.
    static const Property<float> IntervalProperty;
    static const Property<Ref<Conditions::CompositeCondition>> RecordDataConditionsProperty;

    void Init(Model::Actions::StartRecordDataModel& model, Ptr<IViewModel> parent);

    float GetInterval() const { return Get(IntervalProperty); }
    void SetInterval(float value) { Set(IntervalProperty, value); }
    Ptr<Conditions::CompositeCondition> GetRecordDataConditions() const { return Get(RecordDataConditionsProperty); }
    void SetRecordDataConditions(Ptr<Conditions::CompositeCondition> value) {
        SetProtected(RecordDataConditionsProperty, value);
    }

protected:
    void DoInvoke() override;
};

class StopRecordData : public DataSetAction {
    PLAIN_OBJECT(StopRecordData, DataSetAction)

protected:
    void DoInvoke() override;
};

/// Forgets the samples of a data set that is not recording.
class ResetDataSet : public DataSetAction {
    PLAIN_OBJECT(ResetDataSet, DataSetAction)

protected:
    void DoInvoke() override;
};

/// Clears what a chart has drawn.
class ResetChart : public Action {
    OBJECT(ResetChart, Action)

public:
    static const Property<Weak<GUI::GUIChart>> TargetChartProperty;

    Ptr<GUI::GUIChart> GetTargetChart() const { return Get(TargetChartProperty); }
    void SetTargetChart(Ptr<GUI::GUIChart> value) { Set(TargetChartProperty, value); }

protected:
    void OnLoad() override;
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
