#include "model/actions/LabTimeActionModels.h"

#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model::Actions {

void StartTimeLapseModel::Describe(TypeBuilder<StartTimeLapseModel>& type) {
    type.Attribute("Multiplier", &StartTimeLapseModel::Multiplier).OmittedAt("1");
    type.Attribute("Minutes", &StartTimeLapseModel::Minutes).OmittedAt("0");
}

void ExtendFrameModel::Describe(TypeBuilder<ExtendFrameModel>& type) {
    type.Attribute("Duration", &ExtendFrameModel::Duration).OmittedAt(0);
}

void IterateSimulationModel::Describe(TypeBuilder<IterateSimulationModel>& type) {
    type.Attribute("SimulationId", &IterateSimulationModel::SimulationId);
    type.Attribute("IterationTime", &IterateSimulationModel::IterationTime).OmittedAt(0);
    type.Attribute("IterationsToWait", &IterateSimulationModel::IterationsToWait);
}

void DataSetActionModel::Describe(TypeBuilder<DataSetActionModel>& type) {
    type.Attribute("DataSet", &DataSetActionModel::DataSet).OmittedAt("");
}

void StartRecordDataModel::Describe(TypeBuilder<StartRecordDataModel>& type) {
    type.Attribute("Interval", &StartRecordDataModel::Interval).OmittedAt("0");
    type.Element("RecordDataConditions", &StartRecordDataModel::RecordDataConditions);
}

ChildModels StartRecordDataModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {RecordDataConditions});
}

void ResetChartModel::Describe(TypeBuilder<ResetChartModel>& type) {
    type.Attribute("TargetChart", &ResetChartModel::TargetChart);
}

} // namespace Zemra::Zarar::Model::Actions

namespace Zemra::Zarar::Model {

void LapseTimeModel::Describe(TypeBuilder<LapseTimeModel>& type) {
    type.Attribute("Iteration", &LapseTimeModel::Iteration).OmittedAt(0);
}

} // namespace Zemra::Zarar::Model
