/*
 * Draws a graph with two axes from widgets and shapes, and redraws it whole when its settings, its
 * rectangle or its legend's settings change. BuildParts makes the fixed parts once, and Refresh
 * fills them in. Refresh first lets the legend take its space, then derives _frame, the rectangle
 * that the axes bound, and _range, the part of it onto which the axes' Min and Max fall. The
 * drawing methods read both through ToLocalPoint and GetAxisPoint, so they give right results only
 * after that step.
 */
#include "platform/widgets/graph/UIAxisGraph.h"

#include "platform/widgets/core/WidgetTools.h"

namespace Kelvo {

namespace {

constexpr int MaxTicks = 201;
constexpr float AxisWidth = 2;
constexpr float TickLength = 6;
constexpr float ArrowSize = 10;
constexpr Color GridColor{0.5f, 0.5f, 0.5f, 0.25f};

// A negative count becomes 0, and the upper limit bounds how many tick objects an authored value
// can create.
std::size_t CountTicks(const GraphAxis& axis) {
    return static_cast<std::size_t>(std::clamp(axis.TickCount, 0, MaxTicks));
}

// Spreads the items evenly with one at each end: five give 0, 0.25, 0.5, 0.75 and 1. A single item
// sits at 0, which avoids a division by zero.
float GetFraction(std::size_t index, std::size_t count) {
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0;
}

std::vector<std::string> GetLabelTexts(const GraphAxis& axis) {
    if (!axis.DerivesLabels) {
        return axis.Labels;
    }
    std::vector<std::string> texts;
    for (std::size_t tick = 0; tick < CountTicks(axis); ++tick) {
        // From 0 to 10 with five ticks this gives 0, 2.5, 5, 7.5 and 10, with at most three
        // decimals. The authored Labels are then ignored.
        texts.push_back(Format("{0:0.###}", Mathf::Lerp(axis.Min, axis.Max, GetFraction(tick, CountTicks(axis)))));
    }
    return texts;
}

Vector2 ClampTo(const Rect& rect, Vector2 point) {
    return Vector2::Min(Vector2::Max(point, rect.Min()), rect.Max());
}

/// Cuts a line to a rectangle; false when none of it is inside.
bool ClipLine(const Rect& rect, Vector2& from, Vector2& to) {
    // Points of the line are from + step * t with t between 0 and 1, and each axis narrows that
    // span to enter and leave. A line from x = -10 to 30 against a rectangle from 0 to 20 gets
    // 0.25 and 0.75. The inner min and max make this work for lines in either direction.
    const Vector2 step = to - from;
    float enter = 0;
    float leave = 1;
    const auto keepBetween = [&](float start, float length, float min, float max) {
        if (length != 0) {
            enter = std::max(enter, std::min((min - start) / length, (max - start) / length));
            leave = std::min(leave, std::max((min - start) / length, (max - start) / length));
        }
        // Without extent on this axis there is nothing to divide by: the line lies wholly between
        // the two edges or wholly outside them.
        return length != 0 || (start >= min && start <= max);
    };
    const bool crosses =
        keepBetween(from.x, step.x, rect.x, rect.Max().x) && keepBetween(from.y, step.y, rect.y, rect.Max().y);
    // `to` is computed first because it needs the unmoved `from`. Both are overwritten even when
    // the result is false, so callers may use them only on true.
    to = from + step * leave;
    from += step * enter;
    // A line that passes a corner outside enters one axis's span after leaving the other's, so
    // enter exceeds leave. A step that is infinite or not a number is refused here.
    return crosses && enter <= leave && Vector3::FromXY(step).IsFinite();
}

} // namespace

void GraphAxis::Describe(TypeBuilder<GraphAxis>& type) {
    type.Field("Min", &GraphAxis::Min)
        .Field("Max", &GraphAxis::Max)
        .Field("TickCount", &GraphAxis::TickCount)
        .Field("Labels", &GraphAxis::Labels)
        .Field("DerivesLabels", &GraphAxis::DerivesLabels)
        .Field("LabelSpacing", &GraphAxis::LabelSpacing)
        .Field("Title", &GraphAxis::Title)
        .Field("TitleOffset", &GraphAxis::TitleOffset)
        .Field("HidesGrid", &GraphAxis::HidesGrid)
        .Field("HasArrow", &GraphAxis::HasArrow);
}

void GraphSeries::Describe(TypeBuilder<GraphSeries>& type) {
    type.Field("Name", &GraphSeries::Name)
        .Field("Points", &GraphSeries::Points)
        .Field("LineColor", &GraphSeries::LineColor)
        .Field("PointColor", &GraphSeries::PointColor)
        .Field("LineWidth", &GraphSeries::LineWidth)
        .Field("PointWidth", &GraphSeries::PointWidth)
        .Field("HidesLines", &GraphSeries::HidesLines);
}

void UIAxisGraph::Describe(TypeBuilder<UIAxisGraph>& type) {
    type.Field("Kind", &UIAxisGraph::Kind)
        .Field("Title", &UIAxisGraph::Title)
        .Field("XAxis", &UIAxisGraph::XAxis)
        .Field("YAxis", &UIAxisGraph::YAxis)
        .Field("Series", &UIAxisGraph::Series)
        .Field("BarWidth", &UIAxisGraph::BarWidth)
        .Field("PaddingLeftRight", &UIAxisGraph::PaddingLeftRight)
        .Field("PaddingTopBottom", &UIAxisGraph::PaddingTopBottom);
}

UIAxisGraph& UIAxisGraph::Create(GameObject& parent, AxisGraphKind kind) {
    auto& graph = WidgetTools::AddChild<UIAxisGraph>(parent, "Graph");
    graph.Kind = kind;
    graph.BuildParts();
    return graph;
}

void UIAxisGraph::BuildParts() {
    // Both Create and Refresh come through here, and only the first call builds.
    if (_widget) {
        return;
    }
    GameObject& object = GetGameObject();
    _widget = GraphParts::TakeOver(object);
    // Parts of equal depth cover each other in the order of their making, so the grid lies below
    // the axes, and the series above both.
    _grid = GraphParts::AddShapes(GraphParts::GetRoot(object), *_widget, "Grid");
    _xObjects = CreateAxisObjects("X");
    _yObjects = CreateAxisObjects("Y");
    // The turn is on the object that holds the label; DrawAxis later changes only its position, so
    // the title stays upright along the axis.
    _yObjects.Title->GetTransform().SetLocalEulerAngles({0, 0, 90});
    _plot = GraphParts::AddShapes(GraphParts::GetRoot(object), *_widget, "Series");
    _title = GraphParts::AddLabel(GraphParts::GetRoot(object), *_widget, "Title", 18);
    _legend = UIGraphLegend::Create(*_widget);
}

UIAxisGraph::AxisObjects UIAxisGraph::CreateAxisObjects(const std::string& name) {
    Transform& axis =
        GameObject::Create(name + " Axis", GraphParts::GetRoot(GetGameObject()).GetTransform()).GetTransform();
    AxisObjects objects{GameObject::Create("Line", axis), GameObject::Create("Ticks", axis),
                        GameObject::Create("Labels", axis), GameObject::Create("Title", axis)};
    // The single tick and the single label are the patterns that SetChildCount copies later; it
    // cannot work on an empty parent.
    GraphParts::AddBar(*objects.Line, *_widget, "Bar");
    GraphParts::AddBar(*objects.Ticks, *_widget, "Tick");
    GraphParts::AddLabel(*objects.LabelRoot, *_widget, "Label", 12);
    GraphParts::AddLabel(*objects.Title, *_widget, "Label", 14);
    return objects;
}

// Gives the first of several series with the same name, or null. The result points into Series
// itself, so do not keep it while series are added or removed.
Ptr<GraphSeries> UIAxisGraph::FindSeries(std::string_view name) {
    const auto found = std::ranges::find(Series, name, &GraphSeries::Name);
    return found == Series.end() ? nullptr : &*found;
}

void UIAxisGraph::OnLateUpdate() {
    // The copy from the last drawing is compared in each late update, so a changed setting shows
    // without a call to Refresh.
    if (_shown != static_cast<const AxisGraphSettings&>(*this) || _shownRect != _widget->GetLocalRect() ||
        _legend->IsStale()) {
        Refresh();
    }
}

void UIAxisGraph::Refresh() {
    BuildParts();
    _shown = static_cast<const AxisGraphSettings&>(*this);
    _shownRect = _widget->GetLocalRect();

    std::vector<UIGraphLegend::Entry> entries;
    for (const GraphSeries& series : Series) {
        entries.push_back({series.Name, Kind == AxisGraphKind::Line ? series.LineColor : series.PointColor});
    }
    const Rect area = _legend->Show(entries, _shownRect);
    // In the paddings, x is left or top and y is right or bottom. An area of 400 by 300 with 40
    // left, 20 right, 30 top and 50 bottom leaves a frame of 340 by 220.
    const Vector2 min = area.Min() + Vector2{PaddingLeftRight.x, PaddingTopBottom.y};
    // The upper corner never falls below the lower one, so paddings larger than the area give an
    // empty frame, not a negative one.
    _frame = Rect::FromMinMax(min, Vector2::Max(min, area.Max() - Vector2{PaddingLeftRight.y, PaddingTopBottom.x}));
    // Bars need room on both sides of the outer ticks. A frame 400 wide with four ticks gets an
    // inset of 50, so the ticks lie at 50, 150, 250 and 350, each in the middle of its own column
    // of 100. Counting at least 2 avoids a division by zero.
    const float inset =
        Kind == AxisGraphKind::Bar ? _frame.width / 2 / static_cast<float>(std::max(XAxis.TickCount, 2)) : 0;
    _range = {_frame.x + inset, _frame.y, _frame.width - inset * 2, _frame.height};

    GraphParts::PlaceLabel(*_title, Title, {_frame.Center().x, _frame.Max().y + PaddingTopBottom.x / 2}, Pivot::Center);
    // Both must be emptied before the axes are drawn, since DrawAxis adds grid lines to one and
    // arrowheads to the other.
    _grid->Clear();
    _plot->Clear();
    for (const bool isX : {true, false}) {
        DrawAxis(isX);
        DrawAxisLabels(isX);
    }
    for (std::size_t index = 0; index < Series.size(); ++index) {
        if (Kind == AxisGraphKind::Bar) {
            DrawBars(index);
        } else {
            DrawCurve(Series[index]);
        }
    }
}

// On a range that starts at 50 and is 300 wide, with an axis from 0 to 10, the value 4 lands at
// 170. Values beyond the axis land outside the range, so callers clip or clamp them. An axis whose
// Max is below its Min runs backwards, and one with both equal puts everything at its start.
Vector2 UIAxisGraph::ToLocalPoint(Vector2 value) const {
    const auto fractionOf = [](float number, const GraphAxis& axis) {
        return axis.Max != axis.Min ? (number - axis.Min) / (axis.Max - axis.Min) : 0;
    };
    return _range.Min() + Vector2::Scale(_range.Size(), {fractionOf(value.x, XAxis), fractionOf(value.y, YAxis)});
}

// Along the axis the point follows _range, but across it _frame, so ticks keep the inset of a bar
// graph and still sit on the axis line.
Vector2 UIAxisGraph::GetAxisPoint(bool isX, float fraction) const {
    return isX ? Vector2{_range.x + _range.width * fraction, _frame.y}
               : Vector2{_frame.x, _range.y + _range.height * fraction};
}

void UIAxisGraph::DrawAxis(bool isX) {
    const GraphAxis& axis = isX ? XAxis : YAxis;
    const AxisObjects& objects = GetAxisObjects(isX);
    const Vector2 along = isX ? Vector2::Right : Vector2::Up;
    const Vector2 inwards = isX ? Vector2::Up : Vector2::Right;
    const Vector2 length = Vector2::Scale(_frame.Size(), along);

    UISprite& line = *objects.Line->GetComponentInChildren<UISprite>();
    // The extra width gives the line its thickness and also lengthens it by 1 at each end, so the
    // two axes close their common corner: 340 by 0 becomes 342 by 2.
    GraphParts::PlaceBar(line, _frame.Min() + length / 2, length + Vector2::One * AxisWidth);
    if (axis.HasArrow) {
        const Vector2 end = _frame.Min() + length;
        const Vector2 wing = inwards * (ArrowSize / 2);
        // The head starts where the frame ends and reaches 10 beyond it. It takes the line's
        // present colour, so it follows a recoloured axis at the next redraw.
        _plot->AddTriangle(end - wing, end + wing, end + along * ArrowSize, line.GetColor());
    }

    const auto ticks = GraphParts::SetChildCount(*objects.Ticks, CountTicks(axis));
    for (std::size_t tick = 0; tick < ticks.size(); ++tick) {
        const Vector2 point = GetAxisPoint(isX, GetFraction(tick, ticks.size()));
        // The centre lies half a tick length outside the frame, so the tick points away from the
        // plot and ends at the axis.
        GraphParts::PlaceBar(*ticks[tick]->GetComponent<UIWidget>(), point - inwards * (TickLength / 2),
                             inwards * TickLength);
        if (!axis.HidesGrid) {
            _grid->AddLine(point, point + Vector2::Scale(_frame.Size(), inwards), 1, GridColor);
        }
    }

    objects.Title->GetTransform().SetLocalPosition(Vector3::FromXY(_frame.Min() + length / 2 + axis.TitleOffset));
    objects.Title->GetComponentInChildren<UILabel>()->SetText(axis.Title);
}

void UIAxisGraph::DrawAxisLabels(bool isX) {
    const GraphAxis& axis = isX ? XAxis : YAxis;
    const std::vector<std::string> texts = GetLabelTexts(axis);
    const auto labels =
        GraphParts::SetChildCount(*GetAxisObjects(isX).LabelRoot, std::min<std::size_t>(texts.size(), MaxTicks));
    // A list that stops short of the last tick still belongs to the ticks, one label to each.
    const std::size_t places = std::max(labels.size(), CountTicks(axis));
    const Vector2 gap = (isX ? Vector2::Down : Vector2::Left) * axis.LabelSpacing;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        // Three labels on five ticks stand at 0, 0.25 and 0.5. Seven labels on five ticks are
        // instead spread evenly over the whole axis. The pivot is the edge facing the axis, so
        // longer text grows away from it.
        const Vector2 position = GetAxisPoint(isX, GetFraction(index, places)) + gap;
        GraphParts::PlaceLabel(*labels[index]->GetComponent<UILabel>(), texts[index], position,
                               isX ? Pivot::Top : Pivot::Right);
    }
}

void UIAxisGraph::DrawBars(std::size_t index) {
    // Centres the group of bars on its value: three series with bars 10 wide start at -15, -5 and
    // 5, and together reach from -15 to 15.
    const float left = BarWidth * (static_cast<float>(index) - static_cast<float>(Series.size()) / 2);
    for (const Vector2 value : Series[index].Points) {
        const Vector2 foot = ToLocalPoint({value.x, 0}) + Vector2::Right * left;
        const Vector2 head = ToLocalPoint(value) + Vector2::Right * (left + BarWidth);
        if (Vector3::FromXY(head).IsFinite()) {
            // Clamping cuts a bar at the frame. When the y axis runs from 5 to 10, the foot at 0
            // lies below the frame and is raised to its lower edge.
            _plot->AddRect(Rect::FromMinMax(ClampTo(_frame, foot), ClampTo(_frame, head)), Series[index].PointColor);
        }
    }
}

void UIAxisGraph::DrawCurve(const GraphSeries& series) {
    const bool hasLines = Kind == AxisGraphKind::Line && !series.HidesLines;
    // Half a unit more, so that rounding does not drop a point that lies on an edge.
    const Rect inside = Rect::FromMinMax(_frame.Min() - Vector2::One / 2, _frame.Max() + Vector2::One / 2);
    for (std::size_t index = 1; hasLines && index < series.Points.size(); ++index) {
        Vector2 from = ToLocalPoint(series.Points[index - 1]);
        Vector2 to = ToLocalPoint(series.Points[index]);
        // A point that is not finite drops the segments on both sides of it, which leaves a gap in
        // the curve.
        if (ClipLine(inside, from, to)) {
            _plot->AddLine(from, to, series.LineWidth, series.LineColor);
        }
    }
    // Discs come after all lines and so cover them. A point outside the frame is left out, not
    // moved to the edge, and a PointWidth of 0 shows none.
    for (const Vector2 value : series.Points) {
        if (const Vector2 point = ToLocalPoint(value); series.PointWidth > 0 && inside.Contains(point)) {
            _plot->AddDisc(point, series.PointWidth / 2, series.PointColor);
        }
    }
}

} // namespace Kelvo
