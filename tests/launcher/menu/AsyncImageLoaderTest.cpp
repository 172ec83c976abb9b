/*
 * Checks how the loader fetches screenshots in batches, caches them by URL and puts each into its
 * simulation's slot. A test adds simulations to the store, fills their slots with the default
 * thumbnail and then starts a batch; pictures that arrive replace the thumbnail and raise an
 * event, which the fixture records as name and slot. Requests counted by the loopback server tell
 * a real fetch from a cache hit. Held and throttled answers show that a batch goes one picture at
 * a time, can be replaced while it runs, and gives up only on a silent server.
 */
#include "launcher/menu/AsyncImageLoader.h"

#include "launcher/api/ApiRecords.h"
#include "launcher/api/DataController.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MenuTest.h"
#include "platform/render/textures/Image.h"
#include "platform/render/textures/Texture.h"
#include "support/Downloads.h"
#include "support/DrawingTest.h"
#include "support/LoopbackServer.h"
#include "support/NetworkTest.h"
#include "support/QuietNetwork.h"

using namespace Quintor::Portix::Menu::Scripts;
using DataAndAPI::DataController;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace {

class AsyncImageLoaderTest : public Testing::MenuTest {
protected:
    // The default thumbnail is set before any test body runs, because PopulateWithDefaultImgs puts
    // it into the slots and the tests compare slots with it to see that no picture came.
    AsyncImageLoaderTest() {
        Server.Serve("/red.png", PictureOf(Kelvo::Color32{255, 0, 0, 255}));
        Server.Serve("/green.png", PictureOf(Kelvo::Color32{0, 255, 0, 255}));
        Server.Serve("/blue.png", PictureOf(Kelvo::Color32{0, 0, 255, 255}));
        Store.defaultThumbnailTexture = MakeDefaultThumbnail();
        Loader.SimulationPicDownloaded +=
            {Testing::Owner(), [this](const std::string& name, int slot) { Arrivals.emplace_back(name, slot); }};
    }

    // Encodes a real PNG, so a served picture goes through the loader's decoding. Its single
    // colour later tells which picture a slot holds.
    static std::string PictureOf(Kelvo::Color32 color) {
        const Bytes png = Kelvo::Image(4, 4, color).EncodePng();
        return {png.begin(), png.end()};
    }

    // The position of a URL in screenshots is the slot number that the arrival event reports and
    // ColorOfSlot takes. Both store lists share the one simulation object.
    Ref<DataAndAPI::Simulation> AddSimulation(std::string name, std::vector<std::string> screenshots) {
        auto simulation = Make<DataAndAPI::Simulation>();
        simulation->name = std::move(name);
        simulation->screenshots = std::move(screenshots);
        Store.AllSimulationsArr.push_back(simulation);
        Store.ActiveSimulationsArr.push_back(simulation);
        return simulation;
    }

    /// Runs a batch until each of its pictures is cached.
    void Download(const std::vector<std::string>& urls) {
        Loader.DownloadBatch(urls);
        EXPECT_TRUE(Testing::AwaitNetwork(
            [&] { return std::ranges::all_of(urls, [&](const std::string& url) { return Loader.IsCached(url); }); }));
    }

    // The name must already be in the dictionary, as the result of Find is not checked. The cast
    // throws if the slot holds something other than a Texture2D. One pixel is enough, since each
    // picture has a single colour.
    Kelvo::Color ColorOfSlot(const std::string& name, std::size_t slot) const {
        const auto* textures = Store.SimulationToTextureDictionary.Find(name);
        const auto& picture = dynamic_cast<const Kelvo::Texture2D&>(*textures->at(slot));
        return picture.GetPixels().front();
    }

    Testing::LoopbackServer Server;
    DataController& Store = DataController::Instance();
    AsyncImageLoader& Loader = AsyncImageLoader::Instance();
    std::vector<std::pair<std::string, int>> Arrivals;
};

} // namespace

TEST_F(AsyncImageLoaderTest, ABatchFetchesOnlyWhatIsNotCachedAndTellsWhichSlotEachPictureFills) {
    const std::string red = Server.UrlOf("/red.png");
    const std::string green = Server.UrlOf("/green.png");
    const std::string blue = Server.UrlOf("/blue.png");
    // The blue picture is shared: it is slot 1 of both simulations, while red and green belong to
    // one each.
    AddSimulation("Titration", {red, blue});
    AddSimulation("Microscope", {green, blue});
    Loader.PopulateWithDefaultImgs();
    EXPECT_EQ(Store.SimulationToTextureDictionary.Find("Titration")->at(0), Store.defaultThumbnailTexture);

    // Fetched alone first, so that green is already cached when the second batch names it again.
    Download({green});
    Download({red, green, blue});
    EXPECT_EQ(Server.RequestsTo("/green.png").size(), 1);
    EXPECT_EQ(Server.RequestsTo("/blue.png").size(), 1);
    // Green arrives from the first batch, then red and blue in the order of the second. Blue is
    // reported only for Titration, the first simulation that lists it, so slot 1 of Microscope
    // still has the default.
    EXPECT_THAT(Arrivals, ElementsAre(Pair("Microscope", 0), Pair("Titration", 0), Pair("Titration", 1)));
    EXPECT_THAT(ColorOfSlot("Titration", 1), Testing::Looks(Kelvo::Color::Blue));
    EXPECT_EQ(Store.SimulationToTextureDictionary.Find("Microscope")->at(1), Store.defaultThumbnailTexture);
    EXPECT_THAT(Log.Messages(), testing::Contains(green + "url duplicate"));

    // A catalogue read again shows at once what was fetched before.
    Store.SimulationToTextureDictionary = {};
    Loader.PopulateWithDefaultImgs();
    EXPECT_THAT(ColorOfSlot("Microscope", 0), Testing::Looks(Kelvo::Color::Green));
    Loader.RedownloadCachedImages();
    // A few frames give a wrongly started fetch time to reach the server before the requests are
    // counted.
    RunFrames(5);
    EXPECT_EQ(Server.RequestsTo("/red.png").size(), 1);
}

TEST_F(AsyncImageLoaderTest, ANewBatchReplacesTheOneThatRunsAndAFailedPictureKeepsTheDefault) {
    Server.On("/slow.png", {{.Body = PictureOf({9, 9, 9, 255}), .IsHeld = true}});
    const std::string slow = Server.UrlOf("/slow.png");
    const std::string red = Server.UrlOf("/red.png");
    const std::string broken = Server.UrlOf("/broken.png");
    Server.Serve("/broken.png", "not a picture");
    AddSimulation("Titration", {slow, red, broken});
    Loader.PopulateWithDefaultImgs();
    Loader.DownloadBatch({slow, red});
    // Waits until the server has the slow request, so that the first batch is really under way
    // when the next call replaces it.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/slow.png").empty(); }));
    Loader.DownloadBatch({broken});
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/broken.png").empty(); }));
    // The slow answer is let go only after the new batch has asked for its own picture, which
    // proves that the new batch did not wait for the old transfer.
    Server.Release();
    // Once no transfer is left, the slow picture has come to a batch that still waited for it.
    ASSERT_TRUE(Testing::AwaitQuietNetwork());
    // Red stood behind the slow picture in the replaced batch, so a request for it would mean that
    // the old batch went on. Arrivals stays empty because the slow picture comes too late to count
    // and the broken one cannot be decoded.
    EXPECT_TRUE(Server.RequestsTo("/red.png").empty());
    EXPECT_TRUE(Arrivals.empty());
    EXPECT_EQ(Store.SimulationToTextureDictionary.Find("Titration")->at(2), Store.defaultThumbnailTexture);
}

/// A picture whose server takes the request and never answers keeps its default thumbnail and gives way to the
/// next picture of the batch, where it once kept every later picture of the page from coming.
TEST_F(AsyncImageLoaderTest, APictureWhoseServerFallsSilentGivesWayToTheNextOne) {
    const Testing::ShortStallLimit shortStallLimit;
    // The held body is a valid picture, so slot 0 keeps its default only because the bytes did not
    // arrive.
    Server.On("/silent.png", {{.Body = PictureOf({9, 9, 9, 255}), .IsHeld = true}});
    const std::string silent = Server.UrlOf("/silent.png");
    const std::string red = Server.UrlOf("/red.png");
    AddSimulation("Titration", {silent, red});
    Loader.PopulateWithDefaultImgs();
    Loader.DownloadBatch({silent, red});
    // Waits for the red picture alone; the Download helper would also wait for the silent one,
    // which is not cached.
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return Loader.IsCached(red); }));
    EXPECT_THAT(Arrivals, ElementsAre(Pair("Titration", 1)));
    EXPECT_THAT(ColorOfSlot("Titration", 1), Testing::Looks(Kelvo::Color::Red));
    EXPECT_EQ(Store.SimulationToTextureDictionary.Find("Titration")->at(0), Store.defaultThumbnailTexture);
    EXPECT_FALSE(Loader.IsCached(silent));
    Server.Release();
}

/// Only silence ends a fetch: a picture that comes slowly but steadily, for longer than the stall limit, still arrives.
TEST_F(AsyncImageLoaderTest, APictureThatComesSlowlyButSteadilyStillArrives) {
    const Testing::ShortStallLimit shortStallLimit;
    const std::string picture = PictureOf({255, 0, 0, 255});
    // A byte every twentieth of a second: some three seconds or more, against a limit of two seconds without a byte.
    ASSERT_GT(picture.size(), 60u);
    Server.On("/slow.png", {{.Body = picture, .BytesPerSecond = 1}});
    const std::string slow = Server.UrlOf("/slow.png");
    AddSimulation("Titration", {slow});
    Loader.PopulateWithDefaultImgs();
    Download({slow});
    EXPECT_THAT(Arrivals, ElementsAre(Pair("Titration", 0)));
    EXPECT_THAT(ColorOfSlot("Titration", 0), Testing::Looks(Kelvo::Color::Red));
}
