#include "model/media/DataSetModels.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/Annotations.h"

namespace Zemra::Zarar::Model {

DataPointModel::DataPointModel() = default;

void DataPointModel::Describe(TypeBuilder<DataPointModel>& type) {
    DescribeElement(type, "One quantity of a data set, such as a temperature, with the values recorded for it.");
    type.Attribute("Name", &DataPointModel::Name)
        .OmittedAt("")
        .With(DescriptionAttribute{"The name of the quantity, as a chart shows it."});
    type.Attribute("Value", &DataPointModel::Value)
        .OmittedAt("0")
        .With(DescriptionAttribute{"The quantity recorded: a number or a binding."});
    type.Field("History", &DataPointModel::History);
    type.Attribute("HistorySerialized", &DataPointModel::GetHistorySerialized, &DataPointModel::SetHistorySerialized)
        .As("History")
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: the values recorded so far.", "20;20.5;21"});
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
    DescribeElement(type, "Samples its data points at an interval, for charts and tables.");
    type.Attribute("IsRecording", &DataSetModel::IsRecording)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save: the data set was recording. With `LastSampleTime` the resumed lab records on; without "
            "it (a recording that samples only while a condition holds) it comes back idle. A document leaves it "
            "out."});
    type.Attribute("RecordInterval", &DataSetModel::RecordInterval)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: the seconds between samples of the recording under way."});
    type.Attribute("LastSampleTime", &DataSetModel::LastSampleTime)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Kept by a save: the wall-clock time (UTC) of the last sample of the recording under way, or of its "
            "start, from which the resumed lab takes its next sample after `RecordInterval`."});
    type.Repeated("DataPoints", &DataSetModel::DataPoints).Item<DataPointModel>("DataPoint");
}

ModelLists DataSetModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), DataPoints);
}

} // namespace Zemra::Zarar::Model
