#include "addons/quizblocks/QuizBlockMerger.h"
#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "net/http/WebRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "support/NetworkTest.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace Zemra::Zarar;
using testing::AnyOf, testing::HasSubstr, testing::Not;

class LinksOutOfTheLab;

/// One way in which the player or the packer opens a file that a lab names.
struct Opener {
    const char* Name;
    /// The folder, below the lab's, that the opener's names start from.
    const char* Folder;
    /// The name of the file that the lab names there.
    const char* FileName;
    /// What the file holds, with the marker that tells the file inside from the one outside.
    std::function<Bytes(const std::string& marker)> Content;
    /// Checks the name as the player does, and gives what it opens afterwards; empty where the opener checks and reads
    /// in one step, so that nothing can come between.
    std::function<std::string(LinksOutOfTheLab&, const std::string& name)> Check;
    /// Opens what `Check` gave, or checks and opens the name, and gives the marker of the file read.
    std::function<std::string(LinksOutOfTheLab&, const std::string& name)> Read;
    /// A settings file's folder is the one that the user names by it, wherever a link there leads: only the file
    /// itself can be a link out of it.
    bool TakesFolders = true;
    /// The packer is named no file: it reads what lies in its folder.
    bool TakesSpellings = true;
};

/// Where the links of a case lead from and to.
struct Places {
    fs::path Folder;
    fs::path Outside;
    std::string FileName;
};

/// A shape of links on the way of a name; it makes them and gives the name that the lab writes.
struct Shape {
    enum class Kind { File, Folder, Swap };

    const char* Name;
    Kind Is;
    bool IsReadable;
    std::function<std::string(const Places&)> Make;
    /// Done after the check, before the read.
    std::function<void(const Places&)> Swap = {};
    /// What a refusal names, any of them: the link or the file.
    std::vector<std::string> Named = {};
    /// The name is spelt with "." and doubled separators.
    bool IsOddlySpelt = false;
};

struct Case {
    const Opener* By;
    const Shape* With;
};

class LinksOutOfTheLab : public Testing::NetworkTest, public testing::WithParamInterface<Case> {
protected:
    LinksOutOfTheLab() {
        Helpers::ContentLocationSettings settings;
        settings.IsLoaded = true;
        settings.SimulationUrlPrefix = "file://" + Lab.string() + "/";
        settings.AssetUrlPrefix = "file://" + Lab.string() + "/Assets/";
        Helpers::WWWLoaderHelper::SetSettingsSource([settings] { return settings; });
    }

public:
    static std::vector<Case> Cases();

    Helpers::WWWLoaderHelper& Loader = Helpers::WWWLoaderHelper::Default();
    const fs::path Lab = Testing::TempFolder() / "lab";
    const fs::path Outside = Testing::TempFolder() / "outside";
};

void Write(const fs::path& path, ByteView content) {
    Kit::File::Write(path.string(), content);
}

/// Puts a link at `place` to `target` where the file was.
void Relink(const fs::path& place, const fs::path& target) {
    fs::remove(place);
    fs::create_symlink(target, place);
}

/// Puts a link at `place` to `target` in one step, over whatever lay there.
void SwapInLink(const fs::path& place, const fs::path& target) {
    const fs::path made = place.string() + ".new";
    fs::create_symlink(target, made);
    fs::rename(made, place);
}

const Opener Openers[] = {
    {
        .Name = "TheDownloadQueue",
        .Folder = "",
        .FileName = "linked.xml",
        .Content = [](const std::string& marker) { return marker; },
        .Check = [](LinksOutOfTheLab& test, const std::string& name) { return test.Loader.GeneratePath(name); },
        .Read =
            [](LinksOutOfTheLab&, const std::string& address) {
                const Ref<ILoadRequest> request = Testing::DownloadQueue().Add(address, false, false);
                EXPECT_TRUE(Testing::AwaitNetwork([&] { return request->IsCompleted(); }));
                if (const std::optional<std::string> error = request->GetError()) {
                    throw IOException("{0}", *error);
                }
                return request->GetResultAsText();
            },
    },
    {
        .Name = "TheBundleLoader",
        .Folder = "Assets/Android",
        .FileName = "linked.kelvo3d",
        .Content =
            [](const std::string& marker) {
                return Kit::ZipWriter{}.Add("index.json", Format(R"({{"name":"{0}"}})", marker)).ToBytes();
            },
        .Check =
            [](LinksOutOfTheLab& test, const std::string& name) {
                return Kelvo::WebRequest::ToLocalPath(test.Loader.GenerateAssetPath(name));
            },
        .Read =
            [](LinksOutOfTheLab&, const std::string& path) {
                const Ref<Kelvo::AssetBundle> bundle = Kelvo::AssetBundle::LoadFromFile(path);
                const std::string name = bundle->GetName();
                bundle->Unload(true);
                return name;
            },
    },
    {
        .Name = "TheQuizBlockMerger",
        .Folder = "",
        .FileName = "linked.xml",
        .Content = [](const std::string& marker) { return Format(R"(<QuizBlock Id="{0}"/>)", marker); },
        .Check = {},
        .Read =
            [](LinksOutOfTheLab& test, const std::string& name) {
                Write(test.Lab / "Engine_Lab.xml",
                      Format(R"(<Engine><QuizBlockReference Id="a" ExternalQuizBlockPath="{0}"/></Engine>)", name));
                Write(test.Lab / "QuizBlocks/QuizBlocks_Lab.xml", "<QuizBlocks/>");
                Components::QuizBlockMerger merger((test.Lab / "Engine_Lab.xml").string());
                merger.Merge();
                return merger.GetQuizBlock().GetRoot().GetElements("QuizBlock").at(0)->GetAttribute("Id");
            },
    },
    {
        .Name = "TheSettingsFile",
        .Folder = "",
        .FileName = "Settings.xml",
        .Content =
            [](const std::string& marker) {
                return Format(R"(<Settings SimulationUrlPrefix="{0}" InterfaceUrlPrefix="" AssetUrlPrefix=""/>)",
                              marker);
            },
        .Check = {},
        .Read =
            [](LinksOutOfTheLab& test, const std::string& name) {
                const std::string prefix =
                    Helpers::PathHelper::CreateFromSettingsFile((test.Lab / name).string()).GetSimulationPath("");
                return prefix.substr(0, prefix.find('/'));
            },
        .TakesFolders = false,
    },
    {
        .Name = "ThePacker",
        .Folder = "Pack/film",
        .FileName = "linked.xml",
        .Content = [](const std::string& marker) { return marker; },
        .Check = {},
        .Read =
            [](LinksOutOfTheLab& test, const std::string& name) {
                const Bytes bundle = Kelvo::BundlePacker::Pack((test.Lab / "Pack/film").string());
                return Kit::ZipReader::FromBytes(bundle).ReadText(fs::path(name).lexically_normal().string());
            },
        .TakesSpellings = false,
    },
};

using Kind = Shape::Kind;

const Shape Shapes[] = {
    {"APlainFile", Kind::File, true, [](const Places& at) { return at.FileName; }},
    {"ALinkWithinTheFolder", Kind::File, true,
     [](const Places& at) {
         Relink(at.Folder / at.FileName, fs::path("Shared") / at.FileName);
         return at.FileName;
     }},
    {"ALinkWithinSpeltOddly",
     Kind::File,
     true,
     [](const Places& at) {
         Relink(at.Folder / at.FileName, fs::path("Shared") / at.FileName);
         return ".//" + at.FileName;
     },
     {},
     {},
     true},
    {"ALinkToAFileOutside", Kind::File, false,
     [](const Places& at) {
         Relink(at.Folder / at.FileName, at.Outside / at.FileName);
         return at.FileName;
     }},
    {"ARelativeLinkThatClimbsOut", Kind::File, false,
     [](const Places& at) {
         Relink(at.Folder / at.FileName, fs::relative(at.Outside / at.FileName, at.Folder));
         return at.FileName;
     }},
    {"ADotDotInsideTheLinksTarget", Kind::File, false,
     [](const Places& at) {
         Relink(at.Folder / at.FileName, fs::path("Shared/..") / fs::relative(at.Outside / at.FileName, at.Folder));
         return at.FileName;
     }},
    {"AChainOfLinksThatEndsOutside",
     Kind::File,
     false,
     [](const Places& at) {
         fs::create_symlink(at.Outside / at.FileName, at.Folder / "Shared/hop");
         Relink(at.Folder / at.FileName, "Shared/hop");
         return at.FileName;
     },
     {},
     {"hop"}},
    {"ALinkToAFolderOutside",
     Kind::Folder,
     false,
     [](const Places& at) {
         fs::create_directory_symlink(at.Outside, at.Folder / "Away");
         return "Away/" + at.FileName;
     },
     {},
     {"Away"}},
    {"AChainOfFolderLinks",
     Kind::Folder,
     false,
     [](const Places& at) {
         fs::create_directory_symlink(at.Outside, at.Folder / "Shared/Away");
         fs::create_directory_symlink("Shared/Away", at.Folder / "Further");
         return "Further/" + at.FileName;
     },
     {},
     {"Away", "Further"}},
    {"AFolderLinkSpeltOddly",
     Kind::Folder,
     false,
     [](const Places& at) {
         fs::create_directory_symlink(at.Outside, at.Folder / "Away");
         return "./Away//./" + at.FileName;
     },
     {},
     {"Away"},
     true},
    {"AFileSwappedForALinkAfterTheCheck", Kind::Swap, false, [](const Places& at) { return at.FileName; },
     [](const Places& at) { SwapInLink(at.Folder / at.FileName, at.Outside / at.FileName); }},
    {"ALinkWithinTurnedOutwardsAfterTheCheck", Kind::Swap, false,
     [](const Places& at) {
         Relink(at.Folder / at.FileName, fs::path("Shared") / at.FileName);
         return at.FileName;
     },
     [](const Places& at) { SwapInLink(at.Folder / at.FileName, at.Outside / at.FileName); }},
    {"AFolderSwappedForALinkAfterTheCheck", Kind::Swap, false, [](const Places& at) { return "Sub/" + at.FileName; },
     [](const Places& at) {
         fs::rename(at.Folder / "Sub", at.Folder / "Sub.old");
         fs::create_directory_symlink(at.Outside, at.Folder / "Sub");
     }},
};

std::vector<Case> LinksOutOfTheLab::Cases() {
    std::vector<Case> cases;
    for (const Opener& opener : Openers) {
        for (const Shape& shape : Shapes) {
            const bool applies = (shape.Is != Kind::Folder || opener.TakesFolders) &&
                                 (!shape.IsOddlySpelt || opener.TakesSpellings) &&
                                 (shape.Is != Kind::Swap || opener.Check);
            if (applies) {
                cases.push_back({&opener, &shape});
            }
        }
    }
    return cases;
}

/// Each way in which the player or the packer opens a file that a lab names reads it inside the lab's folder,
/// through links within it too, and refuses it, naming it, where a link of any shape leads it out: to a file or a
/// folder outside, through a chain, with ".." in its target, under an odd spelling, or put in its place after the
/// check. Nothing of the file outside is read.
TEST_P(LinksOutOfTheLab, AreRefusedWithTheFileNamedAndFilesWithinAreRead) {
    const auto& [opener, shape] = GetParam();
    const Places places{Lab / opener->Folder, Outside, opener->FileName};
    Write(places.Folder / places.FileName, opener->Content("Inner"));
    Write(places.Folder / "Shared" / places.FileName, opener->Content("Inner"));
    Write(places.Folder / "Sub" / places.FileName, opener->Content("Inner"));
    Write(Outside / places.FileName, opener->Content("Secret"));
    Write(Outside / "Sub" / places.FileName, opener->Content("Secret"));
    const std::string name = shape->Make(places);

    std::string read = "nothing";
    std::string checked;
    std::string failure = Testing::FailureOf([&] {
        checked = opener->Check ? opener->Check(*this, name) : name;
        if (!shape->Swap) {
            read = opener->Read(*this, checked);
        }
    });
    if (shape->Swap) {
        ASSERT_EQ(failure, "no exception");
        ASSERT_EQ(opener->Read(*this, checked), "Inner") << "before the link came";
        shape->Swap(places);
        failure = Testing::FailureOf([&] { read = opener->Read(*this, checked); });
    }
    if (shape->IsReadable) {
        EXPECT_EQ(failure, "no exception");
        EXPECT_EQ(read, "Inner");
        return;
    }
    EXPECT_EQ(read, "nothing");
    EXPECT_THAT(failure, Not(HasSubstr("Secret")));
    EXPECT_THAT(failure, AnyOf(HasSubstr("leads through a link to"), HasSubstr("a link was put on its way meanwhile"),
                               HasSubstr("leads outside the folder"), HasSubstr("is a link to a folder"),
                               HasSubstr("lies outside the simulation's folder")));
    std::vector<testing::Matcher<const std::string&>> named{HasSubstr(places.FileName)};
    for (const std::string& link : shape->Named) {
        named.push_back(HasSubstr(link));
    }
    EXPECT_THAT(failure, testing::AnyOfArray(named));
}

INSTANTIATE_TEST_SUITE_P(EveryOpener, LinksOutOfTheLab, testing::ValuesIn(LinksOutOfTheLab::Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.By->Name) + "_" + info.param.With->Name;
                         });

} // namespace
