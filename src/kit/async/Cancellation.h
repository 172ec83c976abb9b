#pragma once

#include "kit/object/Event.h"

namespace Kit {

class CancellationTokenSource;

/// Lets work learn that it is no longer wanted. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(CancellationTokenSource& source);

    bool IsCancellationRequested() const;
    void ThrowIfCancellationRequested() const;
    /// Calls back once, at the cancellation; at once when that has happened.
    void Register(const Callback& callback) const;
    void Unregister(const Callback& callback) const;

private:
    Ref<CancellationTokenSource> _source;
};

/// The side of a cancellation that decides.
class CancellationTokenSource : public Object {
public:
    CancellationToken GetToken() { return CancellationToken(*this); }
    bool IsCancellationRequested() const { return _isCancelled; }
    void Cancel();

private:
    friend class CancellationToken;

    bool _isCancelled = false;
    Event<> _cancelled;
};

} // namespace Kit
