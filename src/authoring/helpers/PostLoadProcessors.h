#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Builder::Helpers {

/// Makes sure, once the builder has started, that exactly one scene is the startup scene.
namespace PostLoadProcessors {

/// Throws when a current scene id names no scene, and when two scenes are marked.
void EnsureIsStartupSceneInitialized(Zarar::Interfaces::IEngine& engine);

} // namespace PostLoadProcessors

/// Tells the authoring tool what happens in the canvas.
namespace SceneActivityNotificationHelper {

void SendNotification(const std::string& sceneActivityType, std::vector<Kit::Value> sceneActivityParams);
void SendSelectNotification(Ptr<Object> viewable);
void SendFocusNotification(Ptr<Object> viewable);
void SendStartMovingNotification();
void SendStartRotatingNotification();
void SendDragNotification(Kit::Value delta);
void SendMoveNotification(Kit::Value movement);
void SendRotateNotification(float rotation);
void SendDeleteNotification();
void SendErrorNotification(const std::string& message);

} // namespace SceneActivityNotificationHelper

} // namespace Zemra::Zarar::Builder::Helpers
