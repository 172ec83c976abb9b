#pragma once

#include "launcher/LauncherTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneTypes.h"
#include "platform/widgets/WidgetTypes.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

namespace Testing {

/// A scene in which the menu's objects can be made and copied.
class MenuTest : public SceneTest {
protected:
    MenuTest() {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        Kelvo::RegisterWidgetTypes();
        Quintor::Portix::RegisterLauncherTypes();
    }

    LogCapture Log;
};

} // namespace Testing
