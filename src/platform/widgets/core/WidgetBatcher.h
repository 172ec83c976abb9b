#pragma once

#include <span>
#include <unordered_set>

#include "platform/widgets/core/UIWidget.h"

namespace Kelvo {

class Mesh;

/// Consecutive widgets of one look, as one mesh in the space of their panel.
struct WidgetBatch {
    WidgetLook Look;
    Ref<Mesh> Geometry;
    /// The revisions of the widgets that the mesh was built from.
    std::vector<std::uint64_t> Revisions;
};

/// The widgets of one panel in drawing order, and their meshes. While nothing changes it does no work;
/// after a change only that widget is filled again, and only its batch is put together again.
class WidgetBatcher {
public:
    void Add(UIWidget& widget);
    void Remove(UIWidget& widget);
    void MarkChanged() { _isStale = true; }
    void MarkOrderChanged();

    /// `pixelsPerUnit` is 0 for a panel that is not on the screen's pixel grid.
    void Update(const Transform& panel, float pixelsPerUnit);
    /// What `Update` does that the lab can see, for a frame that nothing draws: the widgets settle their sizes, and
    /// those that moved read their pose, which has their next move reported. Nothing is filled or batched.
    void Settle();
    std::span<const WidgetBatch> GetBatches() const { return _batches; }

private:
    struct Entry {
        Weak<UIWidget> Widget;
        Matrix4x4 Placement;
        int GeometryVersion = -1;
        int GlyphGeneration = 0;
        /// Unique within the panel, and new whenever the widget looks different or has moved.
        std::uint64_t Revision = 0;
    };

    void PutInOrder();
    void Refresh(Entry& entry, const Transform& panel, bool isGridNew);
    void Regroup();
    static void Build(WidgetBatch& batch, const WidgetLook& look, std::span<const Entry* const> entries);

    std::vector<Entry> _entries;
    /// Changes of membership wait here, because widgets may cause them while they are being filled.
    std::vector<Weak<UIWidget>> _added;
    std::unordered_set<std::uint64_t> _removed;
    std::vector<WidgetBatch> _batches;
    float _pixelsPerUnit = 0;
    int _glyphGeneration = 0;
    std::uint64_t _lastRevision = 0;
    bool _isStale = false;
    bool _isOrderStale = false;
};

} // namespace Kelvo
