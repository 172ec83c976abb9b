#include "support/KeyboardMoves.h"

#include <cmath>
#include <type_traits>

#include "accessibility/KeyboardNavigationController.h"
#include "engine/managers/FocusManager.h"
#include "kit/text/Format.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "support/SceneTest.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"

namespace Testing {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;

namespace {

/// What the keys pressed, from the moment this is made.
class PressWatch {
public:
    PressWatch() : _from(Pressed().size()) {}
    std::vector<std::string> Get() const {
        return {Pressed().begin() + static_cast<std::ptrdiff_t>(_from), Pressed().end()};
    }

private:
    /// Everything that the keys pressed in this lab, heard once for every watch.
    static std::vector<std::string>& Pressed() {
        static std::vector<std::string> pressed;
        static Weak<KeyboardNavigationController> heard;
        const Ptr<KeyboardNavigationController> navigation = KeyboardNavigationController::GetInstance();
        if (navigation != heard.Get()) {
            heard = navigation;
            pressed.clear();
            navigation->SubscribeToClicked(
                {Owner(), [](ViewModels::Viewable& viewable) { pressed.push_back(viewable.GetId()); }});
        }
        return pressed;
    }

    std::size_t _from;
};

bool IsAtRest() {
    const auto& engine = ViewModels::Engine::GetDefault();
    return !engine.GetFocusManager()->IsFocusInProgress() &&
           !KeyboardNavigationController::GetInstance()->IsCameraAnimating();
}

/// Runs until the view rests, and a moment more, in which keys that waited for it take their turns.
void RunUntilTheViewRests() {
    for (int rested = 0; rested < 4;) {
        SceneTest::RunFrames(1);
        rested = IsAtRest() ? rested + 1 : 0;
    }
}

void PressOnce(Kelvo::KeyCode key) {
    Kelvo::InputFeed::SetKey(key, true);
    SceneTest::RunFrames(1);
    Kelvo::InputFeed::SetKey(key, false);
}

RestOfTheKeys Rest(const PressWatch& watch) {
    RestOfTheKeys rest = RestNow();
    rest.Pressed = watch.Get();
    return rest;
}

} // namespace

std::string RestOfTheKeys::Print() const {
    std::string pressed;
    for (const std::string& id : Pressed) {
        pressed += (pressed.empty() ? "" : ", ") + id;
    }
    return Format("at \"{0}\"{1}, \"{2}\" chosen, pressed [{3}], camera {4}", Focused, IsMoving ? " (moving)" : "",
                  Chosen, pressed, Camera);
}

RestOfTheKeys RestNow() {
    const auto& engine = ViewModels::Engine::GetDefault();
    const KeyboardNavigationController& navigation = *KeyboardNavigationController::GetInstance();
    RestOfTheKeys rest;
    const Ptr<ViewModels::Focusable> focused = engine.GetFocusManager()->GetFocusedObject();
    rest.Focused = focused ? focused->GetId() : "";
    const int chosen = navigation.GetSelectedIndex();
    const auto& listed = navigation.GetNavigatableElements();
    if (chosen >= 0 && chosen < static_cast<int>(listed.size()) && listed[static_cast<size_t>(chosen)]) {
        rest.Chosen = listed[static_cast<size_t>(chosen)]->GetId();
    }
    rest.IsMoving = !IsAtRest();
    if (const Ptr<Kelvo::Camera> camera = engine.GetPlayerCamera()) {
        // To a hundredth of a metre and a tenth of a degree: a move that ended where it goes ends there to rounding.
        const Kelvo::Vector3 eye = camera->GetTransform().GetPosition();
        const Kelvo::Vector3 look = camera->GetTransform().GetRotation().EulerAngles();
        rest.Camera = Format("eye ({0:F2}, {1:F2}, {2:F2}) looking ({3:F1}, {4:F1}, {5:F1})", eye.x, eye.y, eye.z,
                             std::fmod(look.x + 0.05f, 360.0f), std::fmod(look.y + 0.05f, 360.0f),
                             std::fmod(look.z + 0.05f, 360.0f));
    }
    return rest;
}

RestOfTheKeys PressInTime(const std::vector<TimedKey>& keys, int* whileMoving) {
    const PressWatch watch;
    for (const TimedKey& key : keys) {
        SceneTest::RunFrames(key.FramesAfter);
        if (whileMoving && !IsAtRest()) {
            ++*whileMoving;
        }
        PressOnce(key.Key);
    }
    RunUntilTheViewRests();
    return Rest(watch);
}

RestOfTheKeys PressAtRest(const std::vector<Kelvo::KeyCode>& keys) {
    const PressWatch watch;
    for (const Kelvo::KeyCode key : keys) {
        PressOnce(key);
        RunUntilTheViewRests();
    }
    return Rest(watch);
}

std::vector<std::string> CompareKeysDuringMovesWithKeysAtRest(const std::string& bench, int share) {
    using Kelvo::KeyCode;
    std::vector<std::string> faults;
    const std::string room = RestNow().Focused;
    const auto backAtTheRoomWithTheBenchChosen = [&] {
        for (int step = 0; step < 4 && RestNow().Focused != room; ++step) {
            PressAtRest({KeyCode::Backspace});
        }
        for (int step = 0; step < 8 && RestNow().Chosen != bench; ++step) {
            PressAtRest({KeyCode::RightArrow});
        }
        const RestOfTheKeys rest = RestNow();
        if (rest.Focused != room || rest.Chosen != bench) {
            faults.push_back("the keys do not lead back to the room with the bench chosen: " + rest.Print());
            return false;
        }
        return true;
    };
    if (!backAtTheRoomWithTheBenchChosen()) {
        return faults;
    }
    // A first trip, after which the lab stays as it is however often the learner comes back to the bench.
    PressAtRest({KeyCode::Return, KeyCode::Backspace});
    const struct {
        const char* Keys;
        std::vector<KeyCode> Pressed;
    } orders[] = {
        {"to the bench, back, and Return", {KeyCode::Return, KeyCode::Backspace, KeyCode::Return}},
        {"to the bench, Return again, and back", {KeyCode::Return, KeyCode::Return, KeyCode::Backspace}},
        {"to the bench, back, and back again", {KeyCode::Return, KeyCode::Backspace, KeyCode::Backspace}},
        {"to the bench, back, and to the bench again",
         {KeyCode::Return, KeyCode::Backspace, KeyCode::RightArrow, KeyCode::Return}},
    };
    static_assert(std::extent_v<decltype(orders)> == KeyOrdersDuringMoves);
    constexpr std::size_t MostFaults = 5;
    {
        std::size_t order = 0;
        int part = share;
        for (; order + 1 < KeySharesOfTheOrders.size() && part >= KeySharesOfTheOrders[order]; ++order) {
            part -= KeySharesOfTheOrders[order];
        }
        const int shares = KeySharesOfTheOrders[order];
        const auto& [keys, pressed] = orders[order];
        if (!backAtTheRoomWithTheBenchChosen()) {
            return faults;
        }
        const RestOfTheKeys atRest = PressAtRest(pressed);
        // The view ends where the second move goes, or where the first did: the move that the first key began lasts
        // at most this many frames, of which the share takes its part.
        constexpr int Frames = 41;
        for (int second = part * Frames / shares; second < (part + 1) * Frames / shares; ++second) {
            // Seven is prime to the frames of a move, so that the thirds fall on frames all over it.
            for (const int third : {second % 2 == 0 ? 0 : second * 7 % 41}) {
                if (!backAtTheRoomWithTheBenchChosen() || faults.size() >= MostFaults) {
                    return faults;
                }
                int whileMoving = 0;
                std::vector<TimedKey> timed = {{pressed[0], 0}, {pressed[1], second}, {pressed[2], third}};
                // Further keys follow the third at once, as a learner's fingers do.
                for (std::size_t key = 3; key < pressed.size(); ++key) {
                    timed.push_back({pressed[key], 1});
                }
                const RestOfTheKeys quick = PressInTime(timed, &whileMoving);
                const std::string timing = Format(
                    "{0}, the second key {1} frames after the first and the third {2} after it", keys, second, third);
                if (quick != atRest) {
                    faults.push_back(timing + ": " + quick.Print() + ", where at rest " + atRest.Print());
                }
                if (second < 30 && whileMoving == 0) {
                    faults.push_back(timing + ": no key came while the view moved");
                }
            }
        }
    }
    return faults;
}

} // namespace Testing
