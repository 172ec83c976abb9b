#include "model/media/DataSetModels.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Model {

DataPointModel::DataPointModel() = default;

void DataPointModel::Describe(TypeBuilder<DataPointModel>& type) {
    type.Attribute("Name", &DataPointModel::Name).OmittedAt("");
    type.Attribute("Value", &DataPointModel::Value).OmittedAt("0");
    type.Field("History", &DataPointModel::History);
    type.Attribute("HistorySerialized", &DataPointModel::GetHistorySerialized, &DataPointModel::SetHistorySerialized)
        .As("History")
        .OmittedAt("");
}

std::optional<std::string> DataPointModel::GetHistorySerialized() const {
    return History ? Text::Join(";", *History, [](double value) { return Number::ToString(value); }) : "";
}

void DataPointModel::SetHistorySerialized(std::string_view text) {
    History = Make<List<double>>();
    if (text.empty()) {
        return;
    }
    for (const std::string& value : Text::Split(text, ';')) {
        History->Add(Number::ParseDouble(value));
    }
}

void DataSetModel::Describe(TypeBuilder<DataSetModel>& type) {
    type.Attribute("IsRecording", &DataSetModel::IsRecording).OmittedAt(false);
    type.Repeated("DataPoints", &DataSetModel::DataPoints).Item<DataPointModel>("DataPoint");
}

ModelLists DataSetModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {DataPoints});
}

} // namespace Zemra::Zarar::Model
