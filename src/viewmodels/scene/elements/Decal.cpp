/*
 * Registers a decal's picture, the part that carries it and its spoken text. The part's name alone
 * is write-protected, in step with the class, which has a getter for it but no setter.
 */
#include "viewmodels/scene/elements/Decal.h"

#include "model/scene/ElementModel.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> Decal::ImageUrlProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> Decal::GameObjectIdProperty{{.Flags = Flag::WriteProtected}};
const Property<std::string> Decal::AltTextProperty{{.Flags = Flag::EditorChangeable}};

void Decal::Describe(TypeBuilder<Decal>& type) {
    type.Implements<Interfaces::IContextElement>();
    type.Property("ImageUrl", ImageUrlProperty)
        .Property("GameObjectId", GameObjectIdProperty)
        .Property("AltText", AltTextProperty);
}

void Decal::Init(Model::DecalModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

} // namespace Zemra::Zarar::ViewModels
