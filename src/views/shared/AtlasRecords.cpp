/*
 * Maps the atlas records to XML by naming the element and attributes for their fields. A rectangle
 * passes through a pair of text methods, so it is one attribute and not four.
 */
#include "views/shared/AtlasRecords.h"

#include "foundation/scene/ValueExtensions.h"
#include "platform/render/textures/Texture.h"

namespace Zemra::Zarar::Shared::AtlasBuilderSystem {

void ImageInfo::Describe(TypeBuilder<ImageInfo>& type) {
    type.XmlRoot("Image");
    type.Attribute("ImageUrl", &ImageInfo::ImageUrl);
    type.Attribute("AtlasName", &ImageInfo::AtlasName);
    type.Attribute("MaterialName", &ImageInfo::MaterialName);
    type.Attribute("Rect", &ImageInfo::GetRectText, &ImageInfo::SetRectText);
}

std::string ImageInfo::GetRectText() const {
    // Four decimals are written, so 0.12345678 becomes 0.1235 and the finer digits are lost.
    return Format("(x:{0:N4}, y:{1:N4}, width:{2:N4}, height:{3:N4})", Rect.x, Rect.y, Rect.width, Rect.height);
}

void ImageInfo::SetRectText(const std::string& text) {
    Rect = Helpers::Extensions::KelvoExtensions::FromString(text);
}

void DecalInfo::Describe(TypeBuilder<DecalInfo>& type) {
    type.XmlRoot("Decal");
    type.Attribute("ElementId", &DecalInfo::ElementId);
    type.Attribute("SourceId", &DecalInfo::SourceId);
    type.Attribute("GameObjectId", &DecalInfo::GameObjectId);
    type.Attribute("MeshName", &DecalInfo::MeshName);
}

void AtlasInfo::Describe(TypeBuilder<AtlasInfo>& type) {
    type.XmlRoot("Atlas");
    // One list holds both kinds, since a DecalInfo is also an ImageInfo; the element's name tells
    // the type of an item.
    type.List("ImageInfos", &AtlasInfo::ImageInfos).Item<DecalInfo>("Decal").Item<ImageInfo>("Image");
}

} // namespace Zemra::Zarar::Shared::AtlasBuilderSystem
