#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model {

/// One quantity of a data set, with the values recorded so far.
class DataPointModel : public BaseModel {
    OBJECT(DataPointModel, BaseModel)

public:
    DataPointModel();

    OptionalText Name = "";
    /// What to record: a literal or an expression.
    OptionalText Value = "0";
    OnDemand<List<double>> History;

private:
    std::optional<std::string> GetHistorySerialized() const;
    void SetHistorySerialized(std::string_view text);
};

/// Quantities that are recorded over time, for charts.
class DataSetModel : public BaseModel {
    OBJECT(DataSetModel, BaseModel)

public:
    bool IsRecording = false;
    /// The seconds between samples of the recording under way.
    float RecordInterval = 0;
    /// The seconds of the device's time left until the next sample of the recording under way; negative when there
    /// is none.
    double SecondsToNextSample = -1;
    /// Of a recording that samples only while a condition holds: the action whose condition it is, by its hashed path
    /// or, where it has none, its id.
    OptionalText RecordConditionAction = "";
    /// That recording was sampling: its condition held when it last looked.
    bool IsSampling = false;
    /// What older saves kept instead of `SecondsToNextSample`: the wall-clock time of the last sample, or of the
    /// start, in the round-trip form. Read, never written.
    OptionalText LastSampleTime = "";
    /// Null until one is read or a list is assigned.
    Ref<List<DataPointModel>> DataPoints;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
