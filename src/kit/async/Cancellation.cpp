/*
 * Tokens hold a reference to their source, read its flag and hang callbacks on its event, which
 * Cancel raises; a token without a source reports no cancellation and drops callbacks.
 */
#include "kit/async/Cancellation.h"

#include "kit/Exception.h"

namespace Kit {

CancellationToken::CancellationToken(CancellationTokenSource& source) : _source(source) {}

bool CancellationToken::IsCancellationRequested() const {
    return _source && _source->_isCancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException("The operation was canceled.");
    }
}

void CancellationToken::Register(const Callback& callback) const {
    if (IsCancellationRequested()) {
        callback();
    } else if (_source) {
        _source->_cancelled += callback;
    }
}

void CancellationToken::Unregister(const Callback& callback) const {
    if (_source) {
        _source->_cancelled -= callback;
    }
}

void CancellationTokenSource::Cancel() {
    // Set before the callbacks run, so that one registered from within a callback is called at
    // once.
    _isCancelled = true;
    _cancelled.RaiseAndClear();
}

} // namespace Kit
