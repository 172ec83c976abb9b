#include "model/gui/GUIGraphModels.h"

namespace Zemra::Zarar::Model::GUI {

GUIGraphAxisModel::GUIGraphAxisModel() = default;

void GUIGraphAxisModel::Describe(TypeBuilder<GUIGraphAxisModel>& type) {
    type.Attribute("Title", &GUIGraphAxisModel::Title).OmittedAt("");
    type.Attribute("Min", &GUIGraphAxisModel::Min).OmittedAt("0");
    type.Attribute("Max", &GUIGraphAxisModel::Max).OmittedAt("1");
    type.Attribute("Interval", &GUIGraphAxisModel::Interval).OmittedAt("0.1");
    type.Attribute("TitleOffset", &GUIGraphAxisModel::TitleOffset).OmittedAt("0");
    type.Attribute("LineColor", &GUIGraphAxisModel::LineColor).OmittedAt("255,255,255,255");
    type.Attribute("LabelColor", &GUIGraphAxisModel::LabelColor).OmittedAt("255,255,255,255");
    type.Attribute("TitleColor", &GUIGraphAxisModel::TitleColor).OmittedAt("255,255,255,255");
    type.Attribute("LabelFontSize", &GUIGraphAxisModel::LabelFontSize).OmittedAt("20");
    type.Attribute("TitleFontSize", &GUIGraphAxisModel::TitleFontSize).OmittedAt("20");
    type.Attribute("IsGridVisible", &GUIGraphAxisModel::IsGridVisible).OmittedAt("false");
    type.Attribute("CustomLabels", &GUIGraphAxisModel::CustomLabels).OmittedAt("");
}

void GUIGraphAxesModel::Describe(TypeBuilder<GUIGraphAxesModel>& type) {
    type.Element("GraphAxisX", &GUIGraphAxesModel::GraphAxisX);
    type.Element("GraphAxisY", &GUIGraphAxesModel::GraphAxisY);
}

ChildModels GUIGraphAxesModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {GraphAxisX, GraphAxisY});
}

GUIGraphPieModel::GUIGraphPieModel() = default;

void GUIGraphPieModel::Describe(TypeBuilder<GUIGraphPieModel>& type) {
    type.Attribute("BackgroundOffset", &GUIGraphPieModel::BackgroundOffset).OmittedAt("0");
    type.Attribute("MaxSlice", &GUIGraphPieModel::MaxSlice).OmittedAt("0");
    type.Attribute("IncludeOthers", &GUIGraphPieModel::IncludeOthers).OmittedAt("true");
    type.Attribute("IncludeOthersColor", &GUIGraphPieModel::IncludeOthersColor).OmittedAt("White");
    type.Attribute("IncludeOthersLabel", &GUIGraphPieModel::IncludeOthersLabel).OmittedAt("");
    type.Attribute("Colors", &GUIGraphPieModel::Colors);
    type.Attribute("Labels", &GUIGraphPieModel::Labels);
    type.Attribute("DataSource", &GUIGraphPieModel::DataSource);
    type.Attribute("IsLegendVisible", &GUIGraphPieModel::IsLegendVisible).OmittedAt("true");
    type.Attribute("LegendPosition", &GUIGraphPieModel::LegendPosition).OmittedAt("Right");
}

void GUIGraphSeriesValuesModel::Describe(TypeBuilder<GUIGraphSeriesValuesModel>& type) {
    type.Attribute("X", &GUIGraphSeriesValuesModel::X);
    type.Attribute("Y", &GUIGraphSeriesValuesModel::Y);
}

void GUIGraphSeriesModel::Describe(TypeBuilder<GUIGraphSeriesModel>& type) {
    type.Attribute("DataSource", &GUIGraphSeriesModel::DataSource);
    type.Attribute("LineColor", &GUIGraphSeriesModel::LineColor);
    type.Attribute("PointColor", &GUIGraphSeriesModel::PointColor);
    type.Attribute("LineWidth", &GUIGraphSeriesModel::LineWidth);
    type.Attribute("PointWidth", &GUIGraphSeriesModel::PointWidth);
    type.Element("Values", &GUIGraphSeriesModel::Values);
}

ChildModels GUIGraphSeriesModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Values});
}

void GUIGraphModel::Describe(TypeBuilder<GUIGraphModel>& type) {
    type.Attribute("Type", &GUIGraphModel::Type).OmittedAt(GraphType::Line);
    type.Attribute("BarWidth", &GUIGraphModel::BarWidth).OmittedAt("10");
    type.Attribute("TitleColor", &GUIGraphModel::TitleColor).OmittedAt("255, 255, 255, 255");
    type.Attribute("TitleFontSize", &GUIGraphModel::TitleFontSize).OmittedAt("20");
    type.Element("GUIGraphAxes", &GUIGraphModel::GUIGraphAxes);
    type.List("GraphData", &GUIGraphModel::GraphData).Item<GUIGraphSeriesModel>("GUIGraphSeries");
    type.Element("GUIGraphPie", &GUIGraphModel::GUIGraphPie);
}

ChildModels GUIGraphModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {GUIGraphAxes, GUIGraphPie});
}

ModelLists GUIGraphModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {GraphData});
}

} // namespace Zemra::Zarar::Model::GUI
