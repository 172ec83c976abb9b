/*
 * Appends to three lists in step, so that one index names the position, texture coordinate and
 * colour of the same vertex; clearing keeps their capacity for the next filling.
 */
#include "platform/widgets/core/WidgetGeometry.h"

namespace Kelvo {

void WidgetGeometry::AddVertex(Vector2 position, Vector2 uv, Color32 color) {
    Vertices.push_back(Vector3::FromXY(position));
    Uvs.push_back(uv);
    Colors.push_back(color);
}

void WidgetGeometry::AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color) {
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        AddVertex(corners[corner], uvs[corner], color);
    }
}

void WidgetGeometry::Clear() {
    Vertices.clear();
    Uvs.clear();
    Colors.clear();
}

} // namespace Kelvo
