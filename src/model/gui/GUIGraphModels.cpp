/*
 * Gives the fields of the graph models their text names and reports the models that they hold.
 * Together these form a tree: a graph has axes, a list of series and a pie, the axes have an x and
 * a y axis, and a series has its values. Single children are returned by GetChildModels, while the
 * list of series is returned by GetChildModelCollections, so a walk over the whole tree has to
 * call both. The Describe functions only register names, defaults and help texts, and touch no
 * instance.
 */
#include "model/gui/GUIGraphModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::GUI {

// Defaulted outside the class, which makes it a user-provided constructor with its definition in
// this file. GUIGraphPieModel does the same.
GUIGraphAxisModel::GUIGraphAxisModel() = default;

// The defaults are written as text throughout, for numbers, colours and flags alike, as in 0.1,
// 255,255,255,255 and false.
void GUIGraphAxisModel::Describe(TypeBuilder<GUIGraphAxisModel>& type) {
    DescribeElement(type, "One axis of a graph: its range, its ticks and how its line, labels and title look.");
    type.Attribute("Title", &GUIGraphAxisModel::Title)
        .OmittedAt("")
        .With(DescriptionAttribute{"The axis's title.", "pH"});
    type.Attribute("Min", &GUIGraphAxisModel::Min).OmittedAt("0").With(DescriptionAttribute{"The value at its start."});
    type.Attribute("Max", &GUIGraphAxisModel::Max).OmittedAt("1").With(DescriptionAttribute{"The value at its end."});
    // The defaults divide the range from 0 to 1 into ten spans of 0.1. Interval is a distance and
    // not a count, so it should change with the range: a pH axis from 0 to 14 would get 140 spans
    // at 0.1, but seven at an interval of 2.
    type.Attribute("Interval", &GUIGraphAxisModel::Interval)
        .OmittedAt("0.1")
        .With(DescriptionAttribute{"The distance between two ticks."});
    type.Attribute("TitleOffset", &GUIGraphAxisModel::TitleOffset)
        .OmittedAt("0")
        .With(DescriptionAttribute{"How far the title stands from the axis."});
    type.Attribute("LineColor", &GUIGraphAxisModel::LineColor)
        .OmittedAt("255,255,255,255")
        .With(DescriptionAttribute{"The colour of its line."});
    type.Attribute("LabelColor", &GUIGraphAxisModel::LabelColor)
        .OmittedAt("255,255,255,255")
        .With(DescriptionAttribute{"The colour of the ticks' labels."});
    type.Attribute("TitleColor", &GUIGraphAxisModel::TitleColor)
        .OmittedAt("255,255,255,255")
        .With(DescriptionAttribute{"The colour of its title."});
    type.Attribute("LabelFontSize", &GUIGraphAxisModel::LabelFontSize)
        .OmittedAt("20")
        .With(DescriptionAttribute{"The size of the ticks' labels, in pixels."});
    type.Attribute("TitleFontSize", &GUIGraphAxisModel::TitleFontSize)
        .OmittedAt("20")
        .With(DescriptionAttribute{"The size of its title, in pixels."});
    type.Attribute("IsGridVisible", &GUIGraphAxisModel::IsGridVisible)
        .OmittedAt("false")
        .With(DescriptionAttribute{"Grid lines are drawn across the graph at its ticks."});
    // Replaces what is written at the ticks, not where they stand: their places still follow from
    // Min, Max and Interval.
    type.Attribute("CustomLabels", &GUIGraphAxisModel::CustomLabels)
        .OmittedAt("")
        .With(DescriptionAttribute{"A binding to texts written at the ticks in place of their numbers.",
                                   "{Binding Labels, ElementId=Analysis}"});
}

void GUIGraphAxesModel::Describe(TypeBuilder<GUIGraphAxesModel>& type) {
    DescribeElement(type, "The two axes of a graph.");
    type.Element("GraphAxisX", &GUIGraphAxesModel::GraphAxisX).With(DescriptionAttribute{"The x axis."});
    type.Element("GraphAxisY", &GUIGraphAxesModel::GraphAxisY).With(DescriptionAttribute{"The y axis."});
}

// Adds the x axis and then the y axis to the children of the base class. An axis left out of this
// list would still be registered by Describe, but a walk through GetChildModels would not reach
// it.
ChildModels GUIGraphAxesModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), GraphAxisX, GraphAxisY);
}

GUIGraphPieModel::GUIGraphPieModel() = default;

void GUIGraphPieModel::Describe(TypeBuilder<GUIGraphPieModel>& type) {
    DescribeElement(type, "The slices of a pie graph: their values, labels and colours.");
    type.Attribute("BackgroundOffset", &GUIGraphPieModel::BackgroundOffset)
        .OmittedAt("0")
        .With(DescriptionAttribute{"How far the pie's shadow stands from it."});
    // With five values and a limit of 3, two values lie beyond it, and these are what
    // IncludeOthers gathers into one slice. At the default 0 nothing lies beyond the limit, so the
    // three IncludeOthers attributes have nothing to act on.
    type.Attribute("MaxSlice", &GUIGraphPieModel::MaxSlice)
        .OmittedAt("0")
        .With(DescriptionAttribute{"The most slices shown; the rest go into one. 0 shows all."});
    type.Attribute("IncludeOthers", &GUIGraphPieModel::IncludeOthers)
        .OmittedAt("true")
        .With(DescriptionAttribute{"The values beyond `MaxSlice` are shown as one slice."});
    type.Attribute("IncludeOthersColor", &GUIGraphPieModel::IncludeOthersColor)
        .OmittedAt("White")
        .With(DescriptionAttribute{"The colour of that slice."});
    type.Attribute("IncludeOthersLabel", &GUIGraphPieModel::IncludeOthersLabel)
        .OmittedAt("")
        .With(DescriptionAttribute{"The label of that slice.", "Others"});
    // Colors, Labels and DataSource are three separate bindings, and their lengths are not
    // compared here. Whoever supplies them has to keep the lists in step, with five values matched
    // by five labels and five colours.
    type.Attribute("Colors", &GUIGraphPieModel::Colors)
        .With(DescriptionAttribute{"A binding to the colours of the slices.", "{Binding Colors, ElementId=Analysis}"});
    type.Attribute("Labels", &GUIGraphPieModel::Labels)
        .With(DescriptionAttribute{"A binding to the labels of the slices.", "{Binding Names, ElementId=Analysis}"});
    type.Attribute("DataSource", &GUIGraphPieModel::DataSource)
        .With(DescriptionAttribute{"A binding to the values of the slices.", "{Binding Shares, ElementId=Analysis}"});
    type.Attribute("IsLegendVisible", &GUIGraphPieModel::IsLegendVisible)
        .OmittedAt("true")
        .With(DescriptionAttribute{"The legend shows."});
    type.Attribute("LegendPosition", &GUIGraphPieModel::LegendPosition)
        .OmittedAt("Right")
        .With(DescriptionAttribute{"Where the legend stands beside the pie."});
}

// How X and Y are read depends on the DataSource of the series that holds them: as bindings
// applied to its items if it is bound, else as lists of numbers. For the latter, X as 1;2;3 with Y
// as 4;5;6 describes the points 1,4 and 2,5 and 3,6.
void GUIGraphSeriesValuesModel::Describe(TypeBuilder<GUIGraphSeriesValuesModel>& type) {
    DescribeElement(type, "The x and y values of a graph's series.");
    type.Attribute("X", &GUIGraphSeriesValuesModel::X)
        .With(DescriptionAttribute{"With a bound `DataSource`, a binding read from each of its items, which gives that "
                                   "point's x; without one, the x values as numbers apart by `;`."});
    type.Attribute("Y", &GUIGraphSeriesValuesModel::Y)
        .With(DescriptionAttribute{"As `X`, for the points' y.", "{Binding Ph}"});
}

void GUIGraphSeriesModel::Describe(TypeBuilder<GUIGraphSeriesModel>& type) {
    DescribeElement(type, "One line of a graph.");
    // In the text form a comma joins the x and y of one point and a semicolon parts the points:
    // 1,4;2,5 is two points, and Values is not needed for them. The bound form does need Values,
    // whose bindings pick x and y out of an item.
    type.Attribute("DataSource", &GUIGraphSeriesModel::DataSource)
        .With(DescriptionAttribute{"A binding to a list whose items give one point each, through the bindings of "
                                   "`Values`; or the points as text, `x,y` pairs apart by `;`."});
    type.Attribute("LineColor", &GUIGraphSeriesModel::LineColor).With(DescriptionAttribute{"The colour of its line."});
    type.Attribute("PointColor", &GUIGraphSeriesModel::PointColor)
        .With(DescriptionAttribute{"The colour of its points."});
    type.Attribute("LineWidth", &GUIGraphSeriesModel::LineWidth).With(DescriptionAttribute{"The width of its line."});
    type.Attribute("PointWidth", &GUIGraphSeriesModel::PointWidth)
        .With(DescriptionAttribute{"The width of its points, in pixels."});
    type.Element("Values", &GUIGraphSeriesModel::Values).With(DescriptionAttribute{"The series' values."});
}

// Values is the one child that a series adds to those of its base class.
ChildModels GUIGraphSeriesModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Values);
}

void GUIGraphModel::Describe(TypeBuilder<GUIGraphModel>& type) {
    DescribeElement(type, "A line, bar, scatter-plot or pie graph of values that the lab gives.");
    // Type tells which parts count: GraphData for Line, Bar and ScatterPlot, GUIGraphPie for Pie.
    // The parts are registered and reported whatever the type, so a graph may hold both.
    type.Attribute("Type", &GUIGraphModel::Type)
        .OmittedAt(GraphType::Line)
        .With(DescriptionAttribute{"`Line`, `Bar`, `ScatterPlot` or `Pie`."});
    type.Attribute("BarWidth", &GUIGraphModel::BarWidth)
        .OmittedAt("10")
        .With(DescriptionAttribute{"The width of a bar, in pixels."});
    // Written with spaces after the commas, unlike the axis colours above; both spell opaque
    // white.
    type.Attribute("TitleColor", &GUIGraphModel::TitleColor)
        .OmittedAt("255, 255, 255, 255")
        .With(DescriptionAttribute{"The colour of the graph's title."});
    type.Attribute("TitleFontSize", &GUIGraphModel::TitleFontSize)
        .OmittedAt("20")
        .With(DescriptionAttribute{"The size of the title's letters, in pixels."});
    type.Element("GUIGraphAxes", &GUIGraphModel::GUIGraphAxes).With(DescriptionAttribute{"The graph's axes."});
    // The list element is called GraphData, and the entries inside it GUIGraphSeries, without the
    // Model ending of their class.
    type.List("GraphData", &GUIGraphModel::GraphData)
        .Item<GUIGraphSeriesModel>("GUIGraphSeries")
        .With(DescriptionAttribute{"The lines of a line, bar or scatter-plot graph."});
    type.Element("GUIGraphPie", &GUIGraphModel::GUIGraphPie).With(DescriptionAttribute{"The slices of a pie graph."});
}

// Lists the single children only. The series are left to GetChildModelCollections, so code that
// calls this function alone does not see them.
ChildModels GUIGraphModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), GUIGraphAxes, GUIGraphPie);
}

// Adds the list of series to the collections of the base class. It hands over the list as one
// collection, not its series one by one.
ModelLists GUIGraphModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), GraphData);
}

} // namespace Zemra::Zarar::Model::GUI
