/*
 * Checks how relative names become full addresses. PathHelper works on path texts and takes its
 * default prefixes from a settings file found by walking up the folders; WWWLoaderHelper combines
 * the platform, the application's paths and the current settings. The fixture installs itself as
 * the settings source, so a test steers the loader by changing _settings or the platform before it
 * asks for a path. The last test uses real folders and links, because there the result depends on
 * where a link leads and not on the text alone.
 */
#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "platform/system/Application.h"
#include "support/WorkingDirectory.h"

namespace Zemra::Zarar::Helpers {
namespace {

using testing::Test, testing::EndsWith, testing::HasSubstr;
using namespace Testing;
using Kelvo::RuntimePlatform;
namespace Application = Kelvo::Application;

TEST(PathHelper, JoinsAndRelatesPaths) {
    // Combine puts one slash between parts, drops a leading one, and starts afresh at a part that
    // contains a colon. FindPath leads from its first argument to its second, ignores case, and
    // returns an absolute address as it is. RemoveDoubleDotsFromPath also drops the scheme, and
    // any ".." that has no folder left to cancel: "../a/b/../c" gives "a/c".
    const std::pair<std::string, std::string> cases[] = {
        {PathHelper::Combine("a/", "/b/", "c/"), "a/b/c/"},
        {PathHelper::Combine("/data/app", "x"), "data/app/x"},
        {PathHelper::Combine("x", "file:///y"), "file:///y"},
        {PathHelper::Combine("a", "b:c", "d"), "b:c/d"},
        {PathHelper::FindPath("Platform/Assets/", ""), "../.."},
        {PathHelper::FindPath("a/b", "A/b/c"), "c"},
        {PathHelper::FindPath("a/b", "a/b"), ""},
        {PathHelper::FindPath("a/b", "a/x/y"), "../x/y"},
        {PathHelper::FindPath("a", "https://host/x"), "https://host/x"},
        {PathHelper::RemoveDoubleDotsFromPath("file:///x/y/../../z"), "/z"},
        {PathHelper::RemoveDoubleDotsFromPath("../a/b/../c"), "a/c"},
        {PathHelper::CheckLocalPathForEmptySpaces("file:///no such/../file"), "file:///no such/../file"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
    // The scheme decides, not whether the path is relative.
    EXPECT_TRUE(PathHelper::IsLocalPath("file://x"));
    EXPECT_FALSE(PathHelper::IsLocalPath("a/b"));
}

TEST(PathHelper, TheDefaultComesFromTheNearestSettingsFile) {
    const WorkingDirectory folder("Data/Lab/Deep");
    // The failed search must not be remembered, since the same call has to succeed once the files
    // exist.
    EXPECT_THAT(FailureOf(PathHelper::Default), HasSubstr("Cannot find Settings.xml or AutomatedTestSettings.xml"));
    File::Write("../../Settings.xml", R"(<Settings SimulationUrlPrefix="Far/" />)");
    // This file lies one level up and Settings.xml two, so the nearer one wins although its name
    // differs. It gives no prefix for templates, which then falls back to "Templates/".
    File::Write("../AutomatedTestSettings.xml", R"(<Settings SimulationUrlPrefix="Near/" />)");
    EXPECT_EQ(PathHelper::Default().GetSimulationPath("a.xml"), "Near/a.xml");
    EXPECT_EQ(PathHelper::Default().GetTemplatesPath("a.xml"), "Templates/a.xml");
    EXPECT_THAT(PathHelper::GetCurrentDirectory(), EndsWith("/Data"));
}

class LoaderHelperTest : public Test {
protected:
    LoaderHelperTest() {
        // While this is false, the loader ignores URLPrefix and works out the root from the page's
        // address.
        _settings.IsLoaded = true;
        _settings.URLPrefix = "https://lab/";
        // Given without a closing slash, unlike the interface prefix, to show that the loader adds
        // one where it is missing.
        _settings.SimulationUrlPrefix = "Sim";
        _settings.InterfaceUrlPrefix = "Ui/";
        _settings.AssetUrlPrefix = "Assets";
        Application::SetDataPath("/app/Data");
        // Reads the member at each call, so a test can still change _settings after it has
        // obtained the loader.
        WWWLoaderHelper::SetSettingsSource([this] { return _settings; });
    }

    ContentLocationSettings _settings;
    std::string _home = "file://" + Application::GetPersistentDataPath();
};

TEST_F(LoaderHelperTest, EachPlatformHasItsRootAndItsPlaceForSaves) {
    // Each row holds the platform, the root for content and the root for saves. The two differ
    // where content and saves live apart: on iPhone content comes from StreamingAssets and saves
    // go to the persistent folder, while on Windows saves go beside the data folder. Dots such as
    // "/app/Data/../.." are left unresolved.
    const std::tuple<RuntimePlatform, std::string, std::string> cases[] = {
        {RuntimePlatform::LinuxPlayer, _home + "/r", _home + "/r"},
        {RuntimePlatform::Android, _home + "/r", _home + "/r"},
        {RuntimePlatform::WindowsPlayer, _home + "/r", "file:////app/r"},
        {RuntimePlatform::IPhonePlayer, "file:///app/Data/StreamingAssets/r", _home + "/r"},
        {RuntimePlatform::OSXPlayer, "file:///app/Data/../../r", "file:///app/Data/../../r"},
        {RuntimePlatform::OSXEditor, "file:///app/Data/../Data/r", "file:///app/Data/../Data/r"},
        {RuntimePlatform::WebGLPlayer, "https://lab/r", "https://lab/r"},
    };
    for (const auto& [platform, root, save] : cases) {
        SCOPED_TRACE(ToText(platform));
        // Has to come before the calls to Default(), whose answers follow the platform set at that
        // moment.
        Application::SetPlatform(platform);
        EXPECT_EQ(WWWLoaderHelper::Default().GenerateRootPath("r"), root);
        EXPECT_EQ(WWWLoaderHelper::Default().GenerateSaveGamePath("r"), save);
    }
}

TEST_F(LoaderHelperTest, ThePageGivesTheRootUntilTheSettingsAreRead) {
    Application::SetPlatform(RuntimePlatform::WebGLPlayer);
    _settings.IsLoaded = false;
    EXPECT_EQ(Make<WWWLoaderHelper>()->GenerateRootPath("Settings.xml"), "file://app/Data/../../Settings.xml");
    Application::SetAbsoluteUrl("https://host/play/index.html?speed=2");
    EXPECT_EQ(Make<WWWLoaderHelper>()->GenerateRootPath("Settings.xml"), "https://host/play/Settings.xml");
}

TEST_F(LoaderHelperTest, ContentPathsTakeThePrefixOfTheirKind) {
    WWWLoaderHelper& loader = WWWLoaderHelper::Default();
    EXPECT_EQ(loader.GeneratePath("lab.xml"), _home + "/Sim/lab.xml");
    // "Interface/" is taken out wherever it occurs in the path and the interface prefix put in
    // front, so "UserInterface/x.png" leaves "Userx.png".
    EXPECT_EQ(loader.GeneratePath("UserInterface/x.png"), _home + "/Ui/Userx.png");
    EXPECT_EQ(loader.GeneratePath("https://host/interface/x.png"), "https://host/interface/x.png");
    EXPECT_EQ(loader.GenerateAssetPath("room.kelvo3d"), _home + "/Assets/Android/room.kelvo3d");
    // A blank text and a bare extension, in whatever case, both count as no path.
    for (const char* path : {" ", ".KELVO3D"}) {
        EXPECT_THAT(FailureOf([&] { loader.GenerateAssetPath(path); }), HasSubstr("No relative path was provided"));
    }
    // With no interface prefix set, the path is treated like other simulation content and keeps
    // its "Interface/" part.
    _settings.InterfaceUrlPrefix.clear();
    EXPECT_EQ(loader.GeneratePath("Interface/x.png"), _home + "/Sim/Interface/x.png");
}

TEST_F(LoaderHelperTest, ASaveStaysInItsFolderWhateverTheUserIsCalled) {
    _settings.LabId = 42;
    _settings.UserIdentifier = "/../x";
    // The slashes in the user's name are escaped, so it remains part of a single file name and the
    // dots between them cannot climb out of the saves folder.
    EXPECT_EQ(WWWLoaderHelper::GetSaveGamePathAndFilename(), _home + "/saves/save_%2F..%2Fx_42.xml");
}

/// Whatever address a lab names, and however a link inside its folder leads, what lies outside is not read.
TEST_F(LoaderHelperTest, ALinkInsideTheLabsFolderLeadsNowhereOutOfIt) {
    const std::filesystem::path lab = TempFolder() / "lab";
    const std::filesystem::path outside = TempFolder() / "outside";
    File::Write((outside / "secret.xml").string(), "<Secret/>");
    File::Write((outside / "Folder/secret.xml").string(), "<Secret/>");
    File::Write((lab / "Shared/inner.xml").string(), "<Inner/>");
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    // Absolute prefixes replace the usual root, so every form below resolves inside the lab's
    // folder on disk.
    _settings.SimulationUrlPrefix = "file://" + lab.string() + "/";
    _settings.AssetUrlPrefix = "file://" + (lab / "Assets").string() + "/";
    WWWLoaderHelper& loader = WWWLoaderHelper::Default();
    // Each way in which a lab names a file, for a file of that name in its folder.
    const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> forms = {
        {"", [&](const std::string& name) { return loader.GeneratePath(name); }},
        {"Pictures/", [&](const std::string& name) { return loader.GeneratePath("Pictures/" + name); }},
        {"QuizBlocks/", [&](const std::string& name) { return loader.GeneratePath("QuizBlocks/" + name); }},
        {"Localizations/", [&](const std::string& name) { return loader.GeneratePath("Localizations/" + name); }},
        {"Fragments/", [&](const std::string& name) { return loader.GeneratePath("./Fragments//" + name); }},
        {"Sounds/", [&](const std::string& name) { return loader.GeneratePath("Sounds/" + name); }},
        {"Assets/Android/", [&](const std::string& name) { return loader.GenerateAssetPath(name); }},
        {"Assets/Android/",
         [&](const std::string& name) { return loader.Join(_settings.AssetUrlPrefix + "Android/", name); }},
    };
    // `name` is the function that asks the loader for a path, and `folder` is where that path must
    // end up, which is where the links have to be placed.
    for (const auto& [folder, name] : forms) {
        const std::filesystem::path linkFolder = lab / folder;
        std::filesystem::create_directories(linkFolder);
        // Target of the plain "inner.xml" link, which has to exist in each folder because a
        // relative link is resolved from the folder that holds it. For the same reason the
        // relative targets below are computed from linkFolder.
        File::Write((linkFolder / "inner.xml").string(), "<Inner/>");
        // Where a link leads, and whether it may be read.
        const std::pair<std::filesystem::path, bool> targets[] = {
            {outside / "secret.xml", false},
            {std::filesystem::relative(outside / "secret.xml", linkFolder), false},
            {std::filesystem::relative(outside, linkFolder) / "Folder/../secret.xml", false},
            {"/etc/passwd", false},
            {lab / "Shared/inner.xml", true},
            {std::filesystem::relative(lab / "Shared/inner.xml", linkFolder), true},
            {"inner.xml", true},
        };
        for (const auto& [target, isReadable] : targets) {
            SCOPED_TRACE(folder + " to " + target.string());
            std::filesystem::create_symlink(target, linkFolder / "linked.xml");
            // FailureOf gives the text "no exception" when the call succeeds, which the readable
            // targets rely on.
            const std::string failure = FailureOf([&] { name("linked.xml"); });
            if (isReadable) {
                EXPECT_EQ(failure, "no exception");
            } else {
                EXPECT_THAT(failure, HasSubstr("linked.xml\" leads through a link to"));
            }
            // Removes the link and not its target. The next round creates a link of the same name,
            // which would fail if this one were still there.
            std::filesystem::remove(linkFolder / "linked.xml");
        }
        // A linked folder on the way leads out as well, also where a chain of links makes it.
        std::filesystem::create_directory_symlink(outside / "Folder", linkFolder / "Away");
        // Leads to Away, which leads to outside/Folder, so following one link only would still end
        // inside the lab.
        std::filesystem::create_symlink(linkFolder / "Away", linkFolder / "Further");
        for (const char* through : {"Away/secret.xml", "Further/secret.xml"}) {
            EXPECT_THAT(FailureOf([&] { name(through); }), HasSubstr("leads through a link to")) << folder << through;
        }
        // Two of the forms share Assets/Android/, so links left behind would make the second of
        // them fail on creation.
        std::filesystem::remove(linkFolder / "Away");
        std::filesystem::remove(linkFolder / "Further");
    }
    // The same file named by its own address is refused too, as before.
    EXPECT_THAT(FailureOf([&] { loader.GeneratePath("file://" + (outside / "secret.xml").string()); }),
                HasSubstr("lies outside the simulation's folder"));
}

} // namespace
} // namespace Zemra::Zarar::Helpers
