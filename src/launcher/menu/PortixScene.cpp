#include "launcher/menu/PortixScene.h"

#include "platform/render/components/Camera.h"

namespace Quintor::Portix::Menu::Scripts {

void PortixScene::Describe(TypeBuilder<PortixScene>& type) {
    type.Field("IsSavingEnabled", &PortixScene::IsSavingEnabled)
        .Member("IsProductionSession", &PortixScene::IsProductionSession)
        .Member("IsDemoMode", &PortixScene::IsDemoMode);
}

void PortixScene::OnCreate() {
    RegisterOrGiveWay(*this);
}

void PortixScene::OnStart() {
    _isProductionSession = true;
}

void PortixScene::HasInstance(PortixScene& self) {
    KelvoBehaviourSingletonPersistent::HasInstance(self);
    GetGameObject().SetActive(false);
    if (const Ptr<PortixScene> registered = Instance()) {
        registered->TurnOn();
    }
}

Ptr<Kelvo::GameObject> PortixScene::GetMainObject() {
    if (const Ptr<Kelvo::GameObject> cached = _mainObject.Get(); cached && !cached->IsDestroyed()) {
        return cached;
    }
    const Ptr<Kelvo::Camera> camera = GetComponentInChildren<Kelvo::Camera>(true);
    _mainObject = camera ? &camera->GetGameObject() : nullptr;
    return _mainObject.Get();
}

void PortixScene::TurnOff() {
    if (const Ptr<Kelvo::GameObject> main = GetMainObject()) {
        main->SetActive(false);
    }
}

void PortixScene::TurnOn() {
    if (const Ptr<Kelvo::GameObject> main = GetMainObject()) {
        main->SetActive(true);
    }
}

} // namespace Quintor::Portix::Menu::Scripts
