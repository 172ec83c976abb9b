#include "model/media/MediaModels.h"

#include "model/Annotations.h"
#include "model/actions/MediaActionModels.h"

namespace Zemra::Zarar::Model {

void AssetModel::Describe(TypeBuilder<AssetModel>& type) {
    type.XmlRoot("Asset");
    type.Implements<Interfaces::IHaveKey>();
    type.Attribute("AssetPath", &AssetModel::AssetPath)
        .With(DescriptionAttribute{"The name of a bundle that the manifest lists, such as `Jug` for `jug.kelvo3d`."});
    type.Field("IsDependency", &AssetModel::IsDependency);
    type.Member("Key", &AssetModel::GetKey);
}

void ImageModel::Describe(TypeBuilder<ImageModel>& type) {
    type.Attribute("Title", &ImageModel::Title);
    type.Attribute("URL", &ImageModel::URL);
    type.Attribute("IsUnlocked", &ImageModel::IsUnlocked).OmittedAt(false);
    type.Attribute("AltText", &ImageModel::AltText);
}

void WikiModel::Describe(TypeBuilder<WikiModel>& type) {
    type.Attribute("Slug", &WikiModel::Slug);
    type.Attribute("Title", &WikiModel::Title);
    type.Attribute("IsSelected", &WikiModel::IsSelected).OmittedAt(false);
}

void MediaListElementModel::Describe(TypeBuilder<MediaListElementModel>& type) {
    type.Element("ShowMediaAction", &MediaListElementModel::ShowMediaAction);
}

ChildModels MediaListElementModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {ShowMediaAction});
}

} // namespace Zemra::Zarar::Model
