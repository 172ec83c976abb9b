#include "model/actions/LabTimeActionModels.h"

#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model::Actions {

void StartTimeLapseModel::Describe(TypeBuilder<StartTimeLapseModel>& type) {
    type.Attribute("Multiplier", &StartTimeLapseModel::Multiplier)
        .OmittedAt("1")
        .With(DescriptionAttribute{"How many times faster the lab clock runs: a number or a formula."});
    type.Attribute("Minutes", &StartTimeLapseModel::Minutes)
        .OmittedAt("0")
        .With(DescriptionAttribute{"How many minutes of lab time the lapse lasts: a number or a formula."});
}

void ExtendFrameModel::Describe(TypeBuilder<ExtendFrameModel>& type) {
    type.Attribute("Duration", &ExtendFrameModel::Duration)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Written by a recorded play history: the seconds of a wait; the action does nothing."});
}

void IterateSimulationModel::Describe(TypeBuilder<IterateSimulationModel>& type) {
    type.Attribute("SimulationId", &IterateSimulationModel::SimulationId)
        .With(DescriptionAttribute{"The `Id` of the simulation waited for."});
    type.Attribute("IterationTime", &IterateSimulationModel::IterationTime)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept with the action; the player does not read it."});
    type.Attribute("IterationsToWait", &IterateSimulationModel::IterationsToWait)
        .With(DescriptionAttribute{"How many steps of the simulation the action waits for."});
}

void DataSetActionModel::Describe(TypeBuilder<DataSetActionModel>& type) {
    type.Attribute("DataSet", &DataSetActionModel::DataSet)
        .OmittedAt("")
        .With(DescriptionAttribute{"The data set, by `Id` or binding."});
}

void StartRecordDataModel::Describe(TypeBuilder<StartRecordDataModel>& type) {
    type.Attribute("Interval", &StartRecordDataModel::Interval)
        .OmittedAt("0")
        .With(DescriptionAttribute{"The seconds between two samples."});
    type.Element("RecordDataConditions", &StartRecordDataModel::RecordDataConditions);
}

ChildModels StartRecordDataModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {RecordDataConditions});
}

void ResetChartModel::Describe(TypeBuilder<ResetChartModel>& type) {
    type.Attribute("TargetChart", &ResetChartModel::TargetChart)
        .With(DescriptionAttribute{"The chart whose lines are cleared."});
}

} // namespace Zemra::Zarar::Model::Actions

namespace Zemra::Zarar::Model {

void LapseTimeModel::Describe(TypeBuilder<LapseTimeModel>& type) {
    type.Attribute("Iteration", &LapseTimeModel::Iteration)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Written by a recorded play history: the minutes that a time lapse took; the action does nothing."});
}

} // namespace Zemra::Zarar::Model
