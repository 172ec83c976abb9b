#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// The learner's score over all quizzes, and the points of a quiz that defines none.
class IScoreManager {
public:
    virtual ~IScoreManager() = default;

    virtual int GetScore() const = 0;
    virtual int GetMaxScore() const = 0;
    virtual void SetMaxScore(int value) = 0;
    virtual std::string GetScoreStatus() const = 0;
    virtual int GetDefaultQuizMaxPoint() const = 0;
    virtual int GetDefaultQuizMinPoint() const = 0;
    virtual int GetDefaultQuizPointReduction() const = 0;

    virtual void AddScore(int point) = 0;
    /// Computes the maximum from the quiz blocks that are loaded now.
    virtual void SetMaxScore() = 0;
};

} // namespace Zemra::Zarar::Interfaces
