#pragma once

#include "model/BaseModel.h"
#include "model/gui/GUIWidgetModels.h"

namespace Zemra::Zarar::Model::GUI {

/// One axis of a graph.
class GUIGraphAxisModel : public BaseModel {
    OBJECT(GUIGraphAxisModel, BaseModel)

public:
    NESTED_ENUM(AxisType, X, Y);

    GUIGraphAxisModel();

    std::optional<std::string> Title = "";
    std::optional<std::string> Min = "0";
    std::optional<std::string> Max = "1";
    std::optional<std::string> Interval = "0.1";
    std::optional<std::string> TitleOffset = "0";
    std::optional<std::string> LineColor = "255,255,255,255";
    std::optional<std::string> LabelColor = "255,255,255,255";
    std::optional<std::string> TitleColor = "255,255,255,255";
    std::optional<std::string> LabelFontSize = "20";
    std::optional<std::string> TitleFontSize = "20";
    std::optional<std::string> IsGridVisible = "false";
    std::optional<std::string> CustomLabels = "";
};

/// The two axes of a graph.
class GUIGraphAxesModel : public BaseModel {
    OBJECT(GUIGraphAxesModel, BaseModel)

public:
    Ref<GUIGraphAxisModel> GraphAxisX;
    Ref<GUIGraphAxisModel> GraphAxisY;

    ChildModels GetChildModels() const override;
};

/// The slices of a pie graph.
class GUIGraphPieModel : public BaseModel {
    OBJECT(GUIGraphPieModel, BaseModel)

public:
    GUIGraphPieModel();

    std::optional<std::string> BackgroundOffset = "0";
    /// The largest number of slices.
    std::optional<std::string> MaxSlice = "0";
    std::optional<std::string> IncludeOthers = "true";
    std::optional<std::string> IncludeOthersColor = "White";
    std::optional<std::string> IncludeOthersLabel = "";
    std::optional<std::string> Colors;
    std::optional<std::string> Labels;
    std::optional<std::string> DataSource;
    std::optional<std::string> IsLegendVisible = "true";
    std::optional<std::string> LegendPosition = "Right";
};

/// The values of a series that are given in the document.
class GUIGraphSeriesValuesModel : public BaseModel {
    OBJECT(GUIGraphSeriesValuesModel, BaseModel)

public:
    std::optional<std::string> X;
    std::optional<std::string> Y;
};

/// One series of a graph.
class GUIGraphSeriesModel : public BaseModel {
    OBJECT(GUIGraphSeriesModel, BaseModel)

public:
    std::optional<std::string> DataSource;
    std::optional<std::string> LineColor = "255, 255, 255, 255";
    std::optional<std::string> PointColor = "255, 255, 255, 255";
    std::optional<std::string> LineWidth = "0.1";
    std::optional<std::string> PointWidth = "10";
    Ref<GUIGraphSeriesValuesModel> Values;

    ChildModels GetChildModels() const override;
};

/// A line, bar, scatter or pie graph.
class GUIGraphModel : public GUIWidgetModel {
    OBJECT(GUIGraphModel, GUIWidgetModel)

public:
    NESTED_ENUM(GraphType, Line, Bar, ScatterPlot, Pie);

    GraphType Type = GraphType::Line;
    std::optional<std::string> BarWidth = "10";
    std::optional<std::string> TitleColor = "255, 255, 255, 255";
    std::optional<std::string> TitleFontSize = "20";
    Ref<GUIGraphAxesModel> GUIGraphAxes;
    /// Null until read or assigned.
    Ref<List<GUIGraphSeriesModel>> GraphData;
    Ref<GUIGraphPieModel> GUIGraphPie;

    ChildModels GetChildModels() const override;
    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model::GUI
