#include "content/documents/SimulationFilesHelper.h"

#include "kit/io/File.h"
#include "support/Testing.h"

#include <filesystem>

namespace {

namespace Files = Zemra::Zarar::Helpers::SimulationFilesHelper;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

TEST(SimulationFilesTest, SavePointsAreFoundByTheLabIdTakenLiterally) {
    const std::string simulations = (Testing::TempFolder() / "Simulations").string();
    EXPECT_THAT(Files::GetSaveFiles(simulations, "C++"), IsEmpty());
    const std::string folder = Files::GetSavePointsPath(simulations);
    ASSERT_TRUE(std::filesystem::is_directory(folder));

    for (const char* name : {"C++_01.xml", "CCC_01.xml", "C_02.xml", "C++_1.xml", "C++_03.txt"}) {
        File::Write((std::filesystem::path(folder) / name).string(), "<Engine/>");
    }
    EXPECT_THAT(Files::GetSaveFiles(simulations, "C++"), ElementsAre(EndsWith("/C++_01.xml")));
}

TEST(SimulationFilesTest, NamesFollowTheLabId) {
    EXPECT_EQ(Files::GetLabId("C:\\Labs\\Engine_Lab12_iPad.xml"), "Lab12");
    EXPECT_EQ(Files::GetLabId("QuizBlocks_Lab12.xml"), "Lab12");
    EXPECT_EQ(Files::GetLabId("Lab12.kelvo3d"), "Lab12");
}

} // namespace
