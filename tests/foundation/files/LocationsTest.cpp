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
    EXPECT_TRUE(PathHelper::IsLocalPath("file://x"));
    EXPECT_FALSE(PathHelper::IsLocalPath("a/b"));
}

TEST(PathHelper, TheDefaultComesFromTheNearestSettingsFile) {
    const WorkingDirectory folder("Data/Lab/Deep");
    EXPECT_THAT(FailureOf(PathHelper::Default), HasSubstr("Cannot find Settings.xml or AutomatedTestSettings.xml"));
    File::Write("../../Settings.xml", R"(<Settings SimulationUrlPrefix="Far/" />)");
    File::Write("../AutomatedTestSettings.xml", R"(<Settings SimulationUrlPrefix="Near/" />)");
    EXPECT_EQ(PathHelper::Default().GetSimulationPath("a.xml"), "Near/a.xml");
    EXPECT_EQ(PathHelper::Default().GetTemplatesPath("a.xml"), "Templates/a.xml");
    EXPECT_THAT(PathHelper::GetCurrentDirectory(), EndsWith("/Data"));
}

class LoaderHelperTest : public Test {
protected:
    LoaderHelperTest() {
        _settings.IsLoaded = true;
        _settings.URLPrefix = "https://lab/";
        _settings.SimulationUrlPrefix = "Sim";
        _settings.InterfaceUrlPrefix = "Ui/";
        _settings.AssetUrlPrefix = "Assets";
        Application::SetDataPath("/app/Data");
        WWWLoaderHelper::SetSettingsSource([this] { return _settings; });
    }

    ContentLocationSettings _settings;
    std::string _home = "file://" + Application::GetPersistentDataPath();
};

TEST_F(LoaderHelperTest, EachPlatformHasItsRootAndItsPlaceForSaves) {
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
    EXPECT_EQ(loader.GeneratePath("UserInterface/x.png"), _home + "/Ui/Userx.png");
    EXPECT_EQ(loader.GeneratePath("https://host/interface/x.png"), "https://host/interface/x.png");
    EXPECT_EQ(loader.GenerateAssetPath("room.kelvo3d"), _home + "/Assets/Android/room.kelvo3d");
    for (const char* path : {" ", ".KELVO3D"}) {
        EXPECT_THAT(FailureOf([&] { loader.GenerateAssetPath(path); }), HasSubstr("No relative path was provided"));
    }
    _settings.InterfaceUrlPrefix.clear();
    EXPECT_EQ(loader.GeneratePath("Interface/x.png"), _home + "/Sim/Interface/x.png");
}

TEST_F(LoaderHelperTest, ASaveStaysInItsFolderWhateverTheUserIsCalled) {
    _settings.LabId = 42;
    _settings.UserIdentifier = "/../x";
    EXPECT_EQ(WWWLoaderHelper::GetSaveGamePathAndFilename(), _home + "/saves/save_%2F..%2Fx_42.xml");
}

} // namespace
} // namespace Zemra::Zarar::Helpers
