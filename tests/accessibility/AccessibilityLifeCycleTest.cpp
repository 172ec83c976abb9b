/*
 * Follows the keyboard navigation and the screen reader from their making to their end, in one lab
 * that runs in accessibility mode. The test keeps pointers to the two running instances, tries to
 * make each again with bad and with good arguments, and compares. Then it switches the mode off
 * and checks that both are gone and that keys no longer select anything. The order matters: the
 * refusals need the first instances alive, and the last checks need them gone.
 */
#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/KeyboardNavigationInputController.h"
#include "accessibility/ScreenReader.h"
#include "engine/IEngine.h"
#include "foundation/environment/KelvoAudioSource.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"
#include "settings/ISetup.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Accessibility::ScreenReader;
using Kelvo::KeyCode;
using testing::IsEmpty;

// Adds nothing to its base; it only gives the tests a suite name of their own.
class AccessibilityLifeCycleTest : public Testing::AccessibleLabTest {};

TEST_F(AccessibilityLifeCycleTest, EachPartIsMadeOnceRefusesWhatIsMissingAndIsGoneWithTheMode) {
    StartLab({{"Ahead", 0, 2}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>)");
    const Ptr<KeyboardNavigationController> navigation = KeyboardNavigationController::GetInstance();
    const Ptr<ScreenReader> reader = ScreenReader::GetInstance();
    ASSERT_TRUE(navigation && reader);

    const Ref<Accessibility::KeyboardNavigationInputController> otherInput =
        Make<Accessibility::KeyboardNavigationInputController>(GetEngine());
    // Navigation already exists at this point, so the exception also shows that the arguments are
    // checked before the existing instance is considered.
    try {
        KeyboardNavigationController::Create(nullptr, *otherInput);
        ADD_FAILURE() << "A missing engine is refused";
    } catch (const ArgumentException& failure) {
        EXPECT_STREQ(failure.what(), "KeyboardNavigationController.Create : engine should not be null");
    }
    // With valid arguments a second call neither throws nor replaces anything: the instance from
    // the start of the lab remains.
    KeyboardNavigationController::Create(&GetEngine(), *otherInput);
    EXPECT_EQ(KeyboardNavigationController::GetInstance(), navigation);
    otherInput->Destroy();

    // The reader names the first of its four collaborators that is missing.
    const Ref<Helpers::KelvoAudioSource> source =
        Make<Helpers::KelvoAudioSource>(&Kelvo::GameObject::Create("Listener"), "OtherSource", "VoiceOver");
    const Ptr<Interfaces::IScreenReaderVoiceManager> voice = reader->GetVoiceManager();
    // The rows fill in the arguments from left to right, which pins the order of the checks. The
    // first row lacks all four and must name the engine; the third has the first two and must name
    // the voice manager.
    const std::vector<std::pair<std::function<void()>, std::string>> refusals{
        {[&] { ScreenReader::Create(nullptr, nullptr, nullptr, nullptr); }, "engine"},
        {[&] { ScreenReader::Create(&GetEngine(), nullptr, voice, source); }, "keyboardNavigationController"},
        {[&] { ScreenReader::Create(&GetEngine(), navigation, nullptr, source); }, "voiceManager"},
        {[&] { ScreenReader::Create(&GetEngine(), navigation, voice, nullptr); }, "audioSource"},
    };
    for (const auto& [create, missing] : refusals) {
        try {
            create();
            ADD_FAILURE() << missing << " is refused";
        } catch (const ArgumentException& failure) {
            EXPECT_EQ(failure.what(), "ScreenReaderManager.Create : " + missing + " should not be null");
        }
    }
    // With nothing missing, the second call is only logged and the first reader stays.
    ScreenReader::Create(&GetEngine(), navigation, voice, source);
    EXPECT_TRUE(Log.Contains("Trying to create Screen Reader twice"));
    EXPECT_EQ(ScreenReader::GetInstance(), reader);

    // Switched off, both are gone, and a second tear-down only says so.
    GetEngine().GetSetup()->SetIsAccessibilityMode(false);
    // One frame is enough for the changed setting to take effect.
    Step();
    EXPECT_FALSE(KeyboardNavigationController::GetInstance());
    EXPECT_FALSE(ScreenReader::GetInstance());
    EXPECT_FALSE(Kelvo::GameObject::Find("ScreenReaderAudioSource"));
    ScreenReader::Destroy();
    EXPECT_TRUE(Log.Contains("Destroying Screen Reader before creating"));
    // The navigation is already gone here, so this call must do no harm. The arrow key after it
    // would fill Selected if anything still listened.
    KeyboardNavigationController::Destroy();
    Press(KeyCode::RightArrow);
    EXPECT_THAT(Selected, IsEmpty());
}

} // namespace
