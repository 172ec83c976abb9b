#include "content/portix/HeldFolder.h"

#include "kit/io/File.h"
#include "support/Testing.h"

#include <filesystem>
#include <functional>
#include <map>

namespace {

using namespace Zemra::Zarar::Components::Portix;
namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ignored;
    for (auto entry = fs::recursive_directory_iterator(folder, ignored); entry != fs::recursive_directory_iterator();
         ++entry) {
        if (entry->is_regular_file()) {
            files[entry->path().lexically_relative(folder).string()] = File::ReadAllText(entry->path().string());
        }
    }
    return files;
}

/// A folder "held" holding "lab/sub/file.txt" and "lab/other.txt", beside a folder "outside" with the same files.
class HeldFolderTest : public testing::Test {
protected:
    HeldFolderTest() {
        for (const fs::path& root : {Held(), Outside()}) {
            File::Write((root / "lab/sub/file.txt").string(), root == Held() ? "mine" : "theirs");
            File::Write((root / "lab/other.txt").string(), root == Held() ? "mine" : "theirs");
        }
    }

    static fs::path Held() { return Testing::TempFolder() / "held"; }
    static fs::path Outside() { return Testing::TempFolder() / "outside"; }
    static fs::path Nowhere() { return Testing::TempFolder() / "nowhere"; }
};

/// Every operation, with a link in the place of any part of its path, a folder on the way or the last part, leading
/// out of the folder or nowhere: what the link leads to is never written, renamed or deleted, and nothing comes where a
/// dangling one leads. A write over a link replaces the link with the file; anything else through a link fails.
TEST_F(HeldFolderTest, NoOperationGoesThroughALinkInAnyPartOfItsPath) {
    const struct {
        const char* Name;
        std::function<void(const HeldFolder&)> Run;
    } operations[] = {
        {"a write", [](const HeldFolder& folder) { folder.Write("lab/sub/file.txt", "written"); }},
        {"a new file's write", [](const HeldFolder& folder) { folder.Write("lab/sub/new.txt", "written"); }},
        {"a copy", [](const HeldFolder& folder) { folder.Copy("lab/other.txt", "lab/sub/file.txt"); }},
        {"a move in", [](const HeldFolder& folder) { folder.Move("lab/other.txt", folder, "lab/sub/file.txt"); }},
        {"a move out", [](const HeldFolder& folder) { folder.Move("lab/sub/file.txt", folder, "lab/moved.txt"); }},
        {"a delete of the file", [](const HeldFolder& folder) { folder.Remove("lab/sub/file.txt"); }},
        {"a delete of its folder", [](const HeldFolder& folder) { folder.Remove("lab/sub"); }},
        {"a delete of the lab", [](const HeldFolder& folder) { folder.Remove("lab"); }},
        {"a folder made", [](const HeldFolder& folder) { folder.Folder("lab/sub/deeper").Write("x.txt", "x"); }},
        {"a folder taken over",
         [](const HeldFolder& folder) { folder.Folder("lab/sub", true, true).Write("file.txt", "written"); }},
        {"a read", [](const HeldFolder& folder) { EXPECT_NE(folder.ReadAllText("lab/sub/file.txt"), "theirs"); }},
    };
    const struct {
        const char* Name;
        fs::path Place;
        fs::path There;
    } links[] = {
        {"the lab's folder", "lab", "lab"},
        {"a folder in it", "lab/sub", "lab/sub"},
        {"the file", "lab/sub/file.txt", "lab/sub/file.txt"},
    };
    const auto before = Snapshot(Outside());
    for (const auto& operation : operations) {
        for (const auto& link : links) {
            for (const bool isDangling : {false, true}) {
                SCOPED_TRACE(Format("{0} with a link {1} in the place of {2}", operation.Name,
                                    isDangling ? "to nowhere" : "out of the folder", link.Name));
                fs::remove_all(Held());
                File::Write((Held() / "lab/sub/file.txt").string(), "mine");
                File::Write((Held() / "lab/other.txt").string(), "mine");
                fs::remove_all(Held() / link.Place);
                fs::create_symlink((isDangling ? Nowhere() : Outside()) / link.There, Held() / link.Place);
                const HeldFolder folder = HeldFolder::Open(Held().string());
                try {
                    operation.Run(folder);
                } catch (const IOException&) {
                    // Refused: the link is in the way.
                }
                EXPECT_EQ(Snapshot(Outside()), before);
                EXPECT_FALSE(fs::exists(Nowhere()));
            }
        }
    }
}

/// A folder opened and held goes on being written where it lies even once a link takes its place: the write lands in
/// the folder that was opened, never where the link leads, and the holder can tell that the place is not its own.
TEST_F(HeldFolderTest, AHeldFolderWhosePlaceALinkTakesWritesWhereItWasAndKnowsItIsNoLongerThere) {
    const HeldFolder root = HeldFolder::Open(Held().string());
    const HeldFolder lab = root.Folder("lab");
    EXPECT_TRUE(lab.IsAt(root, "lab"));
    fs::rename(Held() / "lab", Held() / "aside");
    fs::create_directory_symlink(Outside() / "lab", Held() / "lab");
    lab.Write("sub/file.txt", "written");
    EXPECT_EQ(File::ReadAllText((Held() / "aside/sub/file.txt").string()), "written");
    EXPECT_EQ(File::ReadAllText((Outside() / "lab/sub/file.txt").string()), "theirs");
    EXPECT_FALSE(lab.IsAt(root, "lab"));
    EXPECT_THROW(root.Folder("lab"), IOException);
}

TEST_F(HeldFolderTest, APathThatLeadsOutOfTheFolderIsRefusedAndDotsAndDoubleSlashesAreNone) {
    const HeldFolder root = HeldFolder::Open(Held().string());
    for (const std::string path : {"../outside/lab/other.txt", "lab/../../outside/lab/other.txt", "/etc/passwd"}) {
        EXPECT_THROW(root.Write(path, "written"), IOException) << path;
        EXPECT_THROW(root.Remove(path), IOException) << path;
    }
    EXPECT_EQ(File::ReadAllText((Outside() / "lab/other.txt").string()), "theirs");
    for (const std::string path : {"lab//other.txt", "./lab/./other.txt", "lab/other.txt"}) {
        EXPECT_EQ(root.ReadAllText(path), "mine") << path;
    }
}

} // namespace
