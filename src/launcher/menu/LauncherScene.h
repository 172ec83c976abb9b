#pragma once

#include "platform/scene/GameObject.h"

namespace Kelvo {
class Texture;
}

namespace Quintor::Portix::Menu::Scripts {

/// Builds the launcher menu: its root with the services, the camera that shows it, every screen and window, and
/// the controller that leads the learner from sign-in to a started simulation. The screens start hidden; the
/// controller opens the sign-in when it starts. When a menu survives from before, it shows again instead.
Kelvo::GameObject& BuildLauncherScene();

/// A camera below `root` that shows the menu's layer, and the canvas it shows, 720 units high, which is returned.
Kelvo::GameObject& BuildMenuCanvas(Kelvo::GameObject& root);

/// The flat start menus of a single simulation: sign-in or guest, then a new game or the saved one. The tablet's
/// menu has panels to sign in, sign up and reset a password, and imitates its server.
Kelvo::GameObject& BuildMainMenuScene();
Kelvo::GameObject& BuildMainMenuIpadScene();

/// The picture that catalogue cards show until their screenshot has arrived.
Ref<Kelvo::Texture> MakeDefaultThumbnail();

} // namespace Quintor::Portix::Menu::Scripts
