#pragma once

#include "authoring/commands/BuilderTest.h"
#include "core/IoCContainer.h"
#include "platform/physics/Collider.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/placeholders/PlaceholderView.h"

namespace Testing {

/// A builder whose elements and placeholders get their real views, so that view models have the scene objects that
/// the canvas clicks and that a deletion puts away.
class BuilderWithViewsTest : public BuilderTest {
protected:
    BuilderWithViewsTest() {
        using namespace Zemra::Zarar;
        Views::RegisterSceneViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::Placeholder>().TypeOf<Views::IView>().To<Views::PlaceholderView>();
        RegisterViewlessDrivers(GetRegistry(), Playback);
    }
};

} // namespace Testing
