#pragma once

#include "model/Enums.h"
#include "model/gui/GUIWidgetModels.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Model::GUI {

/// One axis of a chart.
class GUIAxisModel : public GUILabelModel {
    OBJECT(GUIAxisModel, GUILabelModel)

public:
    OptionalText Label;
    OptionalText Format = "{0}";
    float Min = 0;
    OptionalText Max = "0";
    OptionalText Numbers;
    /// The span of a time axis.
    double TimeInMinutes = 1;
    float Interval = 1;
    float Thickness = 1;
    Vector2 NumbersOffset = Vector2::Zero();
    bool IsLogarithmic = false;
    bool IsNumbersVisible = true;
};

/// The axes of a chart.
class GUIAxesModel : public GUIViewBaseModel {
    OBJECT(GUIAxesModel, GUIViewBaseModel)

public:
    GUIAxesModel();

    OnDemand<List<GUIAxisModel>> Axes;

    ModelLists GetChildModelCollections() const override;
};

/// One series of a chart.
class GUISeriesModel : public GUIImageModel {
    OBJECT(GUISeriesModel, GUIImageModel)

public:
    Enums::SeriesTypes Type = Enums::SeriesTypes::Chart;
    float Thickness = 1;
    bool UseSecondaryAxis = false;
    OptionalText DataSource;
    OptionalText History;
};

/// The series of a chart, and where their values come from.
class GUIDataModel : public GUIViewBaseModel {
    OBJECT(GUIDataModel, GUIViewBaseModel)

public:
    GUIDataModel();

    OnDemand<List<GUISeriesModel>> Series;
    /// A binding to the content that holds the simulation.
    OptionalText Content;
    /// No longer supported: a chart refuses data that sets it.
    OptionalText IsRunning;
    OptionalText XAxisHistory;
    OptionalText XDataSource;

    ModelLists GetChildModelCollections() const override;
};

/// Plots values against axes as laboratory time passes.
class GUIChartModel : public GUIImageModel {
    OBJECT(GUIChartModel, GUIImageModel)

public:
    Ref<GUIAxesModel> GUIAxes;
    Ref<GUIDataModel> GUIData;
    /// Determines how many iterations should be skipped. Value 1 means that 1 iteration will always be skipped each
    /// time. Defaults to 0.
    int IterationSkip = 0;
    Vector2 GridSize = Vector2{1, 1};

    ChildModels GetChildModels() const override;
};

} // namespace Zemra::Zarar::Model::GUI
