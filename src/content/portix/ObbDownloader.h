/*
 * Gives each of a simulation's two archives the same pair of operations: one accounts for the
 * download size in a progress aggregate, the other does the download under a cancellation token.
 * Callers can depend on the interface alone, while the class behind it gets its collaborators
 * through Init, which therefore has to run before any of the tasks. The URL of each archive is
 * worked out from the settings and is public, so it can be had without an instance.
 */
#pragma once

#include "content/portix/Context.h"
#include "kit/async/Cancellation.h"
#include "kit/async/Task.h"

namespace Zemra::Zarar::Interfaces {
// Declared without their definitions, since this header only names them behind pointers and
// references. A source file that calls their methods has to include the full headers.
class ICoroutineManager;
class IFileIoHelper;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core::DataLoading::Web {
struct ByteArray;
template <class T>
class IHttpRequester;
class IDownloadSizeUtility;
class IWebProgressAggregate;
} // namespace Zemra::Zarar::Core::DataLoading::Web

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Components::Portix::Interfaces {

/// The two ZIP archives of a simulation: its content "Simulations.obb" and, in the original layout, its assets
/// "Android.obb". Measured for the progress total, downloaded into memory, extracted into the local folder.
class IObbDownloader {
public:
    using SetupModel = Settings::SetupModel;
    using IWebProgressAggregate = Core::DataLoading::Web::IWebProgressAggregate;

    virtual ~IObbDownloader() = default;

    // The context, the settings and the progress come by reference, so the caller has to keep them
    // alive until the returned task has finished, not just until the call returns.
    virtual Task<> DownloadSimulationsObb(const Context& context, const SetupModel& settings,
                                          IWebProgressAggregate& progress, CancellationToken cancellationToken) = 0;
    virtual Task<> DownloadAndroidObb(const Context& context, const SetupModel& settings,
                                      IWebProgressAggregate& progress, CancellationToken cancellationToken) = 0;
    virtual Task<> AccountForSimulationObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) = 0;
    virtual Task<> AccountForAndroidObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) = 0;
};

} // namespace Zemra::Zarar::Components::Portix::Interfaces

namespace Zemra::Zarar::Components::Portix {

class ObbDownloader : public Object, public Interfaces::IObbDownloader {
    PLAIN_OBJECT(ObbDownloader, Object)

public:
    static constexpr const char* SimulationsObbName = "Simulations.obb";
    static constexpr const char* AndroidObbName = "Android.obb";

    static std::string GetSimulationsObbUrl(const SetupModel& settings);
    static std::string GetAndroidObbUrl(const SetupModel& settings);

    // The size utility is the one collaborator that may be left out; it is then null.
    void Init(Ptr<Zarar::Interfaces::ICoroutineManager> coroutineManager,
              Ptr<Zarar::Interfaces::IFileIoHelper> fileIoHelper,
              Ptr<Core::DataLoading::Web::IHttpRequester<Core::DataLoading::Web::ByteArray>> bufferRequester,
              Ptr<Core::DataLoading::Web::IDownloadSizeUtility> sizeUtility = nullptr);

    Task<> DownloadSimulationsObb(const Context& context, const SetupModel& settings, IWebProgressAggregate& progress,
                                  CancellationToken cancellationToken) override;
    Task<> DownloadAndroidObb(const Context& context, const SetupModel& settings, IWebProgressAggregate& progress,
                              CancellationToken cancellationToken) override;
    Task<> AccountForSimulationObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) override;
    Task<> AccountForAndroidObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) override;

private:
    // The strings come by value and the progress as a Ref, so that a coroutine with this signature
    // keeps its own copies across its suspensions, even when the caller's were temporaries.
    Task<> Download(std::string url, std::string base, std::string destination, Ref<IWebProgressAggregate> progress,
                    CancellationToken cancellationToken);
    Task<> AccountFor(std::string url, Ref<IWebProgressAggregate> progress);

    Ref<Zarar::Interfaces::ICoroutineManager> _coroutineManager;
    Ref<Zarar::Interfaces::IFileIoHelper> _fileIoHelper;
    Ref<Core::DataLoading::Web::IHttpRequester<Core::DataLoading::Web::ByteArray>> _bufferRequester;
    Ref<Core::DataLoading::Web::IDownloadSizeUtility> _sizeUtility;
};

} // namespace Zemra::Zarar::Components::Portix
