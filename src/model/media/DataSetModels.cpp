/*
 * Maps data sets, their quantities and the state of a recording under way to document text and
 * back. Each data point keeps its recorded values as a list of numbers, which travels as one
 * attribute through a getter and a setter. The recording attributes of the data set belong
 * together: the interval, the time left, the action with the condition and the sampling flag let a
 * resumed lab record on from where it stopped. The sampling itself is not done here.
 */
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
    // Two entries meet in the name `History`: this one registers the list itself, the next one its
    // text form, which `As` puts under the same name. A rename has to reach both.
    type.Field("History", &DataPointModel::History);
    type.Attribute("HistorySerialized", &DataPointModel::GetHistorySerialized, &DataPointModel::SetHistorySerialized)
        .As("History")
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: the values recorded so far.", "20;20.5;21"});
}

// A null list and an empty one both give an empty text, which is the value left out, so a save
// does not keep the difference between them. The returned optional itself always holds a text.
std::optional<std::string> DataPointModel::GetHistorySerialized() const {
    return History ? Text::Join(";", *History, [](double value) { return Number::ToString(value); }) : "";
}

// Makes a new list first, so the text replaces earlier values and is not added to them.
// `20;20.5;21` gives three entries, 20, 20.5 and 21, in that order.
void DataPointModel::SetHistorySerialized(std::string_view text) {
    History = Make<List<double>>();
    // Leaves an empty list, not null, and keeps an empty text away from the number parser.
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
            "Kept by a save: the data set was recording, and the resumed lab records on with `SecondsToNextSample`. "
            "A document leaves it out."});
    type.Attribute("RecordInterval", &DataSetModel::RecordInterval)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: the seconds between samples of the recording under way."});
    // Zero is a real value here, a sample that is due at once, so "none" has to be negative. With
    // an interval of 2, a kept 0.25 waits a quarter of a second more, and a kept 3 counts as 2.
    type.Attribute("SecondsToNextSample", &DataSetModel::SecondsToNextSample)
        .OmittedAt(-1.0)
        .With(DescriptionAttribute{
            "Kept by a save: the seconds of the device's time that were left until the next sample of the recording "
            "under way. They count on once the resumed lab goes on, so that the time the lab was closed is not "
            "counted. A negative value means none; one above `RecordInterval` counts as the interval.",
            "0.25"});
    type.Attribute("RecordConditionAction", &DataSetModel::RecordConditionAction)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Kept by a save: the `StartRecordData` whose `RecordDataConditions` the recording under way samples "
            "under, by its hashed path or its id. The resumed recording watches that condition again; without such "
            "an action it comes back idle with what it recorded."});
    type.Attribute("IsSampling", &DataSetModel::IsSampling)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save: the recording that samples while a condition holds was sampling, as its condition held "
            "when it last looked. It looks again at its next sample time."});
    // Stays out of a new save through `OmittedAt` alone, that is, while the field holds an empty
    // text.
    type.Attribute("LastSampleTime", &DataSetModel::LastSampleTime)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Read from older saves, never written: the wall-clock time (UTC) of the last sample of the recording "
            "under way. A resume soon after it keeps the time left to the next sample; after a longer absence the "
            "next sample comes a whole `RecordInterval` after the lab goes on."});
    type.Repeated("DataPoints", &DataSetModel::DataPoints).Item<DataPointModel>("DataPoint");
}

// `DataPoints` is a plain reference that starts out null, unlike the `History` of a point, which
// is made on demand. It is handed on as it stands.
ModelLists DataSetModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), DataPoints);
}

} // namespace Zemra::Zarar::Model
