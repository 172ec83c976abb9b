/*
 * Registers a picture's four editor-changeable properties by name and ties the object to its model
 * in two steps: Init passes the model to the base, and OnLoad attaches it.
 */
#include "viewmodels/progression/library/Image.h"

#include "model/media/MediaModels.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> Image::TitleProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> Image::URLProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> Image::IsUnlockedProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> Image::AltTextProperty{{.Flags = Flag::EditorChangeable}};

void Image::Describe(TypeBuilder<Image>& type) {
    type.Property("Title", TitleProperty)
        .Property("URL", URLProperty)
        .Property("IsUnlocked", IsUnlockedProperty)
        .Property("AltText", AltTextProperty);
}

void Image::Init(Model::ImageModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void Image::OnLoad() {
    Super::OnLoad();
    // Comes after the base's own loading, so the model is attached to an object whose base part
    // has already loaded.
    AttachModel();
}

} // namespace Zemra::Zarar::ViewModels
