/*
 * Passes the progress of single transfers on to listeners and adds it up for a group, which
 * recomputes its sum whenever one of its members reports.
 */
#include "net/pipeline/WebProgress.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

void WebProgress::Update(const ProgressData& progressData) {
    _data = progressData;
    OnUpdate(progressData);
}

void WebProgressAggregate::AddSubProgress(IWebProgress& progress) {
    _subProgress.emplace_back(progress);
    progress.OnUpdate += {this, &WebProgressAggregate::OnItemUpdate};
}

void WebProgressAggregate::RemoveSubProgress(IWebProgress& progress) {
    // Compares by identity. Removing raises no update, so the old sum stands until another member
    // reports.
    const auto found = std::find(_subProgress.begin(), _subProgress.end(), &progress);
    if (found != _subProgress.end()) {
        _subProgress.erase(found);
        progress.OnUpdate -= {this, &WebProgressAggregate::OnItemUpdate};
    }
}

void WebProgressAggregate::OnItemUpdate() {
    std::int64_t sum = 0;
    for (const Ref<IWebProgress>& progress : _subProgress) {
        sum += progress->GetData().BytesTransferred;
    }
    // With a total of 200 and members at 50 and 30 bytes this is 80 / 200 = 0.4; a total of 0
    // gives 0 instead of a division by zero.
    const float fraction = _totalSize == 0 ? 0 : static_cast<float>(sum) / static_cast<float>(_totalSize);
    _data = {fraction, sum, _totalSize};
    OnUpdate(_data);
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
