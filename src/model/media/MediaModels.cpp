/*
 * Describes asset bundles, gallery pictures and theory articles as document elements, and also the
 * entry for replaying shown media, which is made at run time. The first three hold plain values,
 * whereas the entry owns a show action, which it both describes as an element and reports as a
 * child model.
 */
#include "model/media/MediaModels.h"

#include "model/Annotations.h"
#include "model/actions/MediaActionModels.h"

namespace Zemra::Zarar::Model {

void AssetModel::Describe(TypeBuilder<AssetModel>& type) {
    DescribeElement(type, "An asset bundle of the lab, whose objects the scenes and templates use.");
    type.XmlRoot("Asset");
    type.Implements<Interfaces::IHaveKey>();
    type.Attribute("AssetPath", &AssetModel::AssetPath)
        .With(DescriptionAttribute{"The name of a bundle that the manifest lists, such as `Jug` for `jug.kelvo3d`."});
    // Registered as a field and not as an attribute, because a bundle that only other bundles
    // asked for must not be saved as one that the lab lists.
    type.Field("IsDependency", &AssetModel::IsDependency);
    // The key has no storage of its own: `GetKey` takes it from `AssetPath`, so it changes with
    // the path. Bundles without a path share the empty key.
    type.Member("Key", &AssetModel::GetKey);
}

void ImageModel::Describe(TypeBuilder<ImageModel>& type) {
    DescribeElement(type, "A picture of the lab, which the learner may look at again once it has been shown.");
    type.Attribute("Title", &ImageModel::Title)
        .With(DescriptionAttribute{"The picture's caption.", "The burette at the end point"});
    type.Attribute("URL", &ImageModel::URL)
        .With(DescriptionAttribute{"The file or address of the picture.", "Images/EndPoint.png"});
    type.Attribute("IsUnlocked", &ImageModel::IsUnlocked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The picture is shown among the learner's pictures."});
    type.Attribute("AltText", &ImageModel::AltText)
        .With(DescriptionAttribute{"What the screen reader says for the picture.", "A burette over a pink flask."});
}

void WikiModel::Describe(TypeBuilder<WikiModel>& type) {
    DescribeElement(type, "A theory article fetched from the server in the learner's language.");
    type.Attribute("Slug", &WikiModel::Slug)
        .With(DescriptionAttribute{"The name of the article, by which it is fetched from the server.", "titration"});
    type.Attribute("Title", &WikiModel::Title).With(DescriptionAttribute{"The title of the article.", "Titration"});
    // A plain flag in each article; nothing in this model keeps two articles from being selected
    // at once.
    type.Attribute("IsSelected", &WikiModel::IsSelected)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The article is the one shown; choosing one chooses no other."});
}

void MediaListElementModel::Describe(TypeBuilder<MediaListElementModel>& type) {
    type.Element("ShowMediaAction", &MediaListElementModel::ShowMediaAction);
}

// A single child is reported here, while lists go through `GetChildModelCollections`.
ChildModels MediaListElementModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), ShowMediaAction);
}

} // namespace Zemra::Zarar::Model
