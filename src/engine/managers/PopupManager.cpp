/*
 * Opens, closes and toggles popups by id, and separately records the ids of those reported as
 * covering the full screen. The popups are looked up through the engine at each call, so none is
 * held here, and an id that leads to no popup is ignored.
 */
#include "engine/managers/PopupManager.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "foundation/scheduling/Command.h"
#include "kit/text/Text.h"
#include "viewmodels/gui/popups/GUIPopup.h"

namespace Zemra::Zarar::Core {

const Property<bool> PopupManager::IsAnyFullScreenPopupProperty{{.Flags = Flag::NonPersistent}};

void PopupManager::Describe(TypeBuilder<PopupManager>& type) {
    type.Property("IsAnyFullScreenPopup", IsAnyFullScreenPopupProperty)
        .Member("FullScreenPopupIdString", &PopupManager::GetFullScreenPopupIdString,
                &PopupManager::SetFullScreenPopupIdString)
        .Member("ClosePopupCommand", &PopupManager::_closePopupCommand);
}

void PopupManager::Init(Model::EngineModel&, IEngine& engine) {
    Super::Init();
    _engine = engine;
    _closePopupCommand = Command::Create<std::string>({this, &PopupManager::ClosePopup});
}

void PopupManager::SetFullScreenPopupVisible(const std::string& id, bool isVisible) {
    if (isVisible) {
        _fullScreenPopupIds.Add(id);
    } else {
        _fullScreenPopupIds.Remove(id);
    }
    // Worked out from what is left, not from `isVisible`: with two popups recorded, hiding one
    // leaves the flag true until the other goes too.
    SetIsAnyFullScreenPopup(!_fullScreenPopupIds.IsEmpty());
}

std::string PopupManager::GetFullScreenPopupIdString() const {
    return Text::Join("", _fullScreenPopupIds);
}

// Replaces all recorded ids by the value, taken as one id. An empty value removes nothing more,
// but the call still brings the flag to false.
void PopupManager::SetFullScreenPopupIdString(const std::string& value) {
    _fullScreenPopupIds.Clear();
    SetFullScreenPopupVisible(value, !value.empty());
}

void PopupManager::ShowPopup(const std::string& id) {
    if (const auto popup = FindPopup(id)) {
        popup->OpenPopup();
    }
}

void PopupManager::ClosePopup(const std::string& id) {
    if (const auto popup = FindPopup(id)) {
        popup->ClosePopup();
    }
}

// An id without a popup falls to `ShowPopup`, which does nothing for it.
void PopupManager::TogglePopup(const std::string& id) {
    if (const auto popup = FindPopup(id); popup && popup->IsVisible()) {
        ClosePopup(id);
    } else {
        ShowPopup(id);
    }
}

Ptr<ViewModels::GUI::GUIPopup> PopupManager::FindPopup(const std::string& id) const {
    return Cast<ViewModels::GUI::GUIPopup>(_engine->GetLookup()->Find(id));
}

} // namespace Zemra::Zarar::Core
