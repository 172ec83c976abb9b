/*
 * Runs the translation loader against a test server and checks both ends: the request that goes
 * out and the texts the helper shows afterwards. The fixture joins a service, a request builder
 * and a LocalizationHelper; Translate drives them until the answer is in, and Shown then reads
 * what the helper holds. Expected log lines are declared before Translate, while requests and
 * stored texts are examined after it. One test covers a partly translated answer, the other a
 * failed request.
 */
#include "localization/loading/service/TranslationService.h"

#include "foundation/environment/KelvoHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/json/Json.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/service/TranslationServiceLocalizationLoader.h"
#include "net/pipeline/Requesters.h"
#include "support/NetworkTest.h"

namespace {

using namespace Zemra::Zarar;
using Core::DataLoading::Web::UwrTextRequestBuilder;
using Core::LocalizationLoading::ServiceBasedLoading::TranslationService;
namespace Loader = Core::LocalizationLoading::ServiceBasedLoading::TranslationServiceLocalizationLoader;
using Helpers::LocalizationHelper;

/// The service answers the texts of a lab in "de_DE" under the project "Engine_ABC".
class TranslationServiceTest : public Testing::NetworkTest {
protected:
    /// Sends the texts as the lab's start does, and waits until the answer is stored.
    void Translate(const std::vector<std::string>& texts) {
        const auto service =
            Make<TranslationService>(Server.UrlOf("/api/v1/translate/"), Make<UwrTextRequestBuilder>(*Routines));
        Await(Loader::LoadLocalizations(service, Helper, {"de_DE"}, "Engine_ABC", texts));
    }
    // Looks up by the plain source text, so a test passes "Hello {0}" here and not the bracketed
    // form that travels to the service.
    std::string Shown(std::string_view text) const { return Helper->GetLocalizedString(text); }

    // GoogleTest builds a new fixture for each test, so both tests start with their own helper.
    Ref<LocalizationHelper> Helper = Make<LocalizationHelper>("de_DE", true);
};

TEST_F(TranslationServiceTest, SendsTheEscapedTextsAndStoresTheTranslationsAsWritten) {
    // "DE_de" and "de_DE" both count as translated, so letter case does not matter, while the
    // empty language makes the third text count as not translated: hence 2 and 1 in the log line
    // below.
    Server.Serve("/api/v1/translate/", R"({"translations": [
        {"source": "Hello [{0}]", "target": "Hallo [{0}]", "state": "done", "language": "DE_de"},
        {"source": "Two[linebreak2]lines", "target": "Zwei[linebreak2]Zeilen", "language": "de_DE"},
        {"source": "A <b>bold</b> word", "target": "Ein <b>fettes</b> Wort", "language": ""}]})");
    Testing::ExpectLogged("WARNING! The simulation is not fully translated!");
    Translate({"Hello {0}", "Two\nlines", "A <b>bold</b> word"});

    const auto requests = Server.RequestsTo("/api/v1/translate/");
    // An ASSERT, because requests[0] below needs at least one element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Headers.Get("Content-Type"), "application/json");
    const Json body = ParseJson(requests[0].Body);
    std::vector<std::string> members;
    for (const auto& [name, value] : body.items()) {
        members.push_back(name);
    }
    // ElementsAre compares the order too, so the members must be written in this sequence.
    EXPECT_THAT(members, testing::ElementsAre("text", "source_language", "target_language", "slug",
                                              "simulation_player_version_number"));
    EXPECT_EQ(body["text"], Json::array({"Hello [{0}]", "Two[linebreak2]lines", "A <b>bold</b> word"}));
    EXPECT_EQ(body["source_language"], "en");
    EXPECT_EQ(body["target_language"], Json::array({"de_DE"}));
    EXPECT_EQ(body["slug"], "Engine_ABC");
    EXPECT_EQ(body["simulation_player_version_number"],
              Helpers::Extensions::StringExtensions::GetStrongVersion(Helpers::KelvoHelper::GetVersion()));

    EXPECT_EQ(Shown("Hello {0}"), "Hallo {0}");
    EXPECT_EQ(Shown("Two\nlines"), "Zwei\nZeilen");
    // Untranslated texts are stored too; they only count against a full translation.
    EXPECT_EQ(Shown("A <b>bold</b> word"), "Ein <b>fettes</b> Wort");
    EXPECT_TRUE(Log.Contains("Finished injecting localizations, translated [2], not translated [1]"));
    // A simulation's project keeps its translations out of the common ones.
    Helper->ResetSimulationTranslations();
    // With the simulation's entry gone, the lookup falls back to the source text.
    EXPECT_EQ(Shown("Hello {0}"), "Hello {0}");
    EXPECT_TRUE(Helper->PlatformPhraseHelper->IsDisabled);
}

TEST_F(TranslationServiceTest, AServiceThatAnswersWithAnErrorLeavesTheLabInEnglish) {
    Server.On("/api/v1/translate/", {{.Status = 404, .Body = "none here"}});
    Testing::ExpectLogged("Translation loading error!");
    Testing::ExpectLogged("WARNING! The simulation is not fully translated!");
    Translate({"Cup"});
    // The lookup text ends in a space that the result lacks, although no translation was stored.
    EXPECT_EQ(Shown("Cup "), "Cup");
}

} // namespace
