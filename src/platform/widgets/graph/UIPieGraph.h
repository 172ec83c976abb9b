#pragma once

#include "platform/widgets/graph/GraphParts.h"

namespace Kelvo {

/// All that a pie graph shows.
struct PieGraphSettings {
    /// A value that is not positive has no slice. Missing colours come from a palette.
    std::vector<float> SliceValues;
    std::vector<Color> SliceColors;
    std::vector<std::string> SliceLabels;
    /// With a limit only the largest slices are shown; the rest are left out, or make one more slice together.
    bool LimitsSlices = false;
    int MaxSlices = 0;
    bool IncludesOthers = false;
    Color OthersColor = Color::Gray;
    std::string OthersLabel = "Others";
    /// How far the disc behind the pie reaches beyond it.
    float BackgroundOffset = 0;

    bool operator==(const PieGraphSettings&) const = default;
};

/// A pie with its legend, filling the widget of its object.
class UIPieGraph : public Component, public PieGraphSettings {
    OBJECT(UIPieGraph, Component)

public:
    struct Slice {
        float Amount = 0;
        Color Fill;
        std::string Label;
    };

    /// Without it, changes of the settings show only at `Refresh`.
    bool AutoRefresh = true;

    /// A graph of 400 by 300 under `parent`, with its middle at the parent's origin.
    static UIPieGraph& Create(GameObject& parent);

    UIGraphLegend& GetLegend() const { return *_legend; }
    /// Clockwise from the top.
    std::vector<Slice> GetSlices() const;
    void Refresh();

protected:
    void OnCreate() override { BuildParts(); }
    void OnLateUpdate() override;

private:
    void BuildParts();
    void DrawShares(const std::vector<Slice>& slices, const std::vector<float>& angles, Vector2 center, float radius);

    Weak<UIWidget> _widget;
    Weak<UIShapes> _pie;
    Weak<GameObject> _shares;
    Weak<UIGraphLegend> _legend;
    std::optional<PieGraphSettings> _shown;
    Rect _shownRect;
};

} // namespace Kelvo
