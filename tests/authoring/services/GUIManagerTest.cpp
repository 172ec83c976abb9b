/*
 * Checks what entering and leaving GUI editing does to camera movement, selection and focus. Both
 * tests start a scene, then a builder, then a GUIManager on that builder, and switch the mode
 * through the flag passed to UpdateGUIFocus.
 */
#include "authoring/services/GUIManager.h"

#include "authoring/protocol/Builder.h"
#include "authoring/services/InputServices.h"
#include "engine/managers/FocusManager.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Focusable.h"

using namespace Zemra::Zarar;
using Builder::Managers::GUIManager;

namespace {

class GUIManagerTest : public Testing::EngineFixture {
protected:
    void TearDown() override {
        if (_builder) {
            // The builder has to go before the engine that it was made with.
            _builder->Destroy();
            _builder = nullptr;
        }
        EngineFixture::TearDown();
    }

    Ref<Builder::Core::Builder> _builder;
};

TEST_F(GUIManagerTest, GUIEditingSwitchesCameraMovementOffAndBackAndRefusesOtherSelections) {
    StartScene(R"(<Element Id="Cup"/>)");
    _builder = Make<Builder::Core::Builder>(GetEngine());
    _builder->Initialize();
    Builder::Services::InputService& input = *_builder->GetInputService();
    // Zoom-out is switched off beforehand to tell restoring from switching on: after editing, free
    // movement must be on again and zoom-out still off.
    input.SetIsZoomOutEnabled(false);
    auto gui = Make<GUIManager>(*_builder);

    // Null with the flag set enters the mode without selecting anything.
    gui->UpdateGUIFocus(nullptr, true);
    EXPECT_TRUE(gui->IsGUIEditingMode());
    EXPECT_FALSE(input.IsFreeMovementEnabled());
    EXPECT_THROW(
        try { gui->UpdateGUIFocus(Cast<IViewModel>(FindOrNull("Cup")), true); } catch (const Exception& failure) {
            EXPECT_STREQ(failure.what(), "Can't select non GUI element in GUI editing mode");
            throw;
        },
        Exception);

    // The same element that was refused above is accepted once the flag is false, and that call
    // also ends the mode.
    gui->UpdateGUIFocus(Cast<IViewModel>(FindOrNull("Cup")), false);
    EXPECT_FALSE(gui->IsGUIEditingMode());
    EXPECT_TRUE(input.IsFreeMovementEnabled());
    EXPECT_FALSE(input.IsZoomOutEnabled()) << "each switch returns to what it was";
}

TEST_F(GUIManagerTest, LeavingGUIEditingGivesTheFocusBackToWhatHadIt) {
    StartScene(R"(<Element Id="Bench" IsFocusable="true"/><Element Id="Cup" IsFocusable="true"/>)");
    _builder = Make<Builder::Core::Builder>(GetEngine());
    _builder->Initialize();
    auto gui = Make<GUIManager>(*_builder);
    const auto focused = [&] { return Ptr<ViewModels::Focusable>(GetEngine().GetFocusManager()->GetFocusedObject()); };
    Find<ViewModels::Focusable>("Bench").Focus(true);
    Step();
    ASSERT_EQ(focused(), FindOrNull("Bench"));

    gui->UpdateGUIFocus(nullptr, true);
    // Cup takes the focus during editing, so a return to Bench can only come from what was
    // remembered on entry.
    Find<ViewModels::Focusable>("Cup").Focus(true);
    Step();
    ASSERT_EQ(focused(), FindOrNull("Cup"));
    gui->UpdateGUIFocus(nullptr, false);
    // The focus need not be back when the call returns, so the test runs the engine until it is,
    // up to the given limit.
    EXPECT_TRUE(RunUntil([&] { return focused() == FindOrNull("Bench"); }, 5));
}

} // namespace
