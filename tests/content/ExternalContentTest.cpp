/*
 * Starts labs whose elements and quiz blocks lie in separate XML files, and checks what the engine
 * makes of them. A test writes its files into the temp folder, declares the log messages it
 * expects, starts a scene through the fixture and then reads the objects by id or counts messages.
 * Files and expectations must be in place before the start, because loading and logging happen
 * during it. The log is shared by the runs within one test, so loops that count messages empty it
 * between runs. The quiz-block tests at the end follow the same path, and two of them also drive a
 * loader or downloader directly.
 */
#include "content/documents/QuizBlockDownloader.h"
#include "content/templates/TemplateLoader.h"
#include "content/templates/TemplateSettings.h"
#include "kit/io/File.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "support/Downloads.h"
#include "support/EngineFixture.h"
#include "support/TimeBound.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/scene/elements/Element.h"

namespace {

using namespace Zemra::Zarar;
using testing::Contains;
using Testing::FailureOf;
using testing::HasSubstr;

/// Fragments and quiz-block files that lie beside the engine document.
class ExternalContentTest : public Testing::EngineFixture {
protected:
    // Set in the constructor, so that it holds before a test body builds its first engine.
    ExternalContentTest() { IsKelvoAvailable = true; }

    // Takes a path relative to the temp folder, the same form that ExternalXmlPath uses in the
    // tests. The parent folders are made first, so a test may name a nested file without preparing
    // anything. Tests that loop write the same path again and count on the new text replacing the
    // old.
    static void Put(const std::string& path, const std::string& text) {
        const std::filesystem::path file = Testing::TempFolder() / path;
        std::filesystem::create_directories(file.parent_path());
        File::Write(file.string(), text);
    }
    static std::string ElementFragment(const std::string& rootId, const std::string& element) {
        return Format(
            R"(<ElementTemplate XmlVersion="85" RootObjectId="{0}"><Elements>{1}</Elements></ElementTemplate>)", rootId,
            element);
    }
    // Counts from zero among the lab's direct children, so IdAt(2) is the third element of the
    // scene.
    std::string IdAt(int index) { return ToText(Read("Lab", Format("Elements.{0}.Id", index))); }
    // Counts messages, not occurrences: a message that holds the text twice still adds one. It
    // looks at whatever the log has kept, so a count is only about one run if the log was cleared
    // before it.
    int CountOf(std::string_view text) const {
        return static_cast<int>(std::ranges::count_if(
            Log.Messages(), [&](const std::string& message) { return Text::Contains(message, text); }));
    }
};

TEST_F(ExternalContentTest, AFragmentTakesTheElementsPlaceAndItsOwnFragmentsLoadToo) {
    // The inner element names a further file, which makes the loading go two levels deep: C takes
    // Bottle.xml, and Slot within it takes Cap.xml.
    Put("Fragments/Bottle.xml",
        ElementFragment("Bottle", R"(<Element Id="Bottle" IsClickable="false"><Elements>)"
                                  R"(<Element Id="Slot" ExternalXmlPath="Fragments/Cap.xml"/></Elements></Element>)"));
    Put("Fragments/Cap.xml", ElementFragment("Cap", R"(<Element Id="Cap" IsHighlightable="false"/>)"));
    StartScene(R"(<Element Id="A"/><Element Id="B"/><Element Id="C" ExternalXmlPath="Fragments/Bottle.xml"/>)"
               R"(<Element Id="D"/>)");

    // The position and the id both come from the scene: the fragment's root is called Bottle in
    // its file, yet it stands between B and D as C.
    EXPECT_EQ(IdAt(2), "C");
    EXPECT_EQ(Read("C", "IsClickable"), Value(false));
    // Slot is written only in Bottle.xml and the value false only in Cap.xml, so this holds only
    // when both levels were loaded and joined.
    EXPECT_EQ(Read("Slot", "IsHighlightable"), Value(false));
    // The parent is found under the id C, so the children of the fragment's root have moved along
    // with the root to its new name.
    EXPECT_EQ(ToText(Read("Slot", "Parent.Id")), "C");
    EXPECT_EQ(IdAt(3), "D");
    // The record is one text with a bar between the paths, the outer fragment before the one it
    // includes.
    EXPECT_EQ(GetEngine().GetExternalXmlFiles(), "Fragments/Bottle.xml|Fragments/Cap.xml");
}

/// Each fragment loaded in the run is recorded, as often as it is loaded; in builder mode the elements keep their
/// paths instead and the record is left as it was.
TEST_F(ExternalContentTest, EveryLoadedFragmentIsRecordedOutsideBuilderMode) {
    Put("Fragments/Cap.xml", ElementFragment("Cap", R"(<Element Id="Cap" IsHighlightable="false"/>)"));
    const std::string elements = R"(<Element Id="First" ExternalXmlPath="Fragments/Cap.xml"/>)"
                                 R"(<Element Id="Second" ExternalXmlPath="Fragments/Cap.xml"/>)";
    StartScene(elements);
    EXPECT_EQ(Read("Second", "IsHighlightable"), Value(false));
    // Two elements name one file, and the path stands twice: the record is a list of loads and not
    // a set of files.
    EXPECT_EQ(GetEngine().GetExternalXmlFiles(), "Fragments/Cap.xml|Fragments/Cap.xml");
    Stop();

    // The attributes go into the settings of the next engine, so the first one is stopped before
    // they change and a second start follows.
    SettingsAttributes = R"(IsBuilderMode="true")";
    StartScene(elements);
    // The fragment is loaded in builder mode too. Without this check the empty record below could
    // also mean that nothing had been loaded.
    EXPECT_EQ(Read("Second", "IsHighlightable"), Value(false));
    EXPECT_EQ(GetEngine().GetExternalXmlFiles(), "");
}

TEST_F(ExternalContentTest, AnUnusableFragmentIsLoggedOnceAndStartUpGoesOn) {
    // The message names Again, the inner object, and not Start. Loop.xml is loaded once for Start,
    // and only the repeat inside it is refused.
    Testing::ExpectLogged("Can't load external instance Again (Fragments/Loop.xml)");
    Testing::ExpectLogged("Can't load external instance Empty (Fragments/Empty.xml)");
    Testing::ExpectLogged("Can't load external instance Nothing (Fragments/Nothing.xml)");
    Testing::ExpectLogged("Can't load external instance Text (Fragments/Text.xml)");
    Testing::ExpectLogged("Can't load external instance Unknown (Fragments/Unknown.xml)");
    Put("Fragments/Empty.xml", "");
    Put("Fragments/Text.xml", "not xml");
    // Well-formed XML with a root element that is not a template of elements, unlike Text.xml,
    // which is no XML at all.
    Put("Fragments/Unknown.xml", R"(<WidgetTemplate XmlVersion="85"/>)");
    Put("Fragments/Loop.xml",
        ElementFragment("Loop", R"(<Element Id="Loop"><Elements><Element Id="Again" )"
                                R"(ExternalXmlPath="Fragments/Loop.xml"/></Elements></Element>)"));
    // A template that can be read but names no root object and holds no elements, so there is
    // nothing to put in the element's place.
    Put("Fragments/Nothing.xml", R"(<Template XmlVersion="85"/>)");
    // The document reads, but its element cannot be made.
    Put("Fragments/Unmade.xml", ElementFragment("Unmade", R"(<Element Id="Unmade" IsClickable="maybe"/>)"));
    Testing::ExpectLogged("Could not parse value [maybe] as type [System.Boolean]");
    // The ids double as file names, so one format text makes both the elements and the messages to
    // look for. Loop is left out because its failing object has another id than its file.
    const char* ids[] = {"Empty", "Text", "Unknown", "Nothing", "Unmade"};
    std::string elements;
    for (const char* id : ids) {
        elements += Format(R"(<Element Id="{0}" ExternalXmlPath="Fragments/{0}.xml"/>)", id);
    }
    StartScene(elements + R"(<Element Id="Start" ExternalXmlPath="Fragments/Loop.xml"/>)");

    for (const char* id : ids) {
        // Exactly one message is wanted for each id: zero would hide the failure from the author,
        // and two would mean that the same failure was handled twice.
        EXPECT_EQ(CountOf(Format("Can't load external instance {0} (Fragments/{0}.xml)", id)), 1) << id;
        // The object stays as the document has it, so that a save keeps it to be loaded again.
        ASSERT_NE(FindOrNull(id), nullptr) << id;
        EXPECT_EQ(Find<ViewModels::Base>(id).GetExternalXmlPath(), Format("Fragments/{0}.xml", id));
        EXPECT_EQ(ToText(Read(id, "Parent.Id")), "Lab") << id;
    }
    EXPECT_THAT(Save(), HasSubstr(R"(ExternalXmlPath="Fragments/Unmade.xml")"));
    EXPECT_EQ(CountOf("Can't load external instance Again (Fragments/Loop.xml)"), 1);
    // Start took the place of the fragment's root, so the refused object hangs beneath Start and
    // is still there, only without content.
    EXPECT_EQ(ToText(Read("Again", "Parent.Id")), "Start");
}

// A placeholder is an element like any other: a fragment of its own, of the item it makes or of the element it holds
// that cannot be made is named with its file, and the start goes on.
TEST_F(ExternalContentTest, APlaceholdersUnusableFragmentIsNamedAndStartUpGoesOn) {
    Put("Fragments/Unmade.xml", ElementFragment("Unmade", R"(<Element Id="Unmade" IsClickable="maybe"/>)"));
    // This goes in as the second argument of StartScene, outside the scene's elements, so that Tip
    // exists only as an item for the placeholder to make.
    const std::string tip = R"(<Items><Element Id="Tip" ExternalXmlPath="Fragments/Unmade.xml"/></Items>)";
    // Failing holds the ids that the messages must carry. That is the object with the bad path and
    // not always the placeholder: in the second case Slot is sound and Tip is named.
    const struct {
        const char* Name;
        std::string Elements;
        std::string Rest;
        std::vector<const char*> Failing;
    } cases[] = {
        {"its own", R"(<Placeholder Id="Slot" ExternalXmlPath="Fragments/Unmade.xml"/>)", "", {"Slot"}},
        {"its item's", R"(<Placeholder Id="Slot" ItemId="Tip"/>)", tip, {"Tip"}},
        {"its element's",
         R"(<Placeholder Id="Slot"><CurrentElement Id="Held" ExternalXmlPath="Fragments/Unmade.xml"/></Placeholder>)",
         "",
         {"Held"}},
    };
    for (const auto& [name, elements, rest, failing] : cases) {
        SCOPED_TRACE(name);
        // CountOf looks at the whole log, so each case begins with an empty one.
        Log.Clear();
        for (const char* id : failing) {
            Testing::ExpectLogged("Could not parse value [maybe] as type [System.Boolean]");
            Testing::ExpectLogged(Format("Can't load external instance {0} (Fragments/Unmade.xml)", id));
        }
        StartScene(elements, rest);
        EXPECT_TRUE(GetEngine().IsInitialized());
        for (const char* id : failing) {
            EXPECT_EQ(CountOf(Format("Can't load external instance {0} (Fragments/Unmade.xml)", id)), 1) << id;
        }
        // The placeholder must still be found by its id in the three cases, whether the bad
        // fragment was its own, its item's or its held element's.
        EXPECT_EQ(Find<ViewModels::Base>("Slot").GetId(), "Slot");
        Stop();
    }
}

// A placeholder whose item is unknown stops the start, and the author is told which file holds it: the engine
// document or the fragment that it came from.
struct UnknownItemCase {
    // The elements that the scene is started with; they decide whether the placeholder sits in the
    // document or comes from Shelf.xml.
    const char* Elements;
    // The text that must appear both in the log and in the exception: the file and the line of the
    // placeholder.
    const char* Place;
};

// Joins the parameter to the existing fixture, so that the cases can use Put and StartScene as the
// plain tests do.
class UnknownItemTest : public ExternalContentTest, public testing::WithParamInterface<UnknownItemCase> {};

TEST_P(UnknownItemTest, APlaceholderWithAnUnknownItemIsNamedWithTheFileThatHoldsIt) {
    Put("Fragments/Shelf.xml",
        ElementFragment("Shelf", "<Element Id=\"Shelf\"><Elements>\n"
                                 R"(<Placeholder Id="Slot" ItemId="Nothing"/></Elements></Element>)"));
    Testing::ExpectLogged(HasSubstr(GetParam().Place));
    // StartScene throws here, and FailureOf turns the exception into its text. Unlike a fragment
    // that cannot be made, an unknown item does not let the start go on.
    const std::string failure = FailureOf([&] { StartScene(GetParam().Elements); });
    EXPECT_THAT(failure, HasSubstr("ItemId 'Nothing' Defined in Placeholder 'Slot' has not been defined yet"));
    EXPECT_THAT(failure, HasSubstr(GetParam().Place));
}

INSTANTIATE_TEST_SUITE_P(
    FragmentOrDocument, UnknownItemTest,
    testing::Values(UnknownItemCase{R"(<Element Id="Shelf" ExternalXmlPath="Fragments/Shelf.xml"/>)",
                                    "(the placeholder: Fragments/Shelf.xml, line 2)"},
                    UnknownItemCase{R"(<Placeholder Id="Slot" ItemId="Nothing"/>)",
                                    "(the placeholder: the engine document, line 1)"}));

// Under any spelling of its name, a fragment that includes itself is the same file, and is refused once for each
// object that names it: a text compared as written let each spelling include all the others, level after level.
TEST_F(ExternalContentTest, AFragmentIncludedUnderAnotherSpellingIsStillItself) {
    const std::filesystem::path fragments = Testing::TempFolder() / "Fragments";
    // Sub stays empty, but it has to exist: the file system cannot follow "Sub/.." through a
    // folder that is missing.
    std::filesystem::create_directories(fragments / "Sub");
    // The link may be made before Loop.xml is written, since a symbolic link only stores the name
    // of its target.
    std::filesystem::create_symlink("Loop.xml", fragments / "Alias.xml");
    // Here leads back to the folder it lies in, so "Here/Loop.xml" is Loop.xml itself and
    // "Here/Here/Loop.xml" would be as well. Tidying the text of such a path does not show this;
    // the link has to be followed.
    std::filesystem::create_directory_symlink(".", fragments / "Here");
    // There are 11 paths, which become the objects S0 to S10. The first ten lead straight to
    // Loop.xml and are refused at once. The last leads to Ring.xml, which is loaded, and its
    // object Back is refused instead. That makes 10 + 1 = 11 refusals, the number of spellings.
    const std::vector<std::string> spellings = {"Fragments/Loop.xml",
                                                "Fragments/./Loop.xml",
                                                "Fragments//Loop.xml",
                                                ".//Fragments/Loop.xml",
                                                "./Fragments/Loop.xml",
                                                "Fragments/Sub/../Loop.xml",
                                                "Fragments/../Fragments/Loop.xml",
                                                "Fragments/Alias.xml",
                                                "Fragments/Here/Loop.xml",
                                                "Fragments/Here/./Alias.xml",
                                                "Fragments/Ring.xml"};
    std::string children;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        children += Format(R"(<Element Id="S{0}" ExternalXmlPath="{1}"/>)", i, spellings[i]);
    }
    Put("Fragments/Loop.xml",
        ElementFragment("Loop", R"(<Element Id="Loop"><Elements>)" + children + "</Elements></Element>"));
    // A ring of two files, each naming the other in its own way.
    Put("Fragments/Ring.xml",
        ElementFragment("Ring", R"(<Element Id="Ring"><Elements><Element Id="Back" )"
                                R"(ExternalXmlPath="./Fragments//Here/Loop.xml"/></Elements></Element>)"));
    Testing::ExpectLogged("The fragment includes itself");
    {
        // The block limits the bound to the start alone. If spellings were not recognised, the
        // loading would branch at every level, and the bound turns that into a named failure.
        const Testing::TimeBound bound{"a fragment that includes itself", std::chrono::seconds{20}};
        StartScene(R"(<Element Id="Start" ExternalXmlPath="Fragments/Loop.xml"/>)");
    }
    // Each of the fragment's own objects is refused, the ring's one object a level further down, and nothing more.
    EXPECT_EQ(CountOf("The fragment includes itself"), static_cast<int>(spellings.size()));
    // The chain gives the paths as their objects wrote them, from the outermost file to the
    // refused one, so an author can search the files for that exact text.
    EXPECT_EQ(CountOf("Fragments/Loop.xml > Fragments/Ring.xml > ./Fragments//Here/Loop.xml"), 1);
    // A refused object is kept: S0 still hangs beneath Start.
    EXPECT_EQ(ToText(Read("S0", "Parent.Id")), "Start");
}

// Fragments that each include the next twice double at every level: a few files would make millions of objects.
// However deep, the loading ends at the limit, naming the file and the line of the object that would go beyond.
TEST_F(ExternalContentTest, FragmentsThatFanOutStopAtTheLimitWithThePlaceNamed) {
    // With two includes per file, the number of fragments is 2^levels - 1: 63 for 6 levels, 4095
    // for 12 and 4194303 for 22. The first stays below the limit of 500, the others go beyond it.
    for (const int levels : {6, 12, 22}) {
        SCOPED_TRACE(levels);
        for (int level = 0; level < levels; ++level) {
            // The last file includes nothing, so the tree is finite and the six-level run can load
            // completely.
            const std::string next =
                level + 1 < levels ? Format(R"(<Element ExternalXmlPath="Fragments/F{0}.xml"/>)", level + 1) : "";
            Put(Format("Fragments/F{0}.xml", level),
                Format("<ElementTemplate XmlVersion=\"85\" RootObjectId=\"N\"><Elements>\n"
                       "<Element Id=\"N\"><Elements>\n{0}\n{0}\n</Elements></Element></Elements></ElementTemplate>",
                       next));
        }
        const bool isBeyond = (1 << levels) - 1 > 500;
        if (isBeyond) {
            Testing::ExpectLogged(testing::Truly([](const std::string& message) {
                // Group 1 is the number of the file that holds the object, group 2 its line and
                // group 3 the number of the file it asks for. F3.xml, for example, must name
                // F4.xml; any other pair would mean that the message points to the wrong place.
                static const Regex place{
                    R"re(Fragments/F(\d+)\.xml, line ([34]): the fragment "Fragments/F(\d+)\.xml" )re"
                    R"re(would make more than 500 fragments in the lab)re"};
                const RegexMatch named = place.Match(message);
                return named && std::stoi(named[3]) == std::stoi(named[1]) + 1;
            }));
            Testing::ExpectLogged("were left as the document has them");
        }
        {
            const Testing::TimeBound bound{Format("{0} levels of fragments", levels), std::chrono::seconds{60}};
            StartScene(R"(<Element Id="Top" ExternalXmlPath="Fragments/F0.xml"/>)");
        }
        // One message for the whole loading, however many objects were left over.
        EXPECT_EQ(CountOf("would make more than 500 fragments"), isBeyond ? 1 : 0);
        Stop();
        // The runs with 12 and 22 levels each expect a count of one, so the message of the former
        // must not reach the latter.
        Log.Clear();
    }
}

// A typo in a fragment would else do nothing at all, where the same typo in the engine document is told of.
TEST_F(ExternalContentTest, WhatAFragmentHoldsThatNothingReadsIsNamedWithItsFileAndLine) {
    Put("Fragments/Bottle.xml", R"(<ElementTemplate XmlVersion="85" RootObjectId="Bottle">
  <Elements>
    <Element Id="Bottle" IsClikable="false" IsHighlightable="false">
      <Elements><Elemnt Id="Cap"/></Elements>
    </Element>
  </Elements>
</ElementTemplate>)");
    Testing::ExpectLogged(R"(Fragments/Bottle.xml, line 3: the element 'Element' has no attribute 'IsClikable', )"
                          R"(so IsClikable="false" does nothing.)");
    Testing::ExpectLogged("Fragments/Bottle.xml, line 4: 'Elements' has no part called 'Elemnt'");
    StartScene(R"(<Element Id="B" ExternalXmlPath="Fragments/Bottle.xml"/>)");

    // What is valid stands as it would without the typos.
    EXPECT_EQ(Read("B", "IsHighlightable"), Value(false));
    // The misspelt attribute asked for false, and the value reads true: the slip is reported but
    // not guessed at.
    EXPECT_EQ(Read("B", "IsClickable"), Value(true));
    EXPECT_FALSE(FindOrNull("Cap"));
}

// A download that fails offers the learner a retry, but the lab no longer waits for it.
TEST_F(ExternalContentTest, AMissingFragmentEndsItsLoadingWithTheFileNamed) {
    Testing::ExpectLogged("Can't load external instance Gone (Fragments/Gone.xml)");
    // The fragment is a file of this machine, so the error names it rather than blaming the network.
    Testing::ExpectLogged("FATAL ERROR: A file could not be read");
    // A pattern, because the folder in front of Gone.xml is the temp folder and differs between
    // machines.
    Testing::ExpectLogged(testing::ContainsRegex("A file could not be read. Error: Could not read .*Gone.xml"));
    // Construct is used in place of StartScene so that the test can take the loading steps itself
    // and hold the task that they return.
    Construct(R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Gone" ExternalXmlPath="Fragments/Gone.xml"/>)"
              R"(</Elements></Scene></Scenes>)");
    GetEngine().StartDownloadAssets();
    const Task<> files = GetEngine().LoadExternalFiles();
    // The task has to complete although the file is missing; a task that waited for a retry would
    // end the test here. The checks below read what was logged up to that point.
    ASSERT_TRUE(RunUntil([&] { return files.IsCompleted(); }, 5));
    EXPECT_EQ(CountOf("Can't load external instance Gone (Fragments/Gone.xml)"), 1);
    EXPECT_THAT(Log.Errors(), Contains(HasSubstr("Gone.xml")));
}

TEST_F(ExternalContentTest, ARightToLeftLanguageTriesItsOwnVariantFirst) {
    SettingsAttributes = R"(Language="ar")";
    // The two Bottle files set different attributes to false, so the object itself shows which one
    // was taken.
    Put("Fragments/Bottle.RTL.xml", ElementFragment("Bottle", R"(<Element Id="Bottle" IsClickable="false"/>)"));
    Put("Fragments/Bottle.xml", ElementFragment("Bottle", R"(<Element Id="Bottle" IsHighlightable="false"/>)"));
    // Cap has no RTL file, so C can only get its value if the loading falls back to the plain
    // name.
    Put("Fragments/Cap.xml", ElementFragment("Cap", R"(<Element Id="Cap" IsHighlightable="false"/>)"));
    StartScene(R"(<Element Id="B" ExternalXmlPath="Fragments/Bottle.xml"/>)"
               R"(<Element Id="C" ExternalXmlPath="Fragments/Cap.xml"/>)");
    EXPECT_EQ(Read("B", "IsClickable"), Value(false));
    EXPECT_EQ(Read("C", "IsHighlightable"), Value(false));
}

TEST_F(ExternalContentTest, QuizBlockFilesAreFetchedOncePerFile) {
    // A pattern that is filled before it goes into the file's text, so the three quizzes differ
    // only in their id.
    const std::string quiz =
        R"(<Quiz Id="{0}" Sentence="Why?"><Options><Option Sentence="Yes" IsCorrectAnswer="true"/>)"
        R"(</Options></Quiz>)";
    Put("Quizzes/One.xml", Format(R"(<QuizBlocks><QuizBlock Id="First">{0}</QuizBlock>)"
                                  R"(<QuizBlock Id="Second">{1}</QuizBlock></QuizBlocks>)",
                                  Format(quiz, "Q1"), Format(quiz, "Q2")));
    // Here the single block is the root of the file, where One.xml wraps its two blocks in a list.
    // Both forms must be read.
    Put("Quizzes/Two.xml", Format(R"(<QuizBlock Id="Third">{0}</QuizBlock>)", Format(quiz, "Q3")));
    StartScene("", R"(<ScoreManager DefaultQuizMaxPoint="10"/><QuizBlockReferences>)"
                   R"(<QuizBlockReference Id="First" ExternalQuizBlockPath="Quizzes/One.xml"/>)"
                   R"(<QuizBlockReference Id="Second" ExternalQuizBlockPath="Quizzes/One.xml"/>)"
                   R"(<QuizBlockReference Id="Third" ExternalQuizBlockPath="Quizzes/Two.xml"/></QuizBlockReferences>)");

    for (const char* id : {"First", "Second", "Third"}) {
        EXPECT_TRUE(Find<ViewModels::QuizBlockReference>(id).GetQuizBlock()) << id;
    }
    // Q1, Q2 and Q3 count 10 points each, which makes 30. Had One.xml been counted again for its
    // second reference, the sum would be larger.
    EXPECT_EQ(GetEngine().GetScoreManager()->GetMaxScore(), 30);
}

/// A slip in a quiz-block file is told when the file is read, by its file and line, as one in the engine document
/// is: an element or attribute that the player does not know, and a quiz that no answer can pass, which the learner
/// would meet only at its turn, at the end of the lab.
TEST_F(ExternalContentTest, SlipsInAQuizBlockFileAreToldByFileAndLineWhenItIsRead) {
    const struct {
        const char* Options;
        std::vector<const char*> Told;
    } cases[] = {
        {R"(<Option Sentence="Yes" IsCorrectAnswer="true"/>
            <Optoin Sentence="No"/>)",
         {"One.xml, line 4: 'Options' has no part called 'Optoin', so that element and all inside it do nothing."}},
        {R"(<Option Sentence="Yes" IsCorectAnswer="true"/>
            <Option Sentence="No"/>)",
         {"One.xml, line 3: the element 'Option' has no attribute 'IsCorectAnswer', so IsCorectAnswer=\"true\" does "
          "nothing.",
          "One.xml, line 2: the quiz 'Q1' has no option with IsCorrectAnswer=\"true\", so it can never be answered "
          "rightly."}},
        {R"(<Option Sentence="Yes"/>
            <Option Sentence="No"/>)",
         {"One.xml, line 2: the quiz 'Q1' has no option with IsCorrectAnswer=\"true\""}},
    };
    for (const auto& [options, told] : cases) {
        SCOPED_TRACE(options);
        for (const char* text : told) {
            Testing::ExpectLogged(text);
        }
        Put("Quizzes/One.xml", Format(R"(<QuizBlocks><QuizBlock Id="First">
        <Quiz Id="Q1" Sentence="Why?"><Options>
            {0}
        </Options></Quiz></QuizBlock></QuizBlocks>)",
                                      options));
        StartScene("", R"(<QuizBlockReferences>)"
                       R"(<QuizBlockReference Id="First" ExternalQuizBlockPath="Quizzes/One.xml"/>)"
                       R"(</QuizBlockReferences>)");
        // The slips are only reported; the block is still read and given to its reference.
        EXPECT_TRUE(Find<ViewModels::QuizBlockReference>("First").GetQuizBlock());
        // Checked inside the loop, so that a case is met by its own messages. The second and third
        // cases expect almost the same text about Q1, and one could otherwise stand in for the
        // other.
        Testing::VerifyLogged();
    }
}

/// A survey has no right answer, and is not told of.
TEST_F(ExternalContentTest, ASurveyQuizNeedsNoRightAnswer) {
    // The options are like those of the third case above, with none marked as right. What differs
    // is MaxAttempts="1".
    Put("Quizzes/One.xml", R"(<QuizBlocks><QuizBlock Id="First"><Quiz Id="Q1" Sentence="Why?" MaxAttempts="1">
        <Options><Option Sentence="Yes"/><Option Sentence="No"/></Options></Quiz></QuizBlock></QuizBlocks>)");
    StartScene("", R"(<QuizBlockReferences><QuizBlockReference Id="First" ExternalQuizBlockPath="Quizzes/One.xml"/>)"
                   R"(</QuizBlockReferences>)");
    EXPECT_TRUE(Find<ViewModels::QuizBlockReference>("First").GetQuizBlock());
}

TEST_F(ExternalContentTest, AQuizBlockWithoutIdEndsTheStartWithItsError) {
    Testing::ExpectLogged("No Id was defined in quiz");
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    Put("Quizzes/One.xml", R"(<QuizBlocks><QuizBlock Title="anonymous"/></QuizBlocks>)");
    // The exception carries the offending XML, which is how an author can find a block that has no
    // id to be named by.
    EXPECT_THAT(FailureOf([&] {
                    StartScene("", R"(<QuizBlockReferences>)"
                                   R"(<QuizBlockReference Id="First" ExternalQuizBlockPath="Quizzes/One.xml"/>)"
                                   R"(</QuizBlockReferences>)");
                }),
                HasSubstr("No Id was defined in quizblock [<QuizBlock Title=\"anonymous\""));
}

TEST_F(ExternalContentTest, ATemplateWaitingForQuizBlocksFailsWithTheirError) {
    Testing::ExpectLogged("Could not load QuizBlock [");
    Put("Quizzes/Bad.xml", R"(<QuizBlock Title="anonymous"/>)");
    StartScene(R"(<Element Id="Holder"/>)");
    // The loader reports through these settings: the failure is stored there and not thrown out of
    // LoadFromXmlString, since the quiz-block file is still to be fetched when that call is made.
    const auto settings = Make<Core::Templates::TemplateSettings>();
    Make<Services::TemplateLoader>(GetEngine(), Find<ViewModels::Element>("Holder"))
        ->LoadFromXmlString(R"(<ElementTemplate XmlVersion="85" RootObjectId="Bottle"><QuizBlockReferences>)"
                            R"(<QuizBlockReference Id="Late" ExternalQuizBlockPath="Quizzes/Bad.xml"/>)"
                            R"(</QuizBlockReferences><Elements><Element Id="Bottle"/></Elements></ElementTemplate>)",
                            "Bottle.xml", {}, *settings);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(settings->GetFailure()); }, 5));
    EXPECT_THAT(FullTextOf(ExceptionOf(settings->GetFailure())), HasSubstr("No Id was defined in quizblock ["));
    // The template's own element is sound, but it must not appear in the lab once the blocks it
    // waits for have failed.
    EXPECT_EQ(FindOrNull("Bottle"), nullptr);
}

// A request that the queue had finished before (a cached one) is handled at once, as is one that failed.
TEST_F(ExternalContentTest, AFinishedQuizBlockRequestIsHandledAtOnce) {
    Testing::ExpectLogged("Could not load QuizBlock [");
    // The reference names no file, so the start has nothing to fetch for it, and its block can
    // come only from the downloader made below.
    StartScene("", R"(<QuizBlockReferences><QuizBlockReference Id="First"/></QuizBlockReferences>)");
    const Ref<ILoadRequest> done = GetEngine().GetLoadController()->Add(Testing::WriteTempFile(
        "Done.xml", R"(<QuizBlock Id="First"><Quiz Id="Q1" Sentence="Why?"><Options><Option Sentence="Yes" )"
                    R"(IsCorrectAnswer="true"/></Options></Quiz></QuizBlock>)"));
    const Ref<ILoadRequest> failed =
        GetEngine().GetLoadController()->Add("file://" + (Testing::TempFolder() / "Gone.xml").string(), false, false);
    // Both requests have to be over before a downloader sees them, otherwise the test would cover
    // the ordinary waiting path.
    ASSERT_TRUE(RunUntil([&] { return done->IsCompleted() && failed->IsCompleted(); }, 5));

    auto& reference = Find<ViewModels::QuizBlockReference>("First");
    // Takes the calls of both handlers in their order, so one list shows which handler ran and how
    // often.
    std::vector<std::string> outcomes;
    const auto finished = [&] { outcomes.push_back("finished"); };
    const auto failure = [&](std::exception_ptr error) { outcomes.push_back(FullTextOf(ExceptionOf(error))); };
    // The request is handled within the constructor: nothing runs the engine between this and the
    // check of the reference below.
    const auto first = Make<Helpers::QuizBlockDownloader>(
        GetEngine(), done, Helpers::QuizBlockDownloadHelper::References{reference},
        Callback{Testing::Owner(), finished}, Helpers::QuizBlockDownloader::FailureHandler{Testing::Owner(), failure});
    EXPECT_TRUE(reference.GetQuizBlock());
    const auto second = Make<Helpers::QuizBlockDownloader>(
        GetEngine(), failed, Helpers::QuizBlockDownloadHelper::References{reference},
        Callback{Testing::Owner(), finished}, Helpers::QuizBlockDownloader::FailureHandler{Testing::Owner(), failure});
    // Two entries for two downloaders: each called exactly one of its handlers, once. It stops the
    // test on failure because the next lines index the list.
    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[0], "finished");
    EXPECT_THAT(outcomes[1], HasSubstr("Could not load QuizBlock ["));
    EXPECT_THAT(outcomes[1], HasSubstr("Gone.xml"));
    EXPECT_FALSE(first->IsDownloading() || second->IsDownloading());
}

} // namespace
