#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

struct ProgressData {
    /// From 0 to 1.
    float PercentDone = 0;
    std::int64_t BytesTransferred = 0;
    std::optional<std::int64_t> BytesTotal = std::nullopt;

    /// The total takes no part.
    bool operator==(const ProgressData& other) const {
        return PercentDone == other.PercentDone && BytesTransferred == other.BytesTransferred;
    }
};

class IWebProgress {
public:
    virtual ~IWebProgress() = default;

    virtual const ProgressData& GetData() const = 0;

    Event<ProgressData> OnUpdate;
};

class IUpdatableWebProgress : public virtual IWebProgress {
public:
    virtual void Update(const ProgressData& progressData) = 0;
};

class IWebProgressAggregate : public virtual IWebProgress {
public:
    /// The bytes that the owner expects of all transfers together.
    virtual std::int64_t GetTotalSize() const = 0;
    virtual void SetTotalSize(std::int64_t totalSize) = 0;
    virtual void AddSubProgress(IWebProgress& progress) = 0;
    virtual void RemoveSubProgress(IWebProgress& progress) = 0;
};

/// The progress of one transfer.
class WebProgress : public Object, public IUpdatableWebProgress {
    PLAIN_OBJECT(WebProgress, Object)

public:
    const ProgressData& GetData() const override { return _data; }
    /// Tells nobody.
    void SetData(const ProgressData& data) { _data = data; }
    void Update(const ProgressData& progressData) override;

private:
    ProgressData _data;
};

/// The progress of many transfers: the sum of their bytes over the expected total, which it may exceed.
class WebProgressAggregate : public Object, public IWebProgressAggregate {
    PLAIN_OBJECT(WebProgressAggregate, Object)

public:
    const ProgressData& GetData() const override { return _data; }
    void SetData(const ProgressData& data) { _data = data; }
    std::int64_t GetTotalSize() const override { return _totalSize; }
    void SetTotalSize(std::int64_t totalSize) override { _totalSize = totalSize; }
    void AddSubProgress(IWebProgress& progress) override;
    void RemoveSubProgress(IWebProgress& progress) override;

private:
    void OnItemUpdate();

    ProgressData _data;
    std::int64_t _totalSize = 0;
    std::vector<Ref<IWebProgress>> _subProgress;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
