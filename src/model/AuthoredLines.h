#pragma once

namespace Zemra::Zarar::Model {

/// While a learner's game is saved, each element that the author gave no id keeps the line of the engine document on
/// which it was written: once the run has added, taken or moved some of its like, its place among them no longer
/// tells. A document that the author edits is the author's own and keeps none. Cleared when saving ends.
void SetKeepsAuthoredLines(bool keepsLines);

} // namespace Zemra::Zarar::Model
