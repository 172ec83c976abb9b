#pragma once

#include "platform/math/Geometry.h"

namespace Kelvo {
class Texture2D;
}

/// What the atlas builder of the authoring tools writes of the pictures it has packed.
namespace Zemra::Zarar::Shared::AtlasBuilderSystem {

/// A picture's place in an atlas. The rectangle is written "(x:0.0000, y:0.0000, width:0.0000, height:0.0000)".
class ImageInfo : public Object {
    OBJECT(ImageInfo, Object)

public:
    std::string ImageUrl;
    std::string AtlasName;
    std::string MaterialName;
    Kelvo::Rect Rect;
    /// In memory only.
    Ref<Kelvo::Texture2D> Texture;

    std::string GetRectText() const;
    void SetRectText(const std::string& text);
};

/// A picture that lies on an element's mesh.
class DecalInfo : public ImageInfo {
    OBJECT(DecalInfo, ImageInfo)

public:
    std::string ElementId;
    std::string SourceId;
    std::string GameObjectId;
    std::string MeshName;
};

/// The root "Atlas" with its "Image" and "Decal" items.
class AtlasInfo : public Object {
    OBJECT(AtlasInfo, Object)

public:
    Ref<List<ImageInfo>> ImageInfos = Make<List<ImageInfo>>();
};

} // namespace Zemra::Zarar::Shared::AtlasBuilderSystem
