#include "platform/assets/FilePreparation.h"

#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/Resources.h"

#include <deque>
#include <filesystem>

namespace Kelvo {

/// A bundle file that the lent thread reads before it is loaded. The main thread lists it and takes it; the lent
/// thread fills it in, and then prepares its files.
struct FilePreparation::AheadBundle {
    explicit AheadBundle(std::string path) : Path(std::move(path)) {}

    /// Nobody will take it: the lent thread stops, or does not begin.
    void Abandon() {
        const std::scoped_lock lock(Lock);
        IsAbandoned = true;
        if (Preparation) {
            Preparation->Stop();
        }
    }

    const std::string Path;
    std::mutex Lock;
    bool IsAbandoned = false;
    /// A lent thread is reading it.
    bool IsBegun = false;
    /// The file as it was read, to be matched byte for byte with the bundle that is loaded.
    Bytes Content;
    /// The MD5 digest of `Content`, set with it, so that the load need not work it out again.
    std::string Digest;
    std::optional<ZipReader> Archive;
    /// Set, with the archive, once the file is read and its files are listed.
    std::shared_ptr<FilePreparation> Preparation;
};

/// What waits for a lent thread: the files of a loaded bundle, or a bundle to read ahead and then its files. The
/// lent threads take from it under its lock, as does the main thread.
struct FilePreparation::WaitingLine {
    struct Entry {
        std::shared_ptr<FilePreparation> Preparation;
        std::shared_ptr<AheadBundle> Ahead;
    };

    std::mutex Lock;
    std::deque<Entry> Entries;
};

namespace {

struct LentThread {
    FilePreparation::Runner Run;
    /// What the runner was given, to stop when it goes.
    std::vector<std::weak_ptr<FilePreparation>> Started;
};

/// The lent threads hold the line too, so that it outlives the process's globals while they finish a file.
struct LineHolder {
    std::shared_ptr<FilePreparation::WaitingLine> Line = std::make_shared<FilePreparation::WaitingLine>();
};

bool IsOfSize(const std::string& path, std::size_t size) {
    std::error_code failure;
    const std::uintmax_t found = std::filesystem::file_size(path, failure);
    return !failure && found == size;
}

} // namespace

void FilePreparation::SetRunner(Runner runner) {
    LentThread& thread = Global<LentThread>();
    DropAhead();
    for (const std::weak_ptr<FilePreparation>& started : std::exchange(thread.Started, {})) {
        if (const auto preparation = started.lock()) {
            preparation->Stop();
        }
    }
    {
        WaitingLine& line = *Global<LineHolder>().Line;
        const std::scoped_lock lock(line.Lock);
        line.Entries.clear();
    }
    thread.Run = std::move(runner);
}

bool FilePreparation::HasRunner() {
    return static_cast<bool>(Global<LentThread>().Run);
}

GltfFile FilePreparation::Open(const ZipReader& archive, const std::string& path) {
    GltfFile file{AssetLoader::ReadFrom(archive, path), [&archive, &path](const std::string& address) {
                      return AssetLoader::ReadFrom(archive, AssetLoader::ResolvePath(path, address));
                  }};
    file.Name = path;
    return file;
}

std::shared_ptr<FilePreparation> FilePreparation::Start(const ZipReader& archive,
                                                        const std::vector<std::string>& paths) {
    if (!HasRunner() || paths.empty()) {
        return nullptr;
    }
    auto preparation = std::make_shared<FilePreparation>(archive.Share(), paths);
    LentThread& thread = Global<LentThread>();
    std::erase_if(thread.Started, [](const std::weak_ptr<FilePreparation>& started) { return started.expired(); });
    thread.Started.push_back(preparation);
    const std::shared_ptr<WaitingLine>& line = Global<LineHolder>().Line;
    {
        // The line holds the preparation, so that a bundle unloaded meanwhile leaves it something to write to.
        const std::scoped_lock lock(line->Lock);
        line->Entries.push_back({preparation, nullptr});
    }
    thread.Run([line] { PrepareWaiting(*line); });
    return preparation;
}

std::vector<std::string> FilePreparation::ChooseFiles(const BundleIndex& index) {
    // A content bundle's templates and scenes are all loaded soon after it; the player's own bundle lends one now and
    // then, and a library only what others name of it.
    std::vector<std::string> gltfFiles;
    if (index.Name != Resources::BundleName) {
        for (const std::vector<std::string>* paths : {&index.Assets, &index.Scenes}) {
            std::ranges::copy_if(*paths, std::back_inserter(gltfFiles), &BundleIndex::IsTemplate);
        }
    }
    return gltfFiles;
}

void FilePreparation::StartAhead(std::string path) {
    LentThread& thread = Global<LentThread>();
    std::vector<std::shared_ptr<AheadBundle>>& bundles = AheadBundles();
    if (!thread.Run || std::ranges::any_of(bundles, [&](const auto& ahead) { return ahead->Path == path; })) {
        return;
    }
    const auto ahead = bundles.emplace_back(std::make_shared<AheadBundle>(std::move(path)));
    const std::shared_ptr<WaitingLine>& line = Global<LineHolder>().Line;
    {
        const std::scoped_lock lock(line->Lock);
        line->Entries.push_back({nullptr, ahead});
    }
    thread.Run([line] { PrepareWaiting(*line); });
}

void FilePreparation::PrepareWaiting(WaitingLine& line) {
    while (true) {
        std::shared_ptr<FilePreparation> preparation;
        std::optional<std::string> path;
        std::shared_ptr<AheadBundle> toRead;
        {
            const std::scoped_lock lock(line.Lock);
            // The files of loaded bundles are asked for first; then what is read ahead, in the order given.
            for (const bool isAhead : {false, true}) {
                for (auto entry = line.Entries.begin(); !path && !toRead && entry != line.Entries.end();) {
                    if (static_cast<bool>(entry->Ahead) != isAhead) {
                        ++entry;
                        continue;
                    }
                    preparation = entry->Preparation;
                    if (entry->Ahead) {
                        AheadBundle& ahead = *entry->Ahead;
                        const std::scoped_lock aheadLock(ahead.Lock);
                        if (!ahead.IsAbandoned && !ahead.Preparation && !ahead.IsBegun) {
                            ahead.IsBegun = true;
                            toRead = entry->Ahead;
                            break;
                        }
                        if (!ahead.IsAbandoned && !ahead.Preparation) {
                            // Another thread is reading it.
                            ++entry;
                            continue;
                        }
                        preparation = ahead.IsAbandoned ? nullptr : ahead.Preparation;
                    }
                    if (preparation) {
                        path = preparation->BeginNext();
                    }
                    if (!path) {
                        entry = line.Entries.erase(entry);
                    }
                }
            }
        }
        if (toRead) {
            ReadAhead(*toRead);
        } else if (path) {
            preparation->Prepare(*path, true);
        } else {
            return;
        }
    }
}

/// Its files then wait in line where the bundle did; what cannot be read nobody will take.
void FilePreparation::ReadAhead(AheadBundle& ahead) {
    try {
        if (const std::scoped_lock lock(ahead.Lock); ahead.IsAbandoned) {
            return;
        }
        Bytes content = File::ReadAllBytes(ahead.Path);
        std::string digest = Digest::Md5(content);
        ZipReader archive = ZipReader::FromBytes(content);
        const std::vector<std::string> paths = ChooseFiles(BundleIndex::Parse(archive.ReadText(BundleIndex::FileName)));
        const std::scoped_lock lock(ahead.Lock);
        if (ahead.IsAbandoned) {
            return;
        }
        // A bundle without files to prepare is kept only for its digest, until its load asks for it or comes.
        ahead.Content = std::move(content);
        ahead.Digest = std::move(digest);
        if (paths.empty()) {
            ahead.IsAbandoned = true;
            return;
        }
        ahead.Preparation = std::make_shared<FilePreparation>(archive.Share(), paths);
        ahead.Archive.emplace(std::move(archive));
    } catch (const std::exception&) {
        // The load reads the file again, and says what is wrong with it.
        const std::scoped_lock lock(ahead.Lock);
        ahead.IsAbandoned = true;
    }
}

std::optional<FilePreparation::Ahead> FilePreparation::TakeAhead(ByteView content) {
    std::vector<std::shared_ptr<AheadBundle>>& bundles = AheadBundles();
    for (auto each = bundles.begin(); each != bundles.end(); ++each) {
        AheadBundle& ahead = **each;
        std::unique_lock lock(ahead.Lock);
        if (!ahead.IsAbandoned && !ahead.IsBegun && IsOfSize(ahead.Path, content.size())) {
            // The load got there first and reads these bytes itself; a bundle of another size is not these bytes.
            ahead.IsAbandoned = true;
            continue;
        }
        if (!ahead.Preparation && !ahead.Digest.empty() && ahead.Content == content) {
            // Read for its digest alone, which this load did not ask for: the copy of its bytes goes now.
            lock.unlock();
            bundles.erase(each);
            return std::nullopt;
        }
        if (ahead.IsAbandoned || !ahead.Preparation || ahead.Content != content) {
            continue;
        }
        Ahead taken{std::move(*ahead.Archive), std::move(ahead.Preparation)};
        ahead.IsAbandoned = true;
        lock.unlock();
        bundles.erase(each);
        Global<LentThread>().Started.push_back(taken.Preparation);
        // What is left of its files is now asked for as a loaded bundle's. While any of them waits, some thread is
        // on the line or about to be.
        if (taken.Preparation->HasWaiting()) {
            WaitingLine& line = *Global<LineHolder>().Line;
            const std::scoped_lock lineLock(line.Lock);
            line.Entries.push_back({taken.Preparation, nullptr});
        }
        return taken;
    }
    return std::nullopt;
}

std::optional<std::string> FilePreparation::TakeDigestAhead(ByteView content) {
    std::vector<std::shared_ptr<AheadBundle>>& bundles = AheadBundles();
    for (auto each = bundles.begin(); each != bundles.end(); ++each) {
        AheadBundle& ahead = **each;
        std::unique_lock lock(ahead.Lock);
        if (ahead.Digest.empty() || ahead.Content != content) {
            continue;
        }
        std::string digest = ahead.Digest;
        const bool isLeftToTake = !ahead.IsAbandoned && ahead.Preparation;
        lock.unlock();
        if (!isLeftToTake) {
            bundles.erase(each);
        }
        return digest;
    }
    return std::nullopt;
}

void FilePreparation::DropAhead() {
    for (const std::shared_ptr<AheadBundle>& ahead : std::exchange(AheadBundles(), {})) {
        ahead->Abandon();
    }
}

std::vector<std::shared_ptr<FilePreparation::AheadBundle>>& FilePreparation::AheadBundles() {
    return Global<AheadList>().All;
}

FilePreparation::FilePreparation(ZipReader archive, const std::vector<std::string>& paths)
    : _archive(std::move(archive)), _order(paths) {
    for (const std::string& path : paths) {
        _jobs.try_emplace(path);
    }
}

GltfFile FilePreparation::Take(const std::string& path) {
    std::unique_lock lock(_lock);
    const auto job = _jobs.find(path);
    if (job == _jobs.end()) {
        lock.unlock();
        return Open(_archive, path);
    }
    if (job->second.Now == Stage::Waiting) {
        job->second.Now = Stage::Running;
        lock.unlock();
        Prepare(path, false);
        lock.lock();
    }
    _prepared.wait(lock, [&job] { return job->second.Now == Stage::Done; });
    Job done = std::move(job->second);
    _jobs.erase(job);
    lock.unlock();
    if (done.Failure) {
        std::rethrow_exception(done.Failure);
    }
    return std::move(*done.File);
}

std::optional<std::string> FilePreparation::BeginNext() {
    const std::scoped_lock lock(_lock);
    if (_stop.stop_requested()) {
        return std::nullopt;
    }
    for (const std::string& path : _order) {
        if (const auto job = _jobs.find(path); job != _jobs.end() && job->second.Now == Stage::Waiting) {
            job->second.Now = Stage::Running;
            return path;
        }
    }
    return std::nullopt;
}

bool FilePreparation::HasWaiting() {
    const std::scoped_lock lock(_lock);
    return !_stop.stop_requested() &&
           std::ranges::any_of(_jobs, [](const auto& job) { return job.second.Now == Stage::Waiting; });
}

/// Ahead of the import, the pictures are decoded and the meshes read too; in its place they wait until a material or
/// a renderer asks for them.
void FilePreparation::Prepare(const std::string& path, bool isAhead) {
    std::optional<GltfFile> file;
    std::exception_ptr failure;
    try {
        file.emplace(Open(_archive, path));
        if (isAhead) {
            file->DecodePictures(_stop.get_token());
            file->ReadMeshes(_stop.get_token());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is handed over, not shared: the thread that takes it is the one to let go of it.
    const std::scoped_lock lock(_lock);
    Job& job = _jobs.at(path);
    job.File = std::move(file);
    job.Failure = std::move(failure);
    job.Now = Stage::Done;
    _prepared.notify_all();
}

} // namespace Kelvo
