#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels {
class QuizBlockReference;
}

namespace Zemra::Zarar::Builder::Interfaces {

/// Fetches the quiz blocks that the engine document refers to.
class IQuizBlockLoader {
public:
    virtual ~IQuizBlockLoader() = default;

    /// Fetches the block of the reference's learning goal.
    virtual void GetQuizBlocks(ViewModels::QuizBlockReference& reference) = 0;
    virtual void LoadQuizBlocks() = 0;

    bool IsLoadComplete() const { return _isLoadComplete; }
    /// Set when a download or its processing has failed.
    const std::exception_ptr& GetLoadingException() const { return _loadingException; }

    /// That of the last block that was fetched on demand.
    std::string LastActivatedLearningGoal;

protected:
    bool _isLoadComplete = false;
    std::exception_ptr _loadingException;
};

} // namespace Zemra::Zarar::Builder::Interfaces
