#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Geometry.h"

#include <gtest/gtest.h>

namespace Kelvo {
class GameObject;
}

namespace Testing {

/// How a fixture presses one key: down, up, and whatever it waits for after.
using PressOfAKey = std::function<void(Kelvo::KeyCode)>;

/// The object that draws the running lab's thing of that id; throws where it has none.
Kelvo::GameObject& ObjectOfThing(const std::string& id);

/// The box around an object's colliders and those of its children, where the pointer finds it; none without any.
std::optional<Kelvo::Bounds> CollidersBoundsOf(const Kelvo::GameObject& object);

/// Where the learner sees a thing of the running lab, in pixels from the window's bottom left: the middle of what of it
/// is drawn within the window. A thing that stands partly outside, as the lowered tablet in its corner, is seen where
/// it shows, far from the middle of its colliders. Throws where nothing of it is drawn in the window.
Kelvo::Vector2 PixelWhereDrawn(const std::string& id);

/// A test's name for the window size that it plays at, such as 1280x720.
std::string NameOfWindowSize(const testing::TestParamInfo<Kelvo::Vector2>& size);

/// Every card of the running lab's quest, each text that a task puts on it with the title of its mission.
std::vector<std::pair<std::string, std::string>> EveryCardOfTheLab();

/// Whether the running lab's left hand holds its tablet raised before the eye.
bool IsTheTabletRaised();

/// The id of the task that the running lab's card stands for: the first open task of its first open mission.
std::string OpenTask();

/// On the raised tablet, Tab until the keys choose the button of that id, then Return, and a second for it to act.
void TabToAndPress(const std::string& id, const PressOfAKey& press);

/// The titration's opening by keys, as a learner who knows them goes: the greeting's two pages by Tab and Return,
/// the tablet raised again by Space, its theory tab opened and the tablet put away, until the lab room is in view.
void ReadTheTitrationGreetingAndTheoryByKeys(const PressOfAKey& press);

} // namespace Testing
