#include "model/gui/GUIChartModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::GUI {

void GUIAxisModel::Describe(TypeBuilder<GUIAxisModel>& type) {
    type.Attribute("Label", &GUIAxisModel::Label);
    type.Attribute("Format", &GUIAxisModel::Format).OmittedAt("{0}");
    type.Attribute("Min", &GUIAxisModel::Min).OmittedAt(0);
    type.Attribute("Max", &GUIAxisModel::Max).OmittedAt("0");
    type.Attribute("Numbers", &GUIAxisModel::Numbers);
    type.Attribute("TimeInMinutes", &GUIAxisModel::TimeInMinutes).OmittedAt(1);
    type.Attribute("Interval", &GUIAxisModel::Interval).OmittedAt(1);
    type.Attribute("Thickness", &GUIAxisModel::Thickness).OmittedAt(1);
    type.Attribute("NumbersOffset", &GUIAxisModel::NumbersOffset).OmittedAt(Vector2::Zero());
    type.Attribute("IsLogarithmic", &GUIAxisModel::IsLogarithmic).OmittedAt(false);
    type.Attribute("IsNumbersVisible", &GUIAxisModel::IsNumbersVisible).OmittedAt(true);
}

GUIAxesModel::GUIAxesModel() = default;

void GUIAxesModel::Describe(TypeBuilder<GUIAxesModel>& type) {
    type.Repeated("Axes", &GUIAxesModel::Axes).Item<GUIAxisModel>("GUIAxis");
}

ModelLists GUIAxesModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Axes});
}

void GUISeriesModel::Describe(TypeBuilder<GUISeriesModel>& type) {
    type.Attribute("Type", &GUISeriesModel::Type).OmittedAt(Enums::SeriesTypes::Chart);
    type.Attribute("Thickness", &GUISeriesModel::Thickness).OmittedAt(1);
    type.Attribute("UseSecondaryAxis", &GUISeriesModel::UseSecondaryAxis).OmittedAt(false);
    type.Attribute("DataSource", &GUISeriesModel::DataSource);
    type.Attribute("History", &GUISeriesModel::History);
}

GUIDataModel::GUIDataModel() = default;

void GUIDataModel::Describe(TypeBuilder<GUIDataModel>& type) {
    type.Repeated("Series", &GUIDataModel::Series).Item<GUISeriesModel>("GUISeries");
    type.Attribute("Content", &GUIDataModel::Content);
    type.Attribute("IsRunning", &GUIDataModel::IsRunning);
    type.Attribute("XAxisHistory", &GUIDataModel::XAxisHistory);
    type.Attribute("XDataSource", &GUIDataModel::XDataSource);
}

ModelLists GUIDataModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Series});
}

void GUIChartModel::Describe(TypeBuilder<GUIChartModel>& type) {
    type.Element("GUIAxes", &GUIChartModel::GUIAxes);
    type.Element("GUIData", &GUIChartModel::GUIData);
    type.Attribute("IterationSkip", &GUIChartModel::IterationSkip)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Determines how many iterations should be skipped. Value 1 means that 1 iteration "
                                   "will always be skipped each time. Defaults to 0."});
    type.Attribute("GridSize", &GUIChartModel::GridSize).OmittedAt(Vector2{1, 1});
}

ChildModels GUIChartModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {GUIAxes, GUIData});
}

} // namespace Zemra::Zarar::Model::GUI
