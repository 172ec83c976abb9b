/*
 * Draws a pie with percentages and a legend from plain settings fields. `OnLateUpdate` compares
 * these with the copy kept by the last `Refresh` and starts a new one when they differ. `Refresh`
 * turns the values into slices and the slices into running angles, hands the entries to the
 * legend, which returns the area for the pie, and then draws disc, sectors, dividing lines and
 * shares. The parts must have been built before that, as the drawing uses them unchecked.
 */
#include "platform/widgets/graph/UIPieGraph.h"

#include <numeric>

#include "platform/widgets/core/WidgetTools.h"

namespace Kelvo {

namespace {

constexpr float Margin = 12;
/// A narrower slice has no room for its percentage.
constexpr float SmallestLabelledAngle = 18;
constexpr std::array<Color, 6> Palette{{
    {0.16f, 0.45f, 0.85f},
    {0.95f, 0.55f, 0.15f},
    {0.2f, 0.65f, 0.4f},
    {0.85f, 0.27f, 0.3f},
    {0.55f, 0.4f, 0.75f},
    {0.15f, 0.68f, 0.75f},
}};

float Total(std::span<const UIPieGraph::Slice> slices) {
    return std::transform_reduce(slices.begin(), slices.end(), 0.0f, std::plus(),
                                 std::mem_fn(&UIPieGraph::Slice::Amount));
}

} // namespace

void UIPieGraph::Describe(TypeBuilder<UIPieGraph>& type) {
    type.Field("SliceValues", &UIPieGraph::SliceValues)
        .Field("SliceColors", &UIPieGraph::SliceColors)
        .Field("SliceLabels", &UIPieGraph::SliceLabels)
        .Field("LimitsSlices", &UIPieGraph::LimitsSlices)
        .Field("MaxSlices", &UIPieGraph::MaxSlices)
        .Field("IncludesOthers", &UIPieGraph::IncludesOthers)
        .Field("OthersColor", &UIPieGraph::OthersColor)
        .Field("OthersLabel", &UIPieGraph::OthersLabel)
        .Field("BackgroundOffset", &UIPieGraph::BackgroundOffset)
        .Field("AutoRefresh", &UIPieGraph::AutoRefresh);
}

UIPieGraph& UIPieGraph::Create(GameObject& parent) {
    auto& graph = WidgetTools::AddChild<UIPieGraph>(parent, "Graph");
    graph.BuildParts();
    return graph;
}

// Reached from `OnCreate`, `Create` and `Refresh`. Once `_widget` is set, further calls return at
// once, so the parts are not made twice.
void UIPieGraph::BuildParts() {
    if (_widget) {
        return;
    }
    _widget = GraphParts::TakeOver(GetGameObject());
    GameObject& root = GraphParts::GetRoot(GetGameObject());
    _pie = GraphParts::AddShapes(root, *_widget, "Pie");
    _shares = GameObject::Create("Shares", root.GetTransform());
    GraphParts::AddLabel(*_shares, *_widget, "Label", 14);
    _legend = UIGraphLegend::Create(*_widget);
}

std::vector<UIPieGraph::Slice> UIPieGraph::GetSlices() const {
    std::vector<Slice> slices;
    for (std::size_t index = 0; index < SliceValues.size(); ++index) {
        if (SliceValues[index] > 0 && std::isfinite(SliceValues[index])) {
            // Colour and label are looked up by the index in `SliceValues`, not in `slices`, so a
            // skipped value does not shift those of the values after it.
            slices.push_back({SliceValues[index],
                              index < SliceColors.size() ? SliceColors[index] : Palette[index % Palette.size()],
                              index < SliceLabels.size() ? SliceLabels[index] : std::string()});
        }
    }
    const auto limit = static_cast<std::size_t>(std::max(MaxSlices, 1));
    if (LimitsSlices && slices.size() > limit) {
        std::ranges::stable_sort(slices, std::greater(), &Slice::Amount);
        // Summed before `resize` drops the tail. With a limit of 2, the amounts 1, 5, 3, 2 are
        // sorted to 5, 3, 2, 1 and leave 3 for the others.
        const float others = Total(std::span(slices).subspan(limit));
        slices.resize(limit);
        if (IncludesOthers) {
            slices.push_back({others, OthersColor, OthersLabel});
        }
    }
    return slices;
}

void UIPieGraph::OnLateUpdate() {
    const auto& settings = static_cast<const PieGraphSettings&>(*this);
    // `_shown` is empty until the first `Refresh`, so it differs from any settings and the first
    // check draws the graph.
    if (AutoRefresh && (_shown != settings || _shownRect != _widget->GetLocalRect() || _legend->IsStale())) {
        Refresh();
    }
}

void UIPieGraph::Refresh() {
    BuildParts();
    _shown = static_cast<const PieGraphSettings&>(*this);
    _shownRect = _widget->GetLocalRect();

    const std::vector<Slice> slices = GetSlices();
    const float total = Total(slices);
    std::vector<UIGraphLegend::Entry> entries;
    // Holds one entry more than there are slices, as slice i runs from angles[i] to angles[i + 1].
    // Amounts of 1 and 3 give 0, 90, 360. Without slices the division by a `total` of zero is not
    // reached.
    std::vector<float> angles{0};
    for (const Slice& slice : slices) {
        entries.push_back({slice.Label, slice.Fill});
        angles.push_back(angles.back() + slice.Amount / total * 360);
    }

    const Rect area = _legend->Show(entries, _shownRect);
    const float outerRadius = std::max(std::min(area.width, area.height) / 2 - Margin, 1.0f);
    // An area of 200 by 150 gives an outer radius of 75 - 12 = 63, and an offset of 10 leaves 53
    // for the pie. The clamp keeps at least half the outer radius.
    const float radius = outerRadius - Mathf::Clamp(BackgroundOffset, 0, outerRadius / 2);
    _pie->Clear();
    if (radius < outerRadius) {
        _pie->AddDisc(area.Center(), outerRadius, Color::White);
    }
    for (std::size_t index = 0; index < slices.size(); ++index) {
        _pie->AddSector(area.Center(), radius, angles[index], angles[index + 1], slices[index].Fill);
    }
    // Lines between the slices set them apart, and hide their unsmoothed sides.
    for (std::size_t index = 0; slices.size() > 1 && index < slices.size(); ++index) {
        _pie->AddLine(area.Center(), area.Center() + UIShapes::GetDirection(angles[index]) * radius, 2, Color::White);
    }
    DrawShares(slices, angles, area.Center(), radius);
}

void UIPieGraph::DrawShares(const std::vector<Slice>& slices, const std::vector<float>& angles, Vector2 center,
                            float radius) {
    const auto labels = GraphParts::SetChildCount(*_shares, slices.size());
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const float sweep = angles[index + 1] - angles[index];
        // One percent is 3.6 degrees, so a sweep of 90 shows 25%. Below 18 degrees, or 5%, the
        // label stays but its text is empty.
        const std::string text = sweep < SmallestLabelledAngle ? "" : Format("{0:0}%", sweep / 3.6f);
        UILabel& label = *labels[index]->GetComponent<UILabel>();
        label.SetColor(slices[index].Fill.Grayscale() > 0.65f ? GraphParts::TextColor : Color::White);
        const Vector2 position = center + UIShapes::GetDirection(angles[index] + sweep / 2) * (radius * 0.66f);
        GraphParts::PlaceLabel(label, text, position, Pivot::Center);
    }
}

} // namespace Kelvo
