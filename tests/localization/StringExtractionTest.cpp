/*
 * Checks which texts are gathered for translation and that labels show the translations stored for
 * them. XmlStringExtractor takes texts from a document, PlatformStringExtractor gives those of the
 * player itself, and TranslatableStringStorage merges what it receives and completes when each
 * kind of document has been reported finished. The last test goes the other way, from a stored
 * translation to the label.
 */
#include "localization/extraction/StringExtractors.h"
#include "localization/extraction/TranslatableStringStorage.h"

#include "localization/LocalizationHelper.h"
#include "localization/labels/ConversationLabel.h"
#include "localization/labels/Labels.h"
#include "localization/labels/Notifications.h"

#include "support/LogCapture.h"
#include "support/Testing.h"

namespace {

using namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsSupersetOf;
using testing::Not;
using Zemra::Zarar::Model::Enums::MessageDialogButtons;
namespace Helpers = Zemra::Zarar::Helpers;

// A Field counts only when marked translatable, whatever the case of "True". Of a binding only its
// format is taken, so "{Binding Foo}" alone gives nothing, and Value is read on SetField but not
// on Other. "Lab" and "Lab " become one entry because trailing blanks go before duplicates are
// dropped, and the blank Tooltip leaves nothing. Id="Title" shows that the attribute's name
// decides, not its value.
TEST(StringExtractionTest, TakesTheTextsALearnerSeesAndTheFormatsOfBindings) {
    const char* document = R"(<Engine>
        <Field Id="A" Translatable="True" Value="Hello"/><Field Id="B" Translatable="false" Value="Not me"/>
        <Field Id="C" Value="Nor me"/>
        <Label Text="{Binding Foo, StringFormat='{0} mL'}"/><Label Text="{Binding Foo}"/>
        <Label Text="{StringFormat 'Total: {0}' Foo}"/>
        <SetField Value="{Binding Bar, StringFormat='{0} g'}"/><Other Value="{Binding Bar, StringFormat='{0} kg'}"/>
        <Element Title="Lab"/><Element Title="Lab "/><Element Title="Lab"/><Element Tooltip="   "/>
        <Element Id="Title" Name="Cup"/>
    </Engine>)";
    EXPECT_THAT(XmlStringExtractor::GetStringsToTranslate(document),
                ElementsAre("Hello", "{0} mL", "Total: {0}", "{0} g", "Lab"));
}

TEST(StringExtractionTest, CompletesOnceAllThreeKindsOfDocumentAreIn) {
    Testing::LogCapture log;
    TranslatableStringStorage storage;
    storage.ProcessXml(R"(<Engine><Element Title="One"/></Engine>)");
    // "One" is already known from the document and "Two" comes twice, yet each is listed once.
    storage.AddStrings({"Two", "One", "Two"});
    storage.FinishedProcessingEngineXml();
    storage.FinishedProcessingExternalXmls();
    EXPECT_FALSE(storage.GetStringsExtractionCompletion().IsCompleted());
    storage.FinishedProcessingQuizBlocks();
    EXPECT_TRUE(storage.GetStringsExtractionCompletion().IsCompleted());
    // A repeated report after completion leaves the strings and the completion as they are and
    // only logs the warning expected below.
    storage.FinishedProcessingQuizBlocks();
    EXPECT_THAT(storage.GetStringsForTranslation(), ElementsAre("One", "Two"));
    EXPECT_THAT(log.Warnings(), ElementsAre("WARNING! CheckIfAllFilesHaveBeenProcessed called multiple times!"));
}

TEST(StringExtractionTest, ThePlayersOwnTextsComeWithoutTrailingBlanks) {
    const std::vector<std::string> texts = PlatformStringExtractor::GetStringsToTranslate();
    EXPECT_THAT(texts, Not(Contains(EndsWith(" "))));
    EXPECT_GT(texts.size(), 40U);
    EXPECT_THAT(texts, IsSupersetOf(Helpers::Notifications::Container::GetConstants().GetValues()));
    EXPECT_THAT(texts, IsSupersetOf(std::vector<std::string>(Helpers::ConversationLabel::OptionBullets.begin(),
                                                             Helpers::ConversationLabel::OptionBullets.end())));
    EXPECT_THAT(texts, IsSupersetOf({"Transferred:", "Contains:", "Total:", "kg", "g", "L", "mL", "Phase", "Cancel",
                                     "Ok", "Teleporting...", "Click on the Kivtab for more information."}));
}

// The labels are asked without being handed the helper, yet they show what was stored in it. Texts
// without a translation stay English, such as "No" and "Yes".
TEST(StringExtractionTest, ThePlayersOwnTextsAreShownTranslated) {
    const auto helper = Make<Helpers::LocalizationHelper>("de_DE", true);
    helper->SetLocalization("Cancel", "Abbrechen", "_de_DE.txt");
    helper->SetLocalization("You added {0} in {1}", "Du hast {0} in {1} gegeben", "_de_DE.txt");
    // The last row joins two flags: that value is no single button, so its label is empty.
    const std::pair<MessageDialogButtons, const char*> buttons[] = {
        {MessageDialogButtons::Cancel, "Abbrechen"},
        {MessageDialogButtons::No, "No"},
        {MessageDialogButtons::Yes, "Yes"},
        {MessageDialogButtons::Ok, "Ok"},
        {MessageDialogButtons::Cancel | MessageDialogButtons::No, ""},
    };
    for (const auto& [button, shown] : buttons) {
        EXPECT_EQ(Helpers::MessageDialogButtonLabel::Get(button), shown) << static_cast<int>(button);
    }
    // The placeholders come back unfilled; putting values into {0} and {1} is left to the caller.
    EXPECT_EQ(Helpers::Notifications::Container::Get(Helpers::ContainerNotification::AddedContentIn),
              "Du hast {0} in {1} gegeben");
    EXPECT_EQ(Helpers::Notifications::Container::Get(Helpers::ContainerNotification::Empty),
              "Nothing to pickup or drop");
}

} // namespace
