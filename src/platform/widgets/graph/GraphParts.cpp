/*
 * Makes and reuses the widgets that graphs consist of, and lays out the legend. All parts hang
 * below one named root, which TakeOver must create before GetRoot or a legend can be used.
 * Repeated parts, such as ticks and legend rows, are grown and cut by SetChildCount from a first
 * child that serves as the pattern. The legend takes its space from the area it is given and
 * returns the rest, so a graph shows it before placing anything else.
 */
#include "platform/widgets/graph/GraphParts.h"

#include "platform/widgets/core/WidgetTools.h"

namespace Kelvo {

namespace {

constexpr const char* RootName = "Parts";
constexpr int LegendFontSize = 14;
constexpr float SwatchSize = 12;
constexpr float SwatchGap = 6;
constexpr float RowHeight = 22;
constexpr float EntryGap = 16;

template <class T>
T& AddPart(GameObject& parent, const UIWidget& graph, std::string name) {
    T& part = WidgetTools::AddChild<T>(parent, std::move(name));
    part.SetDepth(graph.GetDepth());
    part.SetEnabled(graph.IsEnabled());
    return part;
}

// The label's size does not include its own scale, so that is multiplied in. A label 50 wide at
// scale 1 gives 12 + 6 + 50 + 16 = 84, the gap to the next entry included.
float GetEntryWidth(Ptr<Transform> row) {
    const UILabel& label = *row->GetComponentInChildren<UILabel>();
    return SwatchSize + SwatchGap + label.GetLocalSize().x * label.GetTransform().GetLocalScale().x + EntryGap;
}

} // namespace

UIWidget& GraphParts::TakeOver(GameObject& graph) {
    // A copy of a graph arrives with the parts of its original.
    if (const Ptr<Transform> copied = graph.GetTransform().Find(RootName)) {
        // The old root must be gone at once: GetRoot searches by name and could otherwise find it
        // instead of the new one.
        copied->GetGameObject().DestroyImmediate();
    }
    GameObject::Create(RootName, graph.GetTransform());
    if (!graph.GetComponent<UIWidget>()) {
        graph.AddComponent<UIWidget>().SetDimensions(400, 300);
    }
    return *graph.GetComponent<UIWidget>();
}

// The result of the search is not checked, so TakeOver must have run on this object.
GameObject& GraphParts::GetRoot(const GameObject& graph) {
    return graph.GetTransform().Find(RootName)->GetGameObject();
}

UILabel& GraphParts::AddLabel(GameObject& parent, const UIWidget& graph, std::string name, int fontSize) {
    auto& label = AddPart<UILabel>(parent, graph, std::move(name));
    label.SetOverflow(TextOverflow::ResizeFreely);
    label.SetFontSize(fontSize);
    label.SetColor(TextColor);
    return label;
}

UISprite& GraphParts::AddBar(GameObject& parent, const UIWidget& graph, std::string name) {
    auto& bar = AddPart<UISprite>(parent, graph, std::move(name));
    bar.SetBuiltInSprite(BuiltInSprites::Solid);
    bar.SetColor(TextColor);
    return bar;
}

UIShapes& GraphParts::AddShapes(GameObject& parent, const UIWidget& graph, std::string name) {
    auto& shapes = AddPart<UIShapes>(parent, graph, std::move(name));
    shapes.SetDimensions(0, 0);
    return shapes;
}

// Needs at least one child, the pattern, to copy from. With three children, a count of 5 adds two
// copies; a count of 0 switches the first off, destroys the other two and returns an empty list.
std::vector<Ptr<Transform>> GraphParts::SetChildCount(GameObject& root, std::size_t count) {
    Transform& parent = root.GetTransform();
    const GameObject& pattern = parent.GetChild(0).GetGameObject();
    while (static_cast<std::size_t>(parent.GetChildCount()) < count) {
        pattern.Instantiate(&parent).SetName(pattern.GetName());
    }
    std::vector<Ptr<Transform>> children = parent.GetChildren();
    // The pattern stays when nothing is shown; other spare children would miss later changes of look.
    children.front()->GetGameObject().SetActive(count > 0);
    // Starting at 1 spares the pattern even for a count of 0. The list is a local copy, so
    // destroying children does not shift the indices.
    for (std::size_t index = std::max<std::size_t>(count, 1); index < children.size(); ++index) {
        children[index]->GetGameObject().DestroyImmediate();
    }
    children.resize(count);
    return children;
}

void GraphParts::PlaceLabel(UILabel& label, std::string text, Vector2 position, Pivot pivot) {
    label.SetText(std::move(text));
    label.SetPivot(pivot);
    label.GetTransform().SetLocalPosition(Vector3::FromXY(position));
}

// The size is rounded to whole units but the centre is not, so a bar 2.6 wide becomes 3 wide about
// the same point.
void GraphParts::PlaceBar(UIWidget& bar, Vector2 center, Vector2 size) {
    bar.SetDimensions(Mathf::RoundToInt(size.x), Mathf::RoundToInt(size.y));
    bar.GetTransform().SetLocalPosition(Vector3::FromXY(center));
}

void UIGraphLegend::Describe(TypeBuilder<UIGraphLegend>& type) {
    type.Field("IsHidden", &UIGraphLegend::IsHidden).Field("Placement", &UIGraphLegend::Placement);
}

UIGraphLegend& UIGraphLegend::Create(UIWidget& graph) {
    auto& legend = WidgetTools::AddChild<UIGraphLegend>(GraphParts::GetRoot(graph.GetGameObject()), "Legend");
    // This one entry is the pattern that Show multiplies. Its swatch spans 0 to 12 from the row's
    // origin, which is why its centre is at 6 and the text starts at 18.
    GameObject& entry = GameObject::Create("Entry", legend.GetTransform());
    UISprite& swatch = GraphParts::AddBar(entry, graph, "Swatch");
    swatch.SetSpriteName(BuiltInSprites::Rounded);
    GraphParts::PlaceBar(swatch, {SwatchSize / 2, 0}, Vector2::One * SwatchSize);
    GraphParts::AddLabel(entry, graph, "Label", LegendFontSize);
    return legend;
}

std::vector<Ptr<GameObject>> UIGraphLegend::GetEntries() const {
    std::vector<Ptr<GameObject>> entries;
    for (const Ptr<Transform> child : GetTransform().GetChildren()) {
        if (child->GetGameObject().IsActiveSelf()) {
            entries.emplace_back(child->GetGameObject());
        }
    }
    return entries;
}

Rect UIGraphLegend::Show(const std::vector<Entry>& entries, const Rect& area) {
    // Noted before the early return, so that a hidden or empty legend also counts as shown and
    // IsStale turns false.
    _shown = {IsHidden, Placement};
    const auto rows = GraphParts::SetChildCount(GetGameObject(), IsHidden ? 0 : entries.size());
    if (rows.empty()) {
        return area;
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        rows[index]->GetComponentInChildren<UISprite>()->SetColor(entries[index].Swatch);
        UILabel& label = *rows[index]->GetComponentInChildren<UILabel>();
        GraphParts::PlaceLabel(label, entries[index].Text, {SwatchSize + SwatchGap, 0}, Pivot::Left);
    }
    return Placement == LegendPlacement::Right ? ArrangeAtRight(rows, area) : ArrangeAtBottom(rows, area);
}

Rect UIGraphLegend::ArrangeAtRight(const std::vector<Ptr<Transform>>& rows, const Rect& area) {
    // All rows share the width of the widest, but the column never takes more than half of the
    // area. Needs at least one row, which Show ensures.
    const float width = std::min(GetEntryWidth(std::ranges::max(rows, {}, GetEntryWidth)), area.width / 2);
    // Centres the rows vertically: three rows about a centre of 0 lie at 22, 0 and -22.
    float y = area.Center().y + RowHeight * static_cast<float>(rows.size() - 1) / 2;
    for (const Ptr<Transform> row : rows) {
        row->SetLocalPosition({area.Max().x - width, y, 0});
        y -= RowHeight;
    }
    GetTransform().SetLocalPosition(Vector3::Zero);
    return {area.x, area.y, area.width - width, area.height};
}

// Fills lines from left to right and wraps. With an area 200 wide and three entries of 84, two fit
// on the first line and the third goes to (0, -22). The widest line is then 168 - 16 = 152, as the
// last gap does not count, and the height is 44.
Rect UIGraphLegend::ArrangeAtBottom(const std::vector<Ptr<Transform>>& rows, const Rect& area) {
    Vector2 pen;
    float widest = 0;
    for (const Ptr<Transform> row : rows) {
        const float width = GetEntryWidth(row);
        // The test for a pen beyond 0 keeps an entry that is wider than the area from leaving an
        // empty line before it.
        if (pen.x > 0 && pen.x + width > area.width) {
            pen = {0, pen.y - RowHeight};
        }
        row->SetLocalPosition(Vector3::FromXY(pen));
        pen.x += width;
        widest = std::max(widest, pen.x - EntryGap);
    }
    const float height = RowHeight - pen.y;
    // Rows were placed relative to the legend, so moving it centres the block. At a height of 44
    // the first row's centre is 33 above the area's lower edge and the second's is 11 above it.
    GetTransform().SetLocalPosition({area.Center().x - widest / 2, area.y + height - RowHeight / 2, 0});
    return {area.x, area.y + height, area.width, area.height - height};
}

} // namespace Kelvo
