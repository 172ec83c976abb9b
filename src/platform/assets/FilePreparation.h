#pragma once

#include "kit/io/Zip.h"
#include "platform/assets/BundleIndex.h"
#include "platform/assets/gltf/GltfFile.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace Kelvo {

/// Unpacks, parses and checks the glTF files of a bundle, decodes their pictures and reads their meshes, on threads
/// that the program lends, while the main thread goes on; an import takes its file when it gets there. A file that
/// nobody has begun on yet is prepared by the import itself, as without a lent thread, so an import never waits
/// behind other work. Whatever preparing a file throws, taking it throws, as preparing it in place would have.
///
/// What the lent threads are given waits in one line: a thread that has work goes on to the next file without
/// resting, the files of loaded bundles first, then the bundles read ahead, in the order they were given.
class FilePreparation : public std::enable_shared_from_this<FilePreparation> {
public:
    /// Runs `work` on another thread, some time later.
    using Runner = std::function<void(std::function<void()> work)>;

    /// Without a runner, which is how the process starts, each file is prepared when it is imported. Whatever the
    /// former runner's threads were preparing stops, as at exit, when the program takes its threads back.
    static void SetRunner(Runner runner);
    static bool HasRunner();

    /// Gives the file at `path` of the archive, or throws.
    static GltfFile Open(const ZipReader& archive, const std::string& path);

    /// Hands the runner the preparation of these files, in this order. None without a runner.
    static std::shared_ptr<FilePreparation> Start(const ZipReader& archive, const std::vector<std::string>& paths);

    /// Hands the runner the reading of the bundle file at `path` and the preparation of its glTF files, for a bundle
    /// that will be loaded soon but is not yet asked for. Nothing without a runner. What cannot be read is left for
    /// the load itself to report.
    static void StartAhead(std::string path);

    /// A bundle that `StartAhead` read: its archive, and the preparation of its files.
    struct Ahead {
        ZipReader Archive;
        std::shared_ptr<FilePreparation> Preparation;
    };

    /// The bundle that `StartAhead` has read by now with exactly these bytes, once. None otherwise; a bundle that no
    /// lent thread has begun to read, and that may be these bytes, is then not read ahead any more.
    static std::optional<Ahead> TakeAhead(ByteView content);

    /// The MD5 digest of a bundle that `StartAhead` has read by now with exactly these bytes, which the lent thread
    /// worked out as it read them; none otherwise. A bundle that has no files to prepare is not kept after this, nor
    /// after `TakeAhead` of its bytes.
    static std::optional<std::string> TakeDigestAhead(ByteView content);

    /// Whatever `StartAhead` was given and nobody has taken, nobody will: an engine's bundles all go at once.
    static void DropAhead();

    /// The glTF files of a bundle that are prepared ahead: its templates and scenes, unless it is the player's own.
    static std::vector<std::string> ChooseFiles(const BundleIndex& index);

    /// The file at `path`, as `Open` gives it, and as it throws.
    GltfFile Take(const std::string& path);

    /// Nobody will take the files: the lent thread begins on no other and leaves the rest of its pictures undecoded.
    /// A file that is taken after all is prepared by the import, as without a lent thread.
    void Stop() { _stop.request_stop(); }

    FilePreparation(ZipReader archive, const std::vector<std::string>& paths);

    /// What waits for the lent threads.
    struct WaitingLine;

private:
    enum class Stage { Waiting, Running, Done };
    struct AheadBundle;
    struct AheadList {
        std::vector<std::shared_ptr<AheadBundle>> All;
    };

    static std::vector<std::shared_ptr<AheadBundle>>& AheadBundles();
    static void ReadAhead(AheadBundle& ahead);

    struct Job {
        Stage Now = Stage::Waiting;
        std::optional<GltfFile> File;
        std::exception_ptr Failure;
    };

    /// On a lent thread: prepares the files waiting in line, until none is left.
    static void PrepareWaiting(WaitingLine& line);
    /// The first of its files that nobody has begun on, marked begun; none when there is none or it is stopped.
    std::optional<std::string> BeginNext();
    /// Whether some file waits that nobody has begun on.
    bool HasWaiting();
    void Prepare(const std::string& path, bool isAhead);

    ZipReader _archive;
    /// The files in the order given, which is the order they are begun on.
    std::vector<std::string> _order;
    std::stop_source _stop;
    std::mutex _lock;
    std::condition_variable _prepared;
    std::map<std::string, Job> _jobs;
};

} // namespace Kelvo
