#pragma once

#include "model/Enums.h"
#include "model/scene/ViewableModel.h"

namespace Zemra::Zarar::Model {
namespace GUI {
class GUIScreenModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// A flat GUI surface on an element.
class ScreenModel : public FocusableModel {
    OBJECT(ScreenModel, FocusableModel)

public:
    /// The id of one of the engine's `GUIScreenItems`.
    OptionalText GUIScreenItem;
    float Scale = 0;
    ScreenType Type = ScreenType::Screen;
    /// A screen defined in place.
    Ref<GUI::GUIScreenModel> GUIScreen;

    ChildModels GetChildModels() const override;
};

/// A screen that floats beside its element.
class FloatingScreenModel : public ScreenModel {
    OBJECT(FloatingScreenModel, ScreenModel)

public:
    bool IsLocked = false;
    bool IsGUIVisible = true;
};

} // namespace Zemra::Zarar::Model
