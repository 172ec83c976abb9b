/*
 * Maps the actions on the lab clock, simulations, data sets and charts to their form in a
 * document. The models hold settings only: `Describe` binds attribute names to members and gives
 * the values at which they are omitted. The actions on a data set take its name from the shared
 * `DataSetActionModel`, so their own bodies add just what is particular to them. Two of the models
 * are marks left by a play history, which keep a duration but have no effect when run.
 */
#include "model/actions/LabTimeActionModels.h"

#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model::Actions {

void StartTimeLapseModel::Describe(TypeBuilder<StartTimeLapseModel>& type) {
    DescribeElement(type, "Makes the lab clock run faster for some of its minutes.");
    // Held as text because a formula is allowed. At a multiplier of 60, a lapse of 10 lab minutes
    // takes 10 seconds of real time.
    type.Attribute("Multiplier", &StartTimeLapseModel::Multiplier)
        .OmittedAt("1")
        .With(DescriptionAttribute{"How many times faster the lab clock runs: a number or a formula."});
    type.Attribute("Minutes", &StartTimeLapseModel::Minutes)
        .OmittedAt("0")
        .With(DescriptionAttribute{
            "How many minutes of lab time the lapse lasts: a number or a formula; 0 hurries a single frame."});
}

void ExtendFrameModel::Describe(TypeBuilder<ExtendFrameModel>& type) {
    DescribeElement(type, "Written by a recorded play history where a wait ended; it does nothing.");
    type.Attribute("Duration", &ExtendFrameModel::Duration)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Written by a recorded play history: the seconds of a wait; the action does nothing."});
}

void IterateSimulationModel::Describe(TypeBuilder<IterateSimulationModel>& type) {
    DescribeElement(type, "Waits until a simulation has taken some more steps; the clock hurries meanwhile.");
    type.Attribute("SimulationId", &IterateSimulationModel::SimulationId)
        .With(DescriptionAttribute{"The `Id` of the simulation waited for.", "Growth"});
    type.Attribute("IterationTime", &IterateSimulationModel::IterationTime)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept with the action; the player does not read it."});
    // Has no omitted value, unlike `IterationTime`, although the member starts at 0.
    type.Attribute("IterationsToWait", &IterateSimulationModel::IterationsToWait)
        .With(DescriptionAttribute{"How many steps of the simulation the action waits for."});
}

void DataSetActionModel::Describe(TypeBuilder<DataSetActionModel>& type) {
    DescribeElement(type, "The attributes of an action on a data set.");
    type.Attribute("DataSet", &DataSetActionModel::DataSet)
        .OmittedAt("")
        .With(DescriptionAttribute{"The data set, by `Id` or binding; without one the action does nothing.",
                                   "Temperatures"});
}

void StartRecordDataModel::Describe(TypeBuilder<StartRecordDataModel>& type) {
    DescribeElement(type, "Starts recording a data set, which goes on after the action ends.");
    // Counted in real time, so a lapse spreads the samples out on the lab clock: an interval of
    // 0.5 under a multiplier of 10 leaves 5 lab seconds between two samples.
    type.Attribute("Interval", &StartRecordDataModel::Interval)
        .OmittedAt("0")
        .With(DescriptionAttribute{
            "The seconds of real time, not of the lab's clock, between two samples; 0 takes one every frame. A number "
            "below 0, not a number or infinite is refused as the document is read."});
    type.Element("RecordDataConditions", &StartRecordDataModel::RecordDataConditions)
        .With(DescriptionAttribute{"The conditions under which a sample is taken."});
}

ChildModels StartRecordDataModel::GetChildModels() const {
    // Appending the conditions to the base class's children makes them reachable through the model
    // tree; without this a walk over the children would miss them.
    return Appended(Super::GetChildModels(), RecordDataConditions);
}

void ResetChartModel::Describe(TypeBuilder<ResetChartModel>& type) {
    DescribeElement(type, "Clears what a chart has drawn.");
    type.Attribute("TargetChart", &ResetChartModel::TargetChart)
        .With(DescriptionAttribute{"The chart whose lines are cleared; left out, the action's data context.",
                                   "CurveChart"});
}

void StopTimeLapseModel::Describe(TypeBuilder<StopTimeLapseModel>& type) {
    DescribeElement(type, "Ends a time lapse.");
}

void StopRecordDataModel::Describe(TypeBuilder<StopRecordDataModel>& type) {
    DescribeElement(type, "Stops recording a data set.");
}

// A data set that is still recording keeps its samples, so a `StopRecordDataModel` for the same
// set has to come first.
void ResetDataSetModel::Describe(TypeBuilder<ResetDataSetModel>& type) {
    DescribeElement(type, "Forgets the samples of a data set that is not recording.");
}

} // namespace Zemra::Zarar::Model::Actions

namespace Zemra::Zarar::Model {

// This model is declared in `Model`, not in `Model::Actions` like the others, so its definition
// needs this second namespace block.
void LapseTimeModel::Describe(TypeBuilder<LapseTimeModel>& type) {
    DescribeElement(type, "Written by a recorded play history where a time lapse ran; it does nothing.");
    // A whole number, rounded up: a lapse of 2.2 minutes is recorded as 3.
    type.Attribute("Iteration", &LapseTimeModel::Iteration)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Written by a recorded play history: the minutes that a time lapse took; the action does nothing."});
}

} // namespace Zemra::Zarar::Model
