#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels::GUI {
class GUIPopup;
}

namespace Zemra::Zarar::Interfaces {

/// Opens and closes popups by id, and knows whether one of them covers the screen.
/// An id that names no popup is ignored.
class IPopupManager : public virtual IDependencyObject {
public:
    virtual bool IsAnyFullScreenPopup() const = 0;
    virtual void SetIsAnyFullScreenPopup(bool value) = 0;
    /// Popups report themselves, and so does a hand that raises the tablet.
    virtual void SetFullScreenPopupVisible(const std::string& id, bool isVisible) = 0;
    /// The ids of the showing full-screen popups, run together. A text that is set counts as one id.
    virtual std::string GetFullScreenPopupIdString() const = 0;
    virtual void SetFullScreenPopupIdString(const std::string& value) = 0;

    virtual void ShowPopup(const std::string& id) = 0;
    virtual void ClosePopup(const std::string& id) = 0;
    virtual void TogglePopup(const std::string& id) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

class Command;

class PopupManager : public DependencyObject, public Interfaces::IPopupManager {
    OBJECT(PopupManager, DependencyObject)

public:
    static const Property<bool> IsAnyFullScreenPopupProperty;

    void Init(Model::EngineModel& engineModel, IEngine& engine);

    bool IsAnyFullScreenPopup() const override { return Get(IsAnyFullScreenPopupProperty); }
    void SetIsAnyFullScreenPopup(bool value) override { Set(IsAnyFullScreenPopupProperty, value); }
    void SetFullScreenPopupVisible(const std::string& id, bool isVisible) override;
    std::string GetFullScreenPopupIdString() const override;
    void SetFullScreenPopupIdString(const std::string& value) override;

    void ShowPopup(const std::string& id) override;
    void ClosePopup(const std::string& id) override;
    void TogglePopup(const std::string& id) override;

private:
    Ptr<ViewModels::GUI::GUIPopup> FindPopup(const std::string& id) const;

    Weak<IEngine> _engine;
    OrderedSet<std::string> _fullScreenPopupIds;
    Ref<Command> _closePopupCommand;
};

} // namespace Zemra::Zarar::Core
