#pragma once

#include "foundation/helpers/ThrowHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "net/pipeline/Interfaces.h"

#include <thread>
#include <unordered_map>

namespace Zemra::Zarar::Core::DataLoading::Web::Internal {

/// The key of both registries. Method, body and headers take no part.
struct RequestTuple {
    RequestTuple(std::string url, Value customData) : Url(std::move(url)), CustomData(std::move(customData)) {
        Helpers::ThrowHelper::ThrowIfNullOrEmpty(Url, "url");
    }

    struct Hash {
        std::size_t operator()(const RequestTuple& key) const { return std::hash<std::string>()(key.Url); }
    };

    bool operator==(const RequestTuple&) const = default;

    std::string Url;
    Value CustomData;
};

/// The registries hold tasks and responses, which are counted objects of the main thread: a lock would not make
/// their use from another thread safe, so such a use fails at once.
class MainThreadRegistry {
protected:
    void RequireMainThread(std::string_view registry) const {
        if (std::this_thread::get_id() != _mainThread) {
            throw InvalidOperationException("The {0} is used from the main thread only.", registry);
        }
    }

private:
    std::thread::id _mainThread = std::this_thread::get_id();
};

template <class Registry>
Registry& DefaultInstanceOf() {
    struct Instance {
        Ref<Registry> Shared = Make<Registry>();
    };
    return *Global<Instance>().Shared;
}

/// Keeps responses until they are replaced or removed.
template <class T>
class RequestCache : public Object, public IRequestCache<T>, private MainThreadRegistry {
public:
    static RequestCache& Default() { return DefaultInstanceOf<RequestCache>(); }

    std::optional<HttpResponse<T>> Get(const std::string& url, const Value& customData) override {
        RequireMainThread(Name);
        const auto found = _cache.find({url, customData});
        return found == _cache.end() ? std::nullopt : std::optional(found->second);
    }
    bool TryAdd(const std::string& url, const Value& customData, const HttpResponse<T>& response) override {
        RequireMainThread(Name);
        return _cache.try_emplace({url, customData}, response).second;
    }
    bool TryRemove(const std::string& url, const Value& customData) override {
        RequireMainThread(Name);
        return _cache.erase({url, customData}) > 0;
    }
    void Overwrite(const std::string& url, const Value& customData, const HttpResponse<T>& response) override {
        RequireMainThread(Name);
        _cache.insert_or_assign({url, customData}, response);
    }

private:
    static constexpr std::string_view Name = "request cache";

    std::unordered_map<RequestTuple, HttpResponse<T>, RequestTuple::Hash> _cache;
};

/// Knows the requests that are under way, so that another for the same URL can join the first.
template <class T>
class RequestLifetimeTracker : public Object, public IRequestLifetimeTracker<T>, private MainThreadRegistry {
public:
    static RequestLifetimeTracker& Default() { return DefaultInstanceOf<RequestLifetimeTracker>(); }

    ResponseTask<T> GetFirst(const std::string& url, const Value& customData) override {
        const auto tasks = Get(url, customData);
        return tasks && !tasks->empty() ? tasks->front() : ResponseTask<T>();
    }

    std::optional<std::vector<ResponseTask<T>>> Get(const std::string& url, const Value& customData) override {
        RequireMainThread(Name);
        const auto found = _entries.find({url, customData});
        if (found == _entries.end()) {
            return std::nullopt;
        }
        // A send that was dropped together with its engine has ended without telling anybody.
        std::erase_if(found->second, [](const Entry& entry) { return entry.Task.IsCompleted(); });
        std::vector<ResponseTask<T>> tasks;
        for (const Entry& entry : found->second) {
            tasks.push_back(entry.Task);
        }
        return tasks;
    }

    Ptr<IUpdatableWebProgress> GetProgress(const ResponseTask<T>& task) override {
        RequireMainThread(Name);
        Helpers::ThrowHelper::ThrowIfNull(task, "task");
        for (const auto& [key, entries] : _entries) {
            if (const auto found = std::ranges::find(entries, task, &Entry::Task); found != entries.end()) {
                return found->Progress;
            }
        }
        return nullptr;
    }

    void Add(const std::string& url, const Value& customData, const ResponseTask<T>& task,
             Ptr<IUpdatableWebProgress> progress) override {
        RequireMainThread(Name);
        const RequestTuple key(url, customData);
        Helpers::ThrowHelper::ThrowIfNull(task, "task");
        _entries[key].push_back({task, progress});
        RemoveOnTaskComplete(key, task);
    }

    bool Remove(const std::string& url, const Value& customData, const ResponseTask<T>& task) override {
        RequireMainThread(Name);
        const auto found = _entries.find({url, customData});
        Helpers::ThrowHelper::ThrowIfNull(task, "task");
        return found != _entries.end() &&
               std::erase_if(found->second, [&task](const Entry& entry) { return entry.Task == task; }) > 0;
    }

private:
    static constexpr std::string_view Name = "request lifetime tracker";

    struct Entry {
        ResponseTask<T> Task;
        Ref<IUpdatableWebProgress> Progress;
    };

    Task<> RemoveOnTaskComplete(RequestTuple key, ResponseTask<T> task) {
        try {
            co_await task;
        } catch (const std::exception& failure) {
            if (!task.IsCanceled()) {
                DebugHelper::LogWarning(LogCategory::Platform,
                                        Format("Task for downloading [{0}] was removed from {1} due to exception [{2}]",
                                               key.Url, "RequestLifetimeTracker", FullTextOf(failure)));
            }
        }
        Remove(key.Url, key.CustomData, task);
    }

    std::unordered_map<RequestTuple, std::vector<Entry>, RequestTuple::Hash> _entries;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web::Internal
