#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model {
class ImageModel;
}

namespace Zemra::Zarar::ViewModels {

/// A picture of the simulation, which is unlocked once a task or a dialogue has shown it.
class Image : public Base {
    OBJECT(Image, Base)

public:
    static const Property<std::string> TitleProperty;
    static const Property<std::string> URLProperty;
    static const Property<bool> IsUnlockedProperty;
    /// What the screen reader says of it.
    static const Property<std::string> AltTextProperty;

    void Init(Model::ImageModel& model, Ptr<IViewModel> parent);

    std::string GetTitle() const { return Get(TitleProperty); }
    void SetTitle(const std::string& value) { Set(TitleProperty, value); }
    std::string GetURL() const { return Get(URLProperty); }
    void SetURL(const std::string& value) { Set(URLProperty, value); }
    bool IsUnlocked() const { return Get(IsUnlockedProperty); }
    void SetIsUnlocked(bool value) { Set(IsUnlockedProperty, value); }
    std::string GetAltText() const { return Get(AltTextProperty); }
    void SetAltText(const std::string& value) { Set(AltTextProperty, value); }

protected:
    void OnLoad() override;
};

} // namespace Zemra::Zarar::ViewModels
