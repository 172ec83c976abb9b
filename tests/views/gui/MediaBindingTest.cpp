/*
 * Runs the picture bindings against a loopback HTTP server and checks which texture ends up on the
 * object, what is logged and what is cached. A test registers answers on Server, puts a binding on
 * an object, applies an address and then runs the engine until a texture, a completion count or a
 * log line changes. Answers can be held back, so a test decides in which order two downloads
 * finish. Objects made through Keep are destroyed by the fixture's destructor.
 */
#include "kit/io/File.h"
#include "net/queue/ILoadRequest.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/textures/Image.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Application.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "support/Downloads.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/Pictures.h"
#include "views/gui/bindings/media/ExternalImageBinding.h"
#include "views/gui/bindings/media/ExternalTextureBinding.h"
#include "views/gui/bindings/properties/WexaImageBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

class MediaBindingTest : public Testing::EngineFixture {
protected:
    MediaBindingTest() { Start(""); }

    // Runs before Server and the base fixture are torn down, so the bindings go while the server
    // they ask is still there. An object that a test has already destroyed reads as null here and
    // is skipped.
    ~MediaBindingTest() override {
        for (const Weak<Kelvo::GameObject>& object : _objects) {
            if (const Ptr<Kelvo::GameObject> alive = object) {
                alive->Destroy();
            }
        }
    }

    // Hands back the same reference, so a creation call can be wrapped in place.
    Kelvo::GameObject& Keep(Kelvo::GameObject& object) {
        _objects.emplace_back(&object);
        return object;
    }

    // One flat colour, encoded as PNG. The tests tell pictures apart by width, so two that compete
    // in one test need different widths.
    static std::string Picture(int width, int height, Kelvo::Color32 color) {
        return Kelvo::Image(width, height, color).EncodePng();
    }

    /// Lets the held answer go, and waits until a later request for the same picture has come back too.
    void ReleaseSlowReply() {
        Server.Release();
        // Has to follow the release: the probe asks for the held path itself, and its completion
        // is the sign that the server is answering there again.
        const Ref<ILoadRequest> probe = Testing::DownloadQueue().Add(Server.UrlOf(std::string(SlowPath)));
        ASSERT_TRUE(RunUntil([&] { return probe->IsCompleted(); }, 10));
        // Extra time for a binding to act on the late answer. Without it, a check that nothing
        // changed could pass merely because it ran too early.
        RunFor(0.2);
    }

    /// A picture binding of that size on an object of its own, drawing on the object's texture.
    template <class Binding>
    Binding& AddPicture(Kelvo::Vector2 size) {
        // The engine root, target texture and size are all set before the caller runs a frame or
        // applies an address.
        Kelvo::GameObject& object = Keep(Kelvo::GameObject::Create("Picture"));
        auto& texture = object.AddComponent<Kelvo::UITexture>();
        auto& binding = object.AddComponent<Binding>();
        binding.SetEngineRoot(&GetEngine());
        binding.UITexture = &texture;
        binding.Size = size;
        return binding;
    }

    /// A 3×3 picture that keeps what it downloads in the image cache.
    CachedExternalImageBinding& MakeCachedPicture() {
        auto& binding = AddPicture<CachedExternalImageBinding>({3, 3});
        Step();
        return binding;
    }

    // ReleaseSlowReply probes this path, so a test that uses it must register its held answer
    // under the same one.
    static constexpr std::string_view SlowPath = "/slow.png";
    Testing::LoopbackServer Server;

private:
    std::vector<Weak<Kelvo::GameObject>> _objects;
};

TEST_F(MediaBindingTest, ADecalShowsOnlyTheLatestAddressAndKeepsWhiteAfterAFailure) {
    Testing::ExpectLogged("FATAL ERROR: HTTP/1.1 404 Not Found");
    Testing::ExpectLogged("HTTP/1.1 404 Not Found. Error: Could not access");
    // Held until ReleaseSlowReply, so the 2-wide picture asked for first arrives after the 4-wide
    // one asked for second.
    Server.On("/slow.png", {{.Body = Picture(2, 2, {255, 0, 0, 255}), .IsHeld = true}});
    Server.Serve("/fast.png", Picture(4, 4, {0, 0, 255, 255}));
    Kelvo::GameObject& decal = Keep(Kelvo::Primitives::Create(Kelvo::PrimitiveType::Quad));
    auto& binding = decal.AddComponent<ExternalTextureBinding>();
    binding.SetEngineRoot(&GetEngine());
    Step();
    // Goes through the renderer on each call, so it sees whatever texture is set at that moment.
    const auto shown = [&] { return decal.GetComponent<Kelvo::Renderer>()->GetMaterial().GetMainTexture(); };
    binding.ApplyNewValue(Server.UrlOf("/slow.png"));
    EXPECT_EQ(shown(), &ExternalTextureBinding::GetDefaultTexture());
    binding.ApplyNewValue(Server.UrlOf("/fast.png"));
    // The slow answer is still held, so the first texture other than the default can only be the
    // fast one.
    ASSERT_TRUE(RunUntil([&] { return shown() != &ExternalTextureBinding::GetDefaultTexture(); }, 10));
    EXPECT_EQ(shown()->GetWidth(), 4);
    ReleaseSlowReply();
    // A width of 2 here would mean that the outdated answer had replaced the newer picture.
    EXPECT_EQ(shown()->GetWidth(), 4);

    Server.On("/missing.png", {{.Status = 404}});
    binding.ApplyNewValue(Server.UrlOf("/missing.png"));
    // The request reaching the server comes before the failure reaches the binding, so the log is
    // waited for separately.
    ASSERT_TRUE(RunUntil([&] { return !Server.RequestsTo("/missing.png").empty(); }, 10));
    // The failure comes back once the request has given up.
    EXPECT_TRUE(RunUntil([&] { return Log.Contains("HTTP/1.1 404 Not Found. Error: Could not access"); }, 10));
    // The 4-wide picture must not stay up after a failed address: the default texture takes its
    // place.
    EXPECT_EQ(shown(), &ExternalTextureBinding::GetDefaultTexture());
    Log.Clear();
}

TEST_F(MediaBindingTest, ATemplatesRemotePictureIsTheLatestDownload) {
    Server.On("/slow.png", {{.Body = Picture(2, 2, {255, 0, 0, 255}), .IsHeld = true}});
    Server.Serve("/new.png", Picture(8, 8, {0, 255, 0, 255}));
    Kelvo::GameObject& screen = Keep(Kelvo::Primitives::Create(Kelvo::PrimitiveType::Quad));
    auto& binding = screen.AddComponent<WexaRemoteImageBinding>();
    binding.SetEngineRoot(&GetEngine());
    EXPECT_EQ(binding.Path, "TextureSource");
    binding.ApplyNewValue(Server.UrlOf("/slow.png"));
    // Applied with no frame in between, so the first address is outdated before its download could
    // have finished.
    binding.ApplyNewValue(Server.UrlOf("/new.png"));
    ASSERT_TRUE(RunUntil([&] { return binding.NewTexture != nullptr; }, 10));
    ReleaseSlowReply();
    // NewTexture was already set by the 8-wide picture; the 2-wide one released since must not
    // overwrite it.
    EXPECT_EQ(binding.NewTexture->GetWidth(), 8);
    EXPECT_EQ(screen.GetComponent<Kelvo::Renderer>()->GetSharedMaterial(), binding.NewMaterial);
}

TEST_F(MediaBindingTest, APictureReplacesItsPlaceholderAtTheDepthsAskedFor) {
    Testing::ExpectLogged("size is too big: 2048x512. It should not exceed 1024x1024.");
    Server.Serve("/beaker.png", Picture(2048, 512, {10, 20, 30, 255}));
    auto& binding = AddPicture<ExternalImageBinding>({400, 400});
    Kelvo::UITexture& texture = *Ptr<Kelvo::UITexture>(binding.UITexture);
    binding.TempImageSize = {100, 50};
    binding.ResizeMode = Model::GUI::GUIWidgetResizeMode::FitIfBigger;
    binding.DirectURL = Server.UrlOf("/bea ker.png");
    binding.UpdateDepth(5);
    int completions = 0;
    // Subscribed before the first frame, so that no completion is missed.
    binding.OnDownloadComplete += {Testing::Owner(), [&] { ++completions; }};
    Step();
    // One frame is enough for the placeholder to exist, at TempImageSize and with the loading bar
    // active, before any address is applied.
    ASSERT_TRUE(binding.GetTemporarySprite());
    EXPECT_EQ(binding.GetTemporarySprite()->GetWidth(), 100);
    EXPECT_EQ(binding.GetTemporarySprite()->GetHeight(), 50);
    EXPECT_TRUE(binding.GetLoadingBarSprite()->GetGameObject().IsActiveSelf());
    binding.ApplyNewValue(Server.UrlOf("/beaker.png"));
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 10));
    // An address was set before the first frame and another applied after it, yet this path is
    // asked for just once.
    EXPECT_THAT(Server.RequestsTo("/beaker.png"), SizeIs(1));
    // The fit keeps the proportions: the scale is the smaller of 400/2048 and 400/512, so 2048x512
    // becomes 400x100. The size warning does not stop the picture from being shown.
    EXPECT_EQ(texture.GetWidth(), 400);
    EXPECT_EQ(texture.GetHeight(), 100);
    EXPECT_EQ(texture.GetDepth(), 5);
    // The placeholder lies one above the picture's depth of 5 and the loading bar two above, so
    // neither is hidden behind it.
    EXPECT_EQ(binding.GetTemporarySprite()->GetDepth(), 6);
    EXPECT_EQ(binding.GetLoadingBarSprite()->GetDepth(), 7);
    EXPECT_FALSE(binding.GetTemporarySprite()->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Log.Contains("The image '" + Server.UrlOf("/beaker.png") +
                             "' size is too big: 2048x512. It should not exceed 1024x1024."));
}

/// A theory page's picture in a kind that the player does not read is named with its address and its kind, and one
/// that its decoder refuses with the decoder's reason, where the page showed nothing in its place without a word.
TEST_F(MediaBindingTest, APictureThatThePlayerCannotReadIsNamedWithItsReason) {
    const std::string unread = ", which the player does not read: save it as PNG or JPEG.";
    const std::string png = Picture(8, 8, {10, 20, 30, 255});
    // Path, served bytes, and the text expected after the quoted address. Lengths are given for
    // the binary headers because a zero byte would otherwise end the string early. The bytes
    // decide and not the extension: /text.png is reported as no picture. The last two reasons stop
    // where the decoder's own words begin.
    const std::tuple<std::string, std::string, std::string> pictures[] = {
        {"/page.webp", std::string("RIFF\x24\0\0\0WEBPVP8 ", 16) + std::string(24, '\0'),
         " is a WebP picture" + unread},
        {"/page.ktx", std::string("\xABKTX 11\xBB\r\n\x1A\n", 12) + std::string(52, '\0'),
         " is a KTX texture" + unread},
        {"/page.gif", "GIF89a" + std::string(32, '\0'), " is a GIF picture" + unread},
        {"/text.png", "not a picture at all", " is no picture" + unread},
        // Its header is whole, its pixels are cut off.
        {"/cut.png", png.substr(0, 40), ": The picture cannot be decoded: "},
        // Shown, and its decoder's warning logged with it, not written to the console without it.
        {"/inflating.png", Testing::Pictures::PngInflatingBeyond(64, 64, std::size_t{16} << 20),
         ": the PNG decoder warns: "},
    };
    for (const auto& [path, bytes, reason] : pictures) {
        SCOPED_TRACE(path);
        const std::string warning = "'" + Server.UrlOf(path) + "'" + reason;
        Testing::ExpectLogged(warning);
        Server.Serve(path, bytes);
        auto& binding = AddPicture<ExternalImageBinding>({100, 100});
        int completions = 0;
        binding.OnDownloadComplete += {Testing::Owner(), [&] { ++completions; }};
        Step();
        binding.ApplyNewValue(Server.UrlOf(path));
        // Completion is signalled for a refused picture too; a binding that stayed silent on
        // failure would run into the time limit here.
        ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 10));
        // Declared above, the warning must have come by the end of the test.
    }
}

TEST_F(MediaBindingTest, ACachedPictureIsStoredAndShownFromTheCacheNextTime) {
    Server.Serve("/flask.png", Picture(3, 3, {0, 0, 0, 255}));
    // The first round downloads and stores, the second starts with a new object whose texture is
    // empty, so its picture has to come from the cache.
    for (int round = 0; round < 2; ++round) {
        CachedExternalImageBinding& binding = MakeCachedPicture();
        Kelvo::GameObject& object = binding.GetGameObject();
        Kelvo::UITexture& texture = *Ptr<Kelvo::UITexture>(binding.UITexture);
        binding.ApplyNewValue(Server.UrlOf("/flask.png"));
        ASSERT_TRUE(RunUntil([&] { return texture.GetMainTexture() != nullptr; }, 10)) << round;
        object.Destroy();
    }
    // Two rounds but one request: the second never reached the server.
    EXPECT_THAT(Server.RequestsTo("/flask.png"), SizeIs(1));
}

/// A theory page's picture is content: one that lies outside the simulation's folder is neither shown nor cached.
TEST_F(MediaBindingTest, APictureOutsideTheSimulationsFolderIsRefusedAndNotCached) {
    // The test's folder is the simulation's, so the picture lies beside it.
    const std::string name = Testing::TempFolder().filename().string() + "-secret.png";
    // The name begins with the test folder's own name, which keeps it apart from files of tests
    // that use other folders.
    const std::filesystem::path outside = Testing::TempFolder().parent_path() / name;
    // A readable picture, so a refusal cannot be put down to a missing or broken file.
    File::Write(outside.string(), Picture(3, 3, {0, 0, 0, 255}));
    const Finally removed{[&] { std::filesystem::remove(outside); }};
    // An absolute file address, a direct step up, and a step up hidden behind a subfolder: in the
    // last, the first ".." only cancels "Images" and the second leaves the folder.
    for (const std::string& address : {"file://" + outside.string(), "../" + name, "Images/../../" + name}) {
        CachedExternalImageBinding& binding = MakeCachedPicture();
        Kelvo::GameObject& object = binding.GetGameObject();
        Kelvo::UITexture& texture = *Ptr<Kelvo::UITexture>(binding.UITexture);
        try {
            // The refusal must be thrown from this call itself, not reported later by a download.
            binding.ApplyNewValue(address);
            ADD_FAILURE() << address << " was accepted";
        } catch (const std::exception& refusal) {
            EXPECT_THAT(refusal.what(), HasSubstr("The address \"" + address + "\"")) << address;
        }
        // Leaves time for a load started in spite of the refusal to show itself.
        RunFor(0.2);
        EXPECT_EQ(texture.GetMainTexture(), nullptr) << address;
        object.Destroy();
    }
    const std::filesystem::path cache = Kelvo::Application::GetPersistentDataPath() + "/Cache/Images";
    // The folder may never have been created, and is_empty would throw on a missing path, so
    // existence is tested first.
    EXPECT_TRUE(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache));
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma
