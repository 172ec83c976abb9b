#pragma once

#include "content/documents/IQuizBlockLoader.h"

namespace Zemra::Zarar::Helpers::QuizBlockDownloadHelper {

using References = std::vector<Ref<ViewModels::QuizBlockReference>>;

/// Gives each reference the block of its id from a quiz-block document, and has the maximum score recomputed.
/// A document that cannot be read, or holds a block without an id, throws and gives no reference anything.
void FinishLoadQuizBlocks(IEngine& engine, const References& references, const std::string& text,
                          const std::string& url);

/// The engine's references that have no block yet.
References GetUnloadedReferences(const IEngine& engine);

} // namespace Zemra::Zarar::Helpers::QuizBlockDownloadHelper
