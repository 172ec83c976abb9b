#pragma once

#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::Model {
class DecalModel;
}

namespace Zemra::Zarar::ViewModels {

/// A picture on a part of an element's scene object, such as the label of a bottle.
class Decal : public Viewable, public virtual Interfaces::IContextElement {
    OBJECT(Decal, Viewable)

public:
    static const Property<std::string> ImageUrlProperty;
    /// The name of the part that carries the picture.
    static const Property<std::string> GameObjectIdProperty;
    /// What the screen reader says.
    static const Property<std::string> AltTextProperty;

    void Init(Model::DecalModel& model, Ptr<IViewModel> parent);

    std::string GetImageUrl() const { return Get(ImageUrlProperty); }
    void SetImageUrl(const std::string& value) { Set(ImageUrlProperty, value); }
    std::string GetGameObjectId() const { return Get(GameObjectIdProperty); }
    std::string GetAltText() const { return Get(AltTextProperty); }
    void SetAltText(const std::string& value) { Set(AltTextProperty, value); }
};

} // namespace Zemra::Zarar::ViewModels
