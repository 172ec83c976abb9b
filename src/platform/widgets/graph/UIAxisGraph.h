#pragma once

#include "platform/widgets/graph/GraphParts.h"

namespace Kelvo {

ENUM(AxisGraphKind, Line, Bar, Scatter);

struct GraphAxis {
    VALUE_TYPE(GraphAxis)

    static void Describe(TypeBuilder<GraphAxis>& type);

    float Min = 0;
    float Max = 10;
    int TickCount = 6;
    /// Spread evenly along the axis. With `DerivesLabels` the values of the ticks are shown instead.
    std::vector<std::string> Labels;
    bool DerivesLabels = true;
    /// From the axis line to the labels.
    float LabelSpacing = 10;
    std::string Title;
    /// From the middle of the axis line to the middle of the title.
    Vector2 TitleOffset;
    bool HidesGrid = false;
    bool HasArrow = false;

    bool operator==(const GraphAxis&) const = default;
};

struct GraphSeries {
    VALUE_TYPE(GraphSeries)

    static void Describe(TypeBuilder<GraphSeries>& type);

    std::string Name;
    std::vector<Vector2> Points;
    Color LineColor{0.16f, 0.45f, 0.85f};
    /// Also that of bars.
    Color PointColor{0.16f, 0.45f, 0.85f};
    float LineWidth = 2;
    float PointWidth = 6;
    bool HidesLines = false;

    bool operator==(const GraphSeries&) const = default;
};

/// All that an axis graph shows.
struct AxisGraphSettings {
    AxisGraphKind Kind = AxisGraphKind::Line;
    std::string Title;
    GraphAxis XAxis{.TitleOffset = {0, -42}};
    GraphAxis YAxis{.TitleOffset = {-50, 0}};
    std::vector<GraphSeries> Series;
    float BarWidth = 20;
    Vector2 PaddingLeftRight{65, 30};
    Vector2 PaddingTopBottom{40, 60};

    bool operator==(const AxisGraphSettings&) const = default;
};

/// A line, bar or scatter graph that fills the widget of its object. Its settings are plain fields: it notices
/// their changes late in each frame, or at `Refresh`.
class UIAxisGraph : public Component, public AxisGraphSettings {
    OBJECT(UIAxisGraph, Component)

public:
    /// The objects that draw one axis. Colours, fonts and sizes given to their widgets are kept.
    struct AxisObjects {
        Weak<GameObject> Line;
        Weak<GameObject> Ticks;
        Weak<GameObject> LabelRoot;
        Weak<GameObject> Title;
    };

    /// A graph of 400 by 300 under `parent`, with its middle at the parent's origin.
    static UIAxisGraph& Create(GameObject& parent, AxisGraphKind kind);

    GameObject& GetTitleObject() const { return _title->GetGameObject(); }
    const AxisObjects& GetAxisObjects(bool isX) const { return isX ? _xObjects : _yObjects; }
    UIGraphLegend& GetLegend() const { return *_legend; }
    /// None for an unknown name.
    Ptr<GraphSeries> FindSeries(std::string_view name);
    /// Where a value is drawn, in the graph's space.
    Vector2 ToLocalPoint(Vector2 value) const;

    void Refresh();

protected:
    void OnCreate() override { BuildParts(); }
    void OnLateUpdate() override;

private:
    void BuildParts();
    AxisObjects CreateAxisObjects(const std::string& name);
    /// The point of the axis line at that fraction of the axis's range.
    Vector2 GetAxisPoint(bool isX, float fraction) const;
    void DrawAxis(bool isX);
    void DrawAxisLabels(bool isX);
    void DrawBars(std::size_t index);
    void DrawCurve(const GraphSeries& series);

    Weak<UIWidget> _widget;
    Weak<UILabel> _title;
    Weak<UIShapes> _grid;
    Weak<UIShapes> _plot;
    Weak<UIGraphLegend> _legend;
    AxisObjects _xObjects;
    AxisObjects _yObjects;
    /// Between the axes, and the part of it that the ranges cover; bars need room at both ends.
    Rect _frame;
    Rect _range;
    std::optional<AxisGraphSettings> _shown;
    Rect _shownRect;
};

} // namespace Kelvo
