#pragma once

#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {
namespace Conditions {
class CompositeConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::Actions {

/// Starts a time lapse of the laboratory clock.
class StartTimeLapseModel : public ActionModel {
    OBJECT(StartTimeLapseModel, ActionModel)

public:
    OptionalText Multiplier = "1";
    OptionalText Minutes = "0";
};

/// Stops the time lapse.
class StopTimeLapseModel : public ActionModel {
    OBJECT(StopTimeLapseModel, ActionModel)
};

/// A play history's record of a completed wait.
class ExtendFrameModel : public ActionModel {
    OBJECT(ExtendFrameModel, ActionModel)

public:
    float Duration = 0;
};

/// Waits for some iterations of a simulation.
class IterateSimulationModel : public AsyncActionModel {
    OBJECT(IterateSimulationModel, AsyncActionModel)

public:
    OptionalText SimulationId;
    float IterationTime = 0;
    int IterationsToWait = 0;
};

/// An action on one data set.
class DataSetActionModel : public ActionModel {
    OBJECT(DataSetActionModel, ActionModel)

public:
    OptionalText DataSet = "";
};

/// Starts recording a data set.
class StartRecordDataModel : public DataSetActionModel {
    OBJECT(StartRecordDataModel, DataSetActionModel)

public:
    OptionalText Interval = "0";
    Ref<Conditions::CompositeConditionModel> RecordDataConditions;

    ChildModels GetChildModels() const override;
};

/// Stops recording a data set.
class StopRecordDataModel : public DataSetActionModel {
    OBJECT(StopRecordDataModel, DataSetActionModel)
};

/// Clears a data set.
class ResetDataSetModel : public DataSetActionModel {
    OBJECT(ResetDataSetModel, DataSetActionModel)
};

/// Clears a chart.
class ResetChartModel : public ActionModel {
    OBJECT(ResetChartModel, ActionModel)

public:
    OptionalText TargetChart;
};

} // namespace Zemra::Zarar::Model::Actions

namespace Zemra::Zarar::Model {

/// A play history's record of a time lapse.
class LapseTimeModel : public Actions::ActionModel {
    OBJECT(LapseTimeModel, Actions::ActionModel)

public:
    /// The lapsed minutes, rounded up.
    int Iteration = 0;
};

} // namespace Zemra::Zarar::Model
