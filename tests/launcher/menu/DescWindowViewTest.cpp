/*
 * Checks which text a simulation's page shows, the short description or an excerpt of the long
 * one, for short, overlong, empty and accented input.
 */
#include "launcher/menu/DescWindowView.h"

#include "support/Testing.h"

using namespace Quintor::Portix::Menu::Scripts;

namespace {

Ref<DataAndAPI::Simulation> SimulationWith(std::string shortDescription, std::string description) {
    auto simulation = Make<DataAndAPI::Simulation>();
    simulation->short_description = std::move(shortDescription);
    simulation->description = std::move(description);
    return simulation;
}

} // namespace

TEST(DescWindowViewTest, ThePageShowsTheShortDescriptionOrTheLongOneCutAfterItsLastSentenceInTheFirst250) {
    EXPECT_EQ(DescWindowView::MakeShortDescription(*SimulationWith("Acids meet bases.", "Long.")), "Acids meet bases.");

    const std::string sentence = std::string(200, 'a') + ".";
    // The sentence ends at character 201, inside the first 250, so the 99 letters after it go. The
    // next text has no full stop and is cut at 250 exactly.
    EXPECT_EQ(DescWindowView::MakeShortDescription(*SimulationWith("", sentence + std::string(99, 'b'))), sentence);
    const std::string words(300, 'c');
    EXPECT_EQ(DescWindowView::MakeShortDescription(*SimulationWith("", words)), words.substr(0, 250));
    EXPECT_EQ(DescWindowView::MakeShortDescription(*SimulationWith("", "")), "");

    // The cut counts characters as documents do, and never splits one.
    const std::string accented = std::string(249, 'd') + "\xc3\xa9xyz";
    EXPECT_EQ(DescWindowView::MakeShortDescription(*SimulationWith("", accented)), std::string(249, 'd') + "\xc3\xa9");
}
