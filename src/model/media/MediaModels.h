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
    OptionalText AssetPath;
    /// Only other bundles asked for it, so it is not saved.
    bool IsDependency = false;

    std::string GetKey() const override { return AssetPath.value_or(""); }
};

/// A picture of the gallery.
class ImageModel : public BaseModel {
    OBJECT(ImageModel, BaseModel)

public:
    OptionalText Title;
    OptionalText URL;
    bool IsUnlocked = false;
    OptionalText AltText;
};

/// A theory article.
class WikiModel : public BaseModel {
    OBJECT(WikiModel, BaseModel)

public:
    /// The key by which the server knows it.
    OptionalText Slug;
    OptionalText Title;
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
