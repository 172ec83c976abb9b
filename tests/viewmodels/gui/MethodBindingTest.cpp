/*
 * Checks a MethodBinding built on a popup's context, once with a command path and once with a path
 * to a plain property.
 */
#include "viewmodels/gui/GUIFixture.h"

#include "viewmodels/gui/controls/MethodBinding.h"

namespace Zemra::Zarar::ViewModels::GUI {

using MethodBindingTest = GUIFixture;

TEST_F(MethodBindingTest, APathThatNamesNoCommandThrowsOnceAndThenStandsAside) {
    StartGUI(R"(<GUIPopup Id="Popup" DataContext="Popup"/>)");
    auto& popup = Find<Interfaces::IContextElement>("Popup");
    Helpers::Ploma::MethodBinding command(popup, "ClosePopupCommand", std::nullopt);
    EXPECT_TRUE(command.CanExecute());
    EXPECT_THAT(command.GetReferencedPaths(), ElementsAre("ClosePopupCommand"));

    Helpers::Ploma::MethodBinding plain(popup, "Parent.Id", std::nullopt);
    // This must be the first CanExecute on the binding: it throws, and the call after it returns
    // true.
    EXPECT_THAT(FailureOf([&] { plain.CanExecute(); }), HasSubstr("Failed to invoke method \"Parent.Id\"."));
    EXPECT_TRUE(plain.CanExecute());
    // The path is split at its dot and stays readable after the failure.
    EXPECT_THAT(plain.GetReferencedPaths(), ElementsAre("Parent", "Id"));
}

} // namespace Zemra::Zarar::ViewModels::GUI
