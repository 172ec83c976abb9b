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
    /// Null until one is read or a list is assigned.
    Ref<List<DataPointModel>> DataPoints;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
