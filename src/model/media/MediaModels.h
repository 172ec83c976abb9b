#pragma once

#include "model/BaseModel.h"
#include "model/ScopeableModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class ShowMediaModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// An asset bundle that the simulation loads.
class AssetModel : public BaseModel, public Interfaces::IHaveKey {
    OBJECT(AssetModel, BaseModel)

public:
    std::optional<std::string> AssetPath;
    /// Only other bundles asked for it, so it is not saved.
    bool IsDependency = false;

    std::string GetKey() const override { return AssetPath.value_or(""); }
};

/// A picture of the gallery.
class ImageModel : public BaseModel {
    OBJECT(ImageModel, BaseModel)

public:
    std::optional<std::string> Title;
    std::optional<std::string> URL;
    bool IsUnlocked = false;
    std::optional<std::string> AltText;
};

/// A theory article.
class WikiModel : public BaseModel {
    OBJECT(WikiModel, BaseModel)

public:
    /// The key by which the server knows it.
    std::optional<std::string> Slug;
    std::optional<std::string> Title;
    bool IsSelected = false;
};

/// A media item that has been shown and can be replayed. Made at run time.
class MediaListElementModel : public TriggableModel {
    OBJECT(MediaListElementModel, TriggableModel)

public:
    Ref<Actions::ShowMediaModel> ShowMediaAction;

    ChildModels GetChildModels() const override;
};

} // namespace Zemra::Zarar::Model
