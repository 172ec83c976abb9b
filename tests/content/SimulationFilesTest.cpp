/*
 * Checks how lab ids, save points and play histories are worked out from the names of files in a
 * simulations folder. The tests write small files with chosen names and compare the listings; the
 * content hardly matters. Each test that writes files uses a folder of its own, and errors about
 * missing folders are checked before the files that would bring those folders into being.
 */
#include "content/documents/SimulationFilesHelper.h"

#include "kit/io/File.h"
#include "support/Testing.h"

#include <filesystem>

namespace {

namespace Files = Zemra::Zarar::Helpers::SimulationFilesHelper;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(SimulationFilesTest, SavePointsAreFoundByTheLabIdTakenLiterally) {
    const std::string simulations = (Testing::TempFolder() / "Simulations").string();
    // Asking for save points before there are any gives an empty list and no error.
    EXPECT_THAT(Files::GetSaveFiles(simulations, "C++"), IsEmpty());
    const std::string folder = Files::GetSavePointsPath(simulations);
    ASSERT_TRUE(std::filesystem::is_directory(folder));

    // Only the first name fits. "CCC_01" and "C_02" would tempt a search that read the plus signs
    // as a pattern, "C++_1" has one digit too few, and the last has the wrong extension.
    for (const char* name : {"C++_01.xml", "CCC_01.xml", "C_02.xml", "C++_1.xml", "C++_03.txt"}) {
        File::Write((std::filesystem::path(folder) / name).string(), "<Engine/>");
    }
    EXPECT_THAT(Files::GetSaveFiles(simulations, "C++"), ElementsAre(EndsWith("/C++_01.xml")));
}

TEST(SimulationFilesTest, NamesFollowTheLabId) {
    // The folder, the prefix, the tablet suffix and the extension all go, and backslashes count as
    // separators.
    EXPECT_EQ(Files::GetLabId("C:\\Labs\\Engine_Lab12_iPad.xml"), "Lab12");
    EXPECT_EQ(Files::GetLabId("QuizBlocks_Lab12.xml"), "Lab12");
    EXPECT_EQ(Files::GetLabId("Lab12.kelvo3d"), "Lab12");
}

TEST(SimulationFilesTest, AFolderListsItsSimulationsAndHistoriesWithTabletVariantsFolded) {
    const std::string simulations = (Testing::TempFolder() / "Listed").string();
    const std::string histories = Files::GetPlayHistoriesPath(simulations);
    EXPECT_THAT(Testing::FailureOf([&] { Files::GetSimulations(simulations, {}); }),
                HasSubstr("The specified path to Simulations doesn't exist."));
    // Lab1 has a plain and a tablet file, Lab2 only a tablet one; the last three names must not be
    // listed.
    for (const char* name : {"Engine_Lab1.xml", "Engine_Lab1_iPad.xml", "Engine_Lab2_iPad.xml", "Engine_Lab3.txt",
                             "Notes.xml", "QuizBlocks_Lab1.xml"}) {
        File::Write((std::filesystem::path(simulations) / name).string(), "<Engine/>");
    }
    EXPECT_THAT(Testing::FailureOf([&] { Files::GetPlayHistories(simulations, {}); }),
                HasSubstr("The PlayHistory path '" + histories + "' doesn't exist."));
    for (const char* name :
         {"Engine_Lab1_PlayHistory.xml", "Engine_Lab2_iPad_PlayHistory.xml", "Engine_Lab2_PlayHistory.xml"}) {
        File::Write((std::filesystem::path(histories) / name).string(), "<PlayHistory/>");
    }

    const auto relative = [](bool excludeIpad) {
        return Files::Listing{.RelativeToRoot = true, .ExcludeIpad = excludeIpad};
    };
    EXPECT_THAT(Files::GetSimulations(simulations, relative(false)),
                ElementsAre("Engine_Lab1", "Engine_Lab1_iPad", "Engine_Lab2_iPad"));
    // A tablet variant is dropped only where the plain file exists, so Lab2_iPad stays.
    EXPECT_THAT(Files::GetSimulations(simulations, relative(true)), ElementsAre("Engine_Lab1", "Engine_Lab2_iPad"));
    EXPECT_THAT(Files::GetSimulations(simulations, {.FileNames = true, .SearchRegex = "Lab2"}),
                ElementsAre(simulations + "/Engine_Lab2_iPad.xml"));
    // Both histories of Lab2 exist, so here its tablet one is dropped.
    EXPECT_THAT(Files::GetPlayHistories(simulations, relative(true)),
                ElementsAre("Engine_Lab1_PlayHistory", "Engine_Lab2_PlayHistory"));
    EXPECT_THAT(Files::GetLabIds(simulations, false), ElementsAre("Lab1", "Lab2_iPad"));
    EXPECT_THAT(Files::GetLabIds(simulations, true), ElementsAre("Lab1", "Lab2"));
}

} // namespace
