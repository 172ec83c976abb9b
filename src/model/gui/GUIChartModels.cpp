/*
 * Ties a chart to its document elements: axes, series and the source of the values. The chart
 * holds one model for its axes and one for its data, and these hold the lists of axes and series,
 * so a walk over the models passes through both levels. Some attributes are settings by an author,
 * while others, such as the shown range and the histories, are written as the chart runs so that a
 * save can bring back what was drawn.
 */
#include "model/gui/GUIChartModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::GUI {

void GUIAxisModel::Describe(TypeBuilder<GUIAxisModel>& type) {
    DescribeElement(type, "The attributes of an axis of a chart: its line, its caption and its numbers.");
    type.Attribute("Label", &GUIAxisModel::Label).With(DescriptionAttribute{"The axis's caption.", "Volume (ml)"});
    // The text is a format pattern: `{0:F1}` writes 2 as `2.0`, and text around the braces is
    // kept.
    type.Attribute("Format", &GUIAxisModel::Format)
        .OmittedAt("{0}")
        .With(DescriptionAttribute{"How its numbers are written, with `{0}` for the number, such as `{0:F1}`."});
    type.Attribute("Min", &GUIAxisModel::Min)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Kept with the axis; the chart does not read it: the x axis starts at the first of `Numbers`, or at 0, "
            "and a y axis at 0."});
    // Given as text, since it may hold several values. With `10,20,50` the axis ends at 10 until
    // the data passes 10, say at 12, then ends at 20, and after 20 is passed at 50. The values
    // must rise for these steps to work.
    type.Attribute("Max", &GUIAxisModel::Max)
        .OmittedAt("0")
        .With(DescriptionAttribute{"The value at its end, or rising values apart by commas, such as `10,20,50`: the "
                                   "axis ends at the first and steps to the next each time the data passes it (a y "
                                   "axis always, the x axis when its values come from a binding)."});
    // This is the current state of the axis, while `Max` is the plan for it. Once `10,20,50` has
    // stepped on to its second value, an axis that starts at 0 has `0,20` here.
    type.Attribute("Numbers", &GUIAxisModel::Numbers)
        .With(DescriptionAttribute{"The first and last numbers of the axis as it is shown, apart by a comma; the "
                                   "chart writes it as its range changes, and none runs from 0 to `Max`.",
                                   "0,20"});
    // With 5, half an hour of lab time covers 30 / 5 = 6 units of the axis.
    type.Attribute("TimeInMinutes", &GUIAxisModel::TimeInMinutes)
        .OmittedAt(1)
        .With(DescriptionAttribute{"For a time axis, the minutes of lab time that one unit along it stands for."});
    type.Attribute("Interval", &GUIAxisModel::Interval)
        .OmittedAt(1)
        .With(DescriptionAttribute{"The distance between two numbers along it."});
    type.Attribute("Thickness", &GUIAxisModel::Thickness)
        .OmittedAt(1)
        .With(DescriptionAttribute{"The thickness of its line, in pixels."});
    type.Attribute("NumbersOffset", &GUIAxisModel::NumbersOffset)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"How far, `x,y` in pixels, its numbers stand from their places."});
    type.Attribute("IsLogarithmic", &GUIAxisModel::IsLogarithmic)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Its scale is logarithmic."});
    type.Attribute("IsNumbersVisible", &GUIAxisModel::IsNumbersVisible)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Its numbers show."});
}

GUIAxesModel::GUIAxesModel() = default;

void GUIAxesModel::Describe(TypeBuilder<GUIAxesModel>& type) {
    DescribeElement(type, "The axes of a chart: the x axis, the y axis and a second y axis.");
    type.Repeated("Axes", &GUIAxesModel::Axes).Item<GUIAxisModel>("GUIAxis");
}

// Adds the axes to the lists that the base reports; leaving out the call to the base would hide
// its own lists from a walk.
ModelLists GUIAxesModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Axes);
}

void GUISeriesModel::Describe(TypeBuilder<GUISeriesModel>& type) {
    DescribeElement(type, "The attributes of a series of a chart: what it draws and where its values come from.");
    // `Chart` and `Scatter` collect one point after another, so what they show depends on earlier
    // iterations. `Plot` is replaced as a whole at each one.
    type.Attribute("Type", &GUISeriesModel::Type)
        .OmittedAt(Enums::SeriesTypes::Chart)
        .With(DescriptionAttribute{
            "How the series is drawn: `Chart` as a line that grows by a point at each counted "
            "iteration, `Scatter` as the same points drawn as dots, `Plot` as the whole plots (sets of lines) "
            "that its `DataSource` gives, drawn again at each iteration."});
    type.Attribute("Thickness", &GUISeriesModel::Thickness)
        .OmittedAt(1)
        .With(DescriptionAttribute{"The thickness of its line, in pixels."});
    type.Attribute("UseSecondaryAxis", &GUISeriesModel::UseSecondaryAxis)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It is drawn against the second y axis."});
    // A binding is read again as the simulation goes on, whereas a formula with a range, such as
    // `{x,0,50}`, gives all its values at once and does not follow the lab.
    type.Attribute("DataSource", &GUISeriesModel::DataSource)
        .With(DescriptionAttribute{
            "A binding to the value that it draws; for a `Chart` or `Scatter`, a formula in `x` with "
            "its range, such as `Sin(x), {x,0,50}`, draws its values once.",
            "{Binding Ph, ElementId=Flask}"});
    // Holds only this series' values; the x values they are drawn against are kept once for the
    // whole chart data, in `XAxisHistory`.
    type.Attribute("History", &GUISeriesModel::History)
        .With(DescriptionAttribute{"Kept by a save: the values drawn so far."});
}

GUIDataModel::GUIDataModel() = default;

void GUIDataModel::Describe(TypeBuilder<GUIDataModel>& type) {
    DescribeElement(type, "Where a chart's values come from: the content whose simulation drives it.");
    type.Repeated("Series", &GUIDataModel::Series).Item<GUISeriesModel>("GUISeries");
    type.Attribute("Content", &GUIDataModel::Content)
        .With(DescriptionAttribute{"A binding to the content whose simulation the chart draws.",
                                   "{Binding Contents[0], ElementId=Plate}"});
    type.Attribute("IsRunning", &GUIDataModel::IsRunning)
        .With(DescriptionAttribute{"No longer read: a chart whose data gives it is refused when it loads."});
    // Shared by the series, so it belongs with their `History` texts: a resumed chart needs both
    // to put its points back in place.
    type.Attribute("XAxisHistory", &GUIDataModel::XAxisHistory)
        .With(DescriptionAttribute{"Kept by a save: the x values drawn so far."});
    // With a binding here the x axis can also step through the values of its `Max`, which it does
    // not do when it shows lab time.
    type.Attribute("XDataSource", &GUIDataModel::XDataSource)
        .With(DescriptionAttribute{"A binding to the x values, in place of lab time.",
                                   "{Binding Volume, ElementId=Burette}"});
}

// Reports the series, which a walk reaches only after `GUIChartModel` has reported this model as a
// child.
ModelLists GUIDataModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Series);
}

void GUIChartModel::Describe(TypeBuilder<GUIChartModel>& type) {
    DescribeElement(type, "A chart of simulated or recorded values over a grid.");
    type.Element("GUIAxes", &GUIChartModel::GUIAxes).With(DescriptionAttribute{"The chart's axes."});
    type.Element("GUIData", &GUIChartModel::GUIData).With(DescriptionAttribute{"Where the chart's values come from."});
    // A skip of n draws one iteration in n + 1: 0 draws each, 1 every second and 2 every third.
    type.Attribute("IterationSkip", &GUIChartModel::IterationSkip)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Determines how many iterations should be skipped. Value 1 means that 1 iteration "
                                   "will always be skipped each time. Defaults to 0."});
    type.Attribute("GridSize", &GUIChartModel::GridSize)
        .OmittedAt(Vector2{1, 1})
        .With(DescriptionAttribute{"The size of the cells of its grid, along x and y."});
}

// The axes and the data are single models, so they are reported as children here, while the lists
// inside them go through `GetChildModelCollections`.
ChildModels GUIChartModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), GUIAxes, GUIData);
}

} // namespace Zemra::Zarar::Model::GUI
