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

    OptionalText Title = "";
    OptionalText Min = "0";
    OptionalText Max = "1";
    OptionalText Interval = "0.1";
    OptionalText TitleOffset = "0";
    OptionalText LineColor = "255,255,255,255";
    OptionalText LabelColor = "255,255,255,255";
    OptionalText TitleColor = "255,255,255,255";
    OptionalText LabelFontSize = "20";
    OptionalText TitleFontSize = "20";
    OptionalText IsGridVisible = "false";
    OptionalText CustomLabels = "";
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

    OptionalText BackgroundOffset = "0";
    /// The largest number of slices.
    OptionalText MaxSlice = "0";
    OptionalText IncludeOthers = "true";
    OptionalText IncludeOthersColor = "White";
    OptionalText IncludeOthersLabel = "";
    OptionalText Colors;
    OptionalText Labels;
    OptionalText DataSource;
    OptionalText IsLegendVisible = "true";
    OptionalText LegendPosition = "Right";
};

/// The values of a series that are given in the document.
class GUIGraphSeriesValuesModel : public BaseModel {
    OBJECT(GUIGraphSeriesValuesModel, BaseModel)

public:
    OptionalText X;
    OptionalText Y;
};

/// One series of a graph.
class GUIGraphSeriesModel : public BaseModel {
    OBJECT(GUIGraphSeriesModel, BaseModel)

public:
    OptionalText DataSource;
    OptionalText LineColor = "255, 255, 255, 255";
    OptionalText PointColor = "255, 255, 255, 255";
    OptionalText LineWidth = "0.1";
    OptionalText PointWidth = "10";
    Ref<GUIGraphSeriesValuesModel> Values;

    ChildModels GetChildModels() const override;
};

/// A line, bar, scatter or pie graph.
class GUIGraphModel : public GUIWidgetModel {
    OBJECT(GUIGraphModel, GUIWidgetModel)

public:
    NESTED_ENUM(GraphType, Line, Bar, ScatterPlot, Pie);

    GraphType Type = GraphType::Line;
    OptionalText BarWidth = "10";
    OptionalText TitleColor = "255, 255, 255, 255";
    OptionalText TitleFontSize = "20";
    Ref<GUIGraphAxesModel> GUIGraphAxes;
    /// Null until read or assigned.
    Ref<List<GUIGraphSeriesModel>> GraphData;
    Ref<GUIGraphPieModel> GUIGraphPie;

    ChildModels GetChildModels() const override;
    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model::GUI
