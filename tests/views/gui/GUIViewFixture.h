#pragma once

#include "core/IoCContainer.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/WidgetTest.h"
#include "viewmodels/base/Viewable.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewTypes.h"
#include "views/gui/base/GUIViewBase.h"

namespace Zemra::Zarar::Views::GUI {

using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::FailureOf;
using ::testing::HasSubstr;
using Testing::IsNear;

/// A real engine whose GUI has its real views, on the overlay of a headless screen of 1280 by 720.
class GUIViewFixture : public Testing::EngineFixture {
protected:
    GUIViewFixture() {
        IsKelvoAvailable = true;
        GameObject& root = Testing::CreateOverlay();
        GameObject& anchor = GameObject::Create("Anchor", root.GetTransform().GetChild(0));
        anchor.SetLayer(root.GetLayer());
        SceneRoots& roots = SceneRoots::Current();
        roots.GUIRoot = root;
        roots.GUICamera = root.GetTransform().GetChild(0).GetGameObject();
        roots.GuiAnchor = anchor;
        RegisterGUIViewMappings(GetRegistry());
    }

    void StartGUI(std::string_view panels, std::string_view rest = {}) {
        Start(Format("<GUI>{0}</GUI>{1}", panels, rest));
    }

    template <class View = GUIViewBase>
    View& ViewOf(const std::string& id) const {
        return CastOrThrow<View>(Find<ViewModels::Viewable>(id).GetView());
    }
    GameObject& ObjectOf(const std::string& id) const { return *ViewOf(id).GetGameObject(); }
};

} // namespace Zemra::Zarar::Views::GUI
