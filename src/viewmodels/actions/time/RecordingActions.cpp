/*
 * Starts, stops and clears the recording of a data set, and clears charts. Whether the data set is
 * recording decides what is allowed: starting and resetting both throw during a recording, so a
 * stop has to come before either. A missing data set is passed over in silence, while a missing
 * chart is an error.
 */
#include "viewmodels/actions/time/RecordingActions.h"

#include <cmath>

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "model/actions/LabTimeActionModels.h"
#include "model/conditions/ConditionModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/gui/charts/GUIChart.h"
#include "viewmodels/progression/data/DataSet.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<Weak<DataSet>> DataSetAction::DataSetProperty{{.Flags = Flag::Reference | Flag::EditorChangeable}};

void DataSetAction::Describe(TypeBuilder<DataSetAction>& type) {
    type.Property("DataSet", DataSetProperty);
}

const Property<float> StartRecordData::IntervalProperty{{.Flags = Flag::EditorChangeable}};
const Property<Ref<Conditions::CompositeCondition>> StartRecordData::RecordDataConditionsProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal}};

void StartRecordData::Describe(TypeBuilder<StartRecordData>& type) {
    type.Property("Interval", IntervalProperty).Property("RecordDataConditions", RecordDataConditionsProperty);
}

void StartRecordData::Init(Model::Actions::StartRecordDataModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // The conditions are built once, from the model and with this action passed along, and
    // DoInvoke hands the same object to each recording it starts.
    const auto condition =
        Helpers::ConditionHelper::CreateCondition(model.RecordDataConditions, *this, *GetEngineRoot());
    SetRecordDataConditions(Cast<Conditions::CompositeCondition>(condition));
}

void StartRecordData::DoInvoke() {
    Super::DoInvoke();
    // Taken into a local pointer so that the test and the later calls concern the same data set,
    // since the property refers to it only weakly.
    const Ptr<DataSet> dataSet = GetDataSet();
    if (!dataSet) {
        return;
    }
    // Tested before the interval, so a data set that is already recording is reported as such even
    // when the interval is bad too.
    if (dataSet->IsRecording()) {
        throw PlatformException(
            "DataSet '{0}' is currently recording, please stop it first before starting another recording session.",
            dataSet->GetId());
    }
    // The document's own number was judged as it was read; a binding's is judged here, before anything records.
    if (const float interval = GetInterval(); !(std::isfinite(interval) && interval >= 0)) {
        // Reached for -1, infinity and NaN, while 0 and 0.5 go on to record. The condition is a
        // negated range test with isfinite because a plain "interval < 0" would let NaN through.
        // The place is put in front of the message only if it is known, together with its colon.
        const std::string place = GetEngineRoot()->PlaceOfModel(GetModel());
        throw ElementException(this,
                               "{0}{1}StartRecordData would record DataSet '{2}' every {3} seconds, which is no "
                               "interval: Interval must give a number of seconds of 0 or more.",
                               place, place.empty() ? "" : ": ", dataSet->GetId(), interval);
    }
    dataSet->StartRecording(GetInterval(), GetRecordDataConditions());
}

void StopRecordData::DoInvoke() {
    Super::DoInvoke();
    // The recording state is not asked for here, so an idle data set gets the call as well.
    if (const Ptr<DataSet> dataSet = GetDataSet()) {
        dataSet->StopRecording();
    }
}

void ResetDataSet::DoInvoke() {
    Super::DoInvoke();
    const Ptr<DataSet> dataSet = GetDataSet();
    if (!dataSet) {
        return;
    }
    // A running recording is refused instead of being stopped on the author's behalf, and its
    // samples stay untouched.
    if (dataSet->IsRecording()) {
        throw PlatformException("Cannot Reset DataSet '{0}' when it's still recording data.", dataSet->GetId());
    }
    dataSet->Reset();
}

const Property<Weak<GUI::GUIChart>> ResetChart::TargetChartProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};

void ResetChart::Describe(TypeBuilder<ResetChart>& type) {
    type.Property("TargetChart", TargetChartProperty);
}

void ResetChart::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, TargetChartProperty);
}

void ResetChart::DoInvoke() {
    Super::DoInvoke();
    // Tested on each invocation, because the weak reference can become null after the action has
    // loaded.
    if (!GetTargetChart()) {
        throw ElementException(this, "Target with Id: {0} is not a chart, please provide a chart Id",
                               GetAuthoredText(*this, TargetChartProperty));
    }
    GetTargetChart()->ResetChart();
}

} // namespace Zemra::Zarar::ViewModels::Actions
