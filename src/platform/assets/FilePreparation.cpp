#include "platform/assets/FilePreparation.h"

#include "platform/assets/AssetLoader.h"

#include <SDL_image.h>

namespace Kelvo {
namespace {

struct LentThread {
    FilePreparation::Runner Run;
    /// What the runner was given, to stop when it goes.
    std::vector<std::weak_ptr<FilePreparation>> Started;
};

} // namespace

void FilePreparation::SetRunner(Runner runner) {
    if (runner) {
        // The picture library sets itself up at its first use, which must not be on two threads at once.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    LentThread& thread = Global<LentThread>();
    for (const std::weak_ptr<FilePreparation>& started : std::exchange(thread.Started, {})) {
        if (const auto preparation = started.lock()) {
            preparation->Stop();
        }
    }
    thread.Run = std::move(runner);
}

bool FilePreparation::HasRunner() {
    return static_cast<bool>(Global<LentThread>().Run);
}

GltfFile FilePreparation::Open(const ZipReader& archive, const std::string& path) {
    return {AssetLoader::ReadFrom(archive, path), [&archive, &path](const std::string& address) {
                return AssetLoader::ReadFrom(archive, AssetLoader::ResolvePath(path, address));
            }};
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
    // The work holds the preparation, so that a bundle unloaded meanwhile leaves it something to write to.
    thread.Run([preparation, paths] { preparation->PrepareAll(paths); });
    return preparation;
}

FilePreparation::FilePreparation(ZipReader archive, const std::vector<std::string>& paths)
    : _archive(std::move(archive)) {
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

void FilePreparation::PrepareAll(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (_stop.stop_requested()) {
            return;
        }
        std::unique_lock lock(_lock);
        const auto job = _jobs.find(path);
        if (job == _jobs.end() || job->second.Now != Stage::Waiting) {
            continue;
        }
        job->second.Now = Stage::Running;
        lock.unlock();
        Prepare(path, true);
    }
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
