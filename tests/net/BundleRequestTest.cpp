/*
 * Runs bundle requests against a local server and a disk cache in a temporary folder, and checks
 * what is loaded, what is kept and how often the server is asked. Requests made straight on the
 * requester show how loaded bundles are shared and what an unload does to those under way;
 * requests through the facade add the cache, by hash or by version. Much of the proof lies in the
 * server's request counts: a count that stays put means that a bundle came from memory or disk.
 */
#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/time/Clock.h"
#include "net/bundles/UwrAssetBundleRequester.h"
#include "net/bundles/UwrCacheHelper.h"
#include "net/bundles/UwrDownloadSizeUtility.h"
#include "net/queue/LoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "support/FullDisk.h"
#include "support/NetworkTest.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Core::DataLoading::Web;
using Kelvo::BundleCache;
using testing::AllOf, testing::Each, testing::Field, testing::HasSubstr, testing::IsEmpty, testing::IsTrue,
    testing::SizeIs;

namespace {

// Seven days in seconds (7 * 24 * 3600), which the eight days of the expiry test exceed.
constexpr int CacheLifetime = 604800;

/// Only "/hashed" has a hash, the digest of its file.
class BundleCatalog : public Object, public IBundleCatalog {
public:
    void Init(std::string root, std::string hash) {
        _root = std::move(root);
        _hash = std::move(hash);
    }

    std::vector<std::string> GetAllAssetPaths() const override { return {"hashed", "plain"}; }
    std::optional<std::string> GetUrl(const std::string& path) const override { return _root + path; }
    std::optional<std::string> GetHashForUrl(const std::string& url) const override {
        // A URL without a hash gets a text that is no hash, not an empty optional, and its bundle
        // is then kept under version 0.
        return url.ends_with("hashed") ? _hash : "no hash";
    }

private:
    std::string _root;
    std::string _hash;
};

class BundleRequestTest : public Testing::NetworkTest {
protected:
    // The members are set before this body runs, so CacheFolder is ready when the cache is opened.
    // Both URLs serve the same bytes, a real bundle holding the one asset "note".
    BundleRequestTest() {
        Testing::WriteTempFile("lab/note.txt", "note");
        Content = Kelvo::BundlePacker::Pack((Testing::TempFolder() / "lab").string());
        Server.Serve("/hashed", Content);
        Server.Serve("/plain", Content);
        BundleCache::Open(CacheFolder, CacheLifetime);
    }

    // Without an argument the manifest agrees with the served bytes. A test passes another digest
    // to make the manifest and the server disagree.
    void ReadCacheStatus(const std::optional<std::string>& hash = std::nullopt) {
        Await(CacheHelper->ReadCacheStatus(Make<BundleCatalog>(Server.UrlOf(), hash.value_or(Digest::Md5(Content)))));
    }
    BundleTask Fetch(std::string_view path) { return Facade->RequestTask({Server.UrlOf(path), "GET"}, true); }

    Bytes Content;
    std::string CacheFolder = Testing::TempFolder() / "cache";
    Ref<UwrAssetBundleRequester> Requester = Make<UwrAssetBundleRequester>(*Routines);
    Ref<UwrCacheHelper> CacheHelper = Make<UwrCacheHelper>();
    // Must stay below the requester and the cache helper: members are made in the order of their
    // declaration, and this one takes both.
    Ref<UwrAssetBundleRequesterFacade> Facade = Make<UwrAssetBundleRequesterFacade>(Requester, CacheHelper);
};

TEST_F(BundleRequestTest, RequestsForOneUrlShareABundleUntilItIsUnloaded) {
    const HttpData data(Server.UrlOf("/plain"), "GET");
    const Ref<ILoadRequest> first = Queue.Add(*Requester->Request(data), false);
    const Ref<ILoadRequest> joined = Queue.Add(*Requester->Request(data), false);
    // Awaiting the second request is enough for the first to have its result too, since one
    // download serves both.
    const BundleRef bundle = Await(joined).GetResultAsAsset();
    EXPECT_TRUE(bundle->Contains("note"));
    EXPECT_EQ(first->GetResultAsAsset(), bundle);
    // This request is never queued or awaited: the bundle is already loaded, so its result is
    // there at once.
    EXPECT_EQ(Requester->Request(data)->GetResultAsAsset(), bundle);
    EXPECT_THAT(Server.RequestsTo("/plain"), SizeIs(1));

    // Unloading ends the sharing, so the next request downloads again and the count goes from 1 to
    // 2.
    bundle->Unload(false);
    EXPECT_TRUE(Await(Requester->RequestTask(data)).Value);
    EXPECT_THAT(Server.RequestsTo("/plain"), SizeIs(2));
}

/// A bundle asked for before every bundle was unloaded, as a lab's reload unloads them, and that comes after, is not
/// loaded: it would outlive what asked for it and stand in for its file in the next lab. A request made after the
/// unload does not join it, but fetches the bundle of its own.
TEST_F(BundleRequestTest, ABundleThatComesAfterTheBundlesWereUnloadedIsNotLoadedNorJoinedByALaterRequest) {
    Testing::ExpectLogged("is not loaded");
    // The first reply is held until Release and the second goes out at once, so the later request
    // finishes while the earlier one is still waiting.
    Server.On("/plain", {{.Body = Content, .IsHeld = true}, {.Body = Content}});
    const HttpData data(Server.UrlOf("/plain"), "GET");
    const BundleTask before = Requester->RequestTask(data);
    // The first request must have reached the server before the second is made, or the second
    // could take the held reply.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/plain").empty(); }));
    Kelvo::AssetBundle::UnloadAll(true);
    const BundleTask after = Requester->RequestTask(data);
    EXPECT_TRUE(Await(after).Value);
    Server.Release();
    EXPECT_FALSE(Await(before).Value);
    EXPECT_THAT(Server.RequestsTo("/plain"), SizeIs(2));
    // The name still leads to the later request's bundle after the earlier download has arrived.
    EXPECT_EQ(Kelvo::AssetBundle::FindLoaded(Await(after).Value->GetName()), Await(after).Value);
}

/// A request that the unload overtakes belongs to what asked for it, whichever of its attempts is under way then: a
/// try again of an attempt that failed, begun after the unload, loads nothing either. Each case fails the first
/// `failures` attempts with a server error and serves the bundle after them; the unload comes while attempt `unloadAt`
/// is held, or never.
TEST_F(BundleRequestTest, ABundleWhoseRequestTheUnloadOvertookIsNotLoadedByAnyOfItsAttempts) {
    Testing::ExpectLogged("is not loaded");
    Testing::ExpectLogged("500");
    struct Case {
        int Failures;
        std::optional<int> UnloadAt;
    };
    // Attempts count from 0. For {2, 1} the replies are 500, 500 and 200, and the unload comes
    // while the second is held.
    const std::vector<Case> cases = {
        {0, std::nullopt}, {1, std::nullopt}, {2, std::nullopt}, {0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}};
    // The control cases come first and give the bundle's name.
    std::string name;
    for (const bool isQueued : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(Format("{0} failures, unloaded at attempt {1}, {2}", test.Failures,
                                test.UnloadAt ? std::to_string(*test.UnloadAt) : "never",
                                isQueued ? "queued" : "as a task"));
            // Clears what a control case loaded; all cases serve the same bundle, so a leftover
            // would be found under `name` and fail a case that expects none.
            Kelvo::AssetBundle::UnloadAll(true);
            // A path of its own gives each case a fresh request count and keeps it from joining an
            // earlier case's request.
            const std::string path =
                Format("/retried-{0}-{1}-{2}", test.Failures, test.UnloadAt.value_or(-1), isQueued);
            // Shared with the reply, which keeps its own hold on the flag, and atomic because the
            // server may read it while the test sets it.
            const auto let = std::make_shared<std::atomic<bool>>(false);
            std::vector<Testing::LoopbackServer::Reply> replies;
            for (int attempt = 0; attempt <= test.Failures; ++attempt) {
                Testing::LoopbackServer::Reply reply{.Status = attempt < test.Failures ? 500 : 200,
                                                     .Body = attempt < test.Failures ? "busy" : Content};
                if (test.UnloadAt == attempt) {
                    reply.IsLet = [let] { return let->load(); };
                }
                replies.push_back(std::move(reply));
            }
            Server.On(path, std::move(replies));
            const HttpData data(Server.UrlOf(path), "GET");
            // Just one of the two is started; the other stays empty and is not awaited.
            const Ref<ILoadRequest> queued = isQueued ? Queue.Add(*Requester->Request(data), false) : nullptr;
            const BundleTask task = isQueued ? BundleTask() : Requester->RequestTask(data);
            if (test.UnloadAt) {
                ASSERT_TRUE(
                    Testing::AwaitNetwork([&] { return std::ssize(Server.RequestsTo(path)) == *test.UnloadAt + 1; }));
                Kelvo::AssetBundle::UnloadAll(true);
                // Let go after the unload, never before, so that the held attempt is sure to end
                // on the far side of it.
                let->store(true);
            }
            const BundleRef bundle = isQueued ? Await(queued).GetResultAsAsset() : Await(task).Value;
            // The unload does not cut the retries short: the server sees the same number of
            // requests with or without it, and what changes is that the bundle is not loaded.
            EXPECT_EQ(std::ssize(Server.RequestsTo(path)), test.Failures + 1);
            if (test.UnloadAt) {
                EXPECT_FALSE(bundle) << "loaded after the unload";
                EXPECT_FALSE(Kelvo::AssetBundle::FindLoaded(name));
            } else {
                ASSERT_TRUE(bundle) << "a bundle that came to the request that asked for it was refused";
                name = bundle->GetName();
            }
        }
    }
}

TEST_F(BundleRequestTest, TheDiskCacheKeepsBundlesByHashOrVersionUntilTheyExpire) {
    const std::string hashed = Server.UrlOf("/hashed");
    const std::string plain = Server.UrlOf("/plain");
    // The helper refuses to answer until the cache status has been read.
    EXPECT_THROW(CacheHelper->IsCachedByHash(hashed), InvalidOperationException);
    ReadCacheStatus();
    for (int run = 0; run < 2; ++run) {
        // The empty URL is skipped, so three URLs give two responses.
        const auto responses = Await(Facade->RequestTaskMultiple({"", hashed, plain}, true));
        EXPECT_THAT(responses, AllOf(SizeIs(2), Each(Field(&HttpResponse<BundleRef>::Value, IsTrue()))));
        // With nothing left loaded, the second run has to take its bundles from disk, which the
        // counts of 1 below confirm.
        Kelvo::AssetBundle::UnloadAll(false);
    }
    EXPECT_THAT(Server.RequestsTo("/hashed"), SizeIs(1));
    EXPECT_THAT(Server.RequestsTo("/plain"), SizeIs(1));
    // Read again so that the helper knows what the two runs have stored.
    ReadCacheStatus();
    EXPECT_TRUE(CacheHelper->IsCachedByHash(hashed) && !CacheHelper->IsCachedByInt(hashed));
    EXPECT_TRUE(CacheHelper->IsCachedByInt(plain) && !CacheHelper->IsCachedByHash(plain));

    EXPECT_TRUE(BundleCache::Open(CacheFolder, CacheLifetime).Contains({plain, 0}));
    // Moves the time on for as long as this object lives. The cache is then opened anew, and the
    // entry found a moment ago has expired.
    const ManualClock later(DateTime::UtcNow().AddDays(8));
    EXPECT_FALSE(BundleCache::Open(CacheFolder, CacheLifetime).Contains({plain, 0}));
}

/// A bundle that is not the one the manifest lists, stale or changed on its way, is neither loaded nor kept.
TEST_F(BundleRequestTest, ABundleThatDiffersFromTheManifestsHashIsRefused) {
    const std::string stale = Digest::Md5("an older bundle");
    ReadCacheStatus(stale);
    Testing::ExpectLogged("'" + Server.UrlOf("/hashed") + "' does not match the manifest: its checksum is " +
                          Digest::Md5(Content) + ", where the manifest gives " + stale);
    EXPECT_FALSE(Await(Fetch("/hashed")).Value);
    // Looks under the manifest's hash, the key by which a later start would take the wrong bundle
    // for the listed one.
    EXPECT_FALSE(BundleCache::Open(CacheFolder, CacheLifetime)
                     .Contains({Server.UrlOf("/hashed"), Kelvo::Hash128::Parse(stale)}));
    EXPECT_TRUE(Await(Fetch("/plain")).Value) << "a bundle without a hash is taken as it comes";
}

TEST_F(BundleRequestTest, ACacheKeepsTheExpirationDelayItWasMadeWith) {
    const std::string folder = Testing::TempFolder() / "short";
    const BundleCache::Key key("https://x/a.kelvo3d", 0u);
    // Looking for a cache does not make one.
    EXPECT_FALSE(BundleCache::Find(folder));
    BundleCache::Add(folder, 3600).Store(key, "bundle");
    // The folder's own record wins over the lifetime passed here, so the delay stays at one hour.
    EXPECT_EQ(BundleCache::Open(folder, CacheLifetime).GetExpirationDelay(), 3600);
    {
        const ManualClock later(DateTime::UtcNow().AddHours(2));
        // Two hours exceed the recorded hour but not the week passed in, so a missing entry proves
        // which delay is in force. The cache itself outlives its entry.
        EXPECT_FALSE(BundleCache::Open(folder, CacheLifetime).Contains(key));
        ASSERT_TRUE(BundleCache::Find(folder));
        EXPECT_EQ(BundleCache::Find(folder)->GetExpirationDelay(), 3600);
    }

    // A record that cannot be read is no cache: the next start makes a new one.
    File::WriteAtomically(folder + "/cache.record", "soon");
    EXPECT_FALSE(BundleCache::Find(folder));
    EXPECT_EQ(BundleCache::Open(folder, CacheLifetime).GetExpirationDelay(), CacheLifetime);
    // Opening has replaced the unreadable record, so the new cache is found with the delay it was
    // given.
    EXPECT_EQ(BundleCache::Find(folder)->GetExpirationDelay(), CacheLifetime);
}

TEST_F(BundleRequestTest, ADamagedCopyIsDownloadedAgainAndABadDownloadIsNotKept) {
    Testing::ExpectLogged("is damaged.");
    // Planted under version 0, the key that a request for "/plain" looks up, so the fetch meets
    // the bad copy before it turns to the server.
    BundleCache::GetCurrent()->Store({Server.UrlOf("/plain"), 0}, "damaged");
    EXPECT_TRUE(Await(Fetch("/plain")).Value);

    Server.Serve("/page", "<html/>");
    EXPECT_FALSE(Await(Fetch("/page")).Value);
    EXPECT_FALSE(Await(Requester->RequestTaskVersioned({Server.UrlOf("/hashed"), "GET"}, 0, nullptr, {}, 1)).Value);
    EXPECT_TRUE(Log.Contains("BUNDLE NULL"));
    // The one file is the fresh copy of "/plain"; the page and the refused "/hashed" left none.
    EXPECT_THAT(Directory::GetFiles(CacheFolder, "*.kelvo3d"), SizeIs(1));
}

TEST_F(BundleRequestTest, AFullDiskFailsTheRequestAndLeavesNoEntry) {
    Testing::ExpectLogged("Could not write '");
    {
        // The disk is full just within this block; the folder is listed after it has ended.
        const Testing::FullDisk fullDisk(16);
        EXPECT_THROW(Await(Fetch("/plain")), IOException);
    }
    // A write that fails part way must leave no bundle file, or a later start could take the
    // fragment for a cached bundle.
    EXPECT_THAT(Directory::GetFiles(CacheFolder, "*.kelvo3d"), IsEmpty());
}

TEST_F(BundleRequestTest, ADownloadWithoutATransferReadsItsBundleFromAnAbsolutePath) {
    const auto request = Make<Components::LoadRequest>(true);
    // A file path stands in for the URL, and the request is neither queued nor sent: asking for
    // the result reads the file.
    request->SetUrl(Testing::WriteTempFile("lab.kelvo3d", Content));
    EXPECT_TRUE(request->GetResultAsAsset());
}

TEST_F(BundleRequestTest, SizesAreSummedFromHeadRequests) {
    Testing::ExpectLogged("ended up with an error [HTTP/1.1 404 Not Found]");
    const auto sizes = Make<UwrDownloadSizeUtility>();
    std::vector urls = {Server.UrlOf("/hashed"), Server.UrlOf("/plain")};
    // Both URLs serve the same bytes, so the sum is twice their size, learned without downloading
    // a body.
    EXPECT_EQ(Await(sizes->GetDownloadSize(urls)), 2 * std::ssize(Content));
    EXPECT_EQ(Server.RequestsTo("/plain").at(0).Method, "HEAD");
    // Nothing is served here. One missing file fails the whole sum with its status; the sizes
    // already found are not returned as a partial total.
    urls.push_back(Server.UrlOf("/gone"));
    EXPECT_THAT(Testing::FailureOf([&] { Await(sizes->GetDownloadSize(urls)); }), HasSubstr("Response code [404]."));
}

} // namespace
