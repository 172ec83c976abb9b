#pragma once

#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UIShapes.h"
#include "platform/widgets/graphics/UISprite.h"

namespace Kelvo {

/// What the two kinds of graph are built from. The parts are ordinary widgets, made in the order in which they
/// cover each other, so that their owner may give them all one depth, a font or a colour.
namespace GraphParts {

inline constexpr Color TextColor{0.2f, 0.22f, 0.25f};

/// Gives the object of a graph its widget, unless it has one, and an empty root for the parts.
UIWidget& TakeOver(GameObject& graph);
GameObject& GetRoot(const GameObject& graph);

/// These start with the depth and the enabled state of the graph's own widget.
UILabel& AddLabel(GameObject& parent, const UIWidget& graph, std::string name, int fontSize);
UISprite& AddBar(GameObject& parent, const UIWidget& graph, std::string name);
UIShapes& AddShapes(GameObject& parent, const UIWidget& graph, std::string name);

/// Leaves `root` with `count` active children and returns them. Its first child is the pattern for new ones, so
/// they look as the others were made to look.
std::vector<Ptr<Transform>> SetChildCount(GameObject& root, std::size_t count);

void PlaceLabel(UILabel& label, std::string text, Vector2 position, Pivot pivot);
void PlaceBar(UIWidget& bar, Vector2 center, Vector2 size);

} // namespace GraphParts

ENUM(LegendPlacement, Right, Bottom);

/// The key to the colours of a graph. The graph fills it in and makes room for it.
class UIGraphLegend : public Component {
    OBJECT(UIGraphLegend, Component)

public:
    struct Entry {
        std::string Text;
        Color Swatch;
    };

    bool IsHidden = false;
    LegendPlacement Placement = LegendPlacement::Right;

    static UIGraphLegend& Create(UIWidget& graph);

    /// The object of each entry that is shown.
    std::vector<Ptr<GameObject>> GetEntries() const;
    /// Lays the entries out along one side of `area`, and returns what is left of it.
    Rect Show(const std::vector<Entry>& entries, const Rect& area);
    /// Whether the settings differ from those that were last shown.
    bool IsStale() const { return _shown != std::pair(IsHidden, Placement); }

private:
    Rect ArrangeAtRight(const std::vector<Ptr<Transform>>& rows, const Rect& area);
    Rect ArrangeAtBottom(const std::vector<Ptr<Transform>>& rows, const Rect& area);

    std::optional<std::pair<bool, LegendPlacement>> _shown;
};

} // namespace Kelvo
