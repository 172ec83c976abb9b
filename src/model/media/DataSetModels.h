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
    /// The wall-clock time of the last sample, or of the start, of a recording under way that a resume goes on with,
    /// in the round-trip form, which keeps the fractions of a second; empty when there is none.
    OptionalText LastSampleTime = "";
    /// Null until one is read or a list is assigned.
    Ref<List<DataPointModel>> DataPoints;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
