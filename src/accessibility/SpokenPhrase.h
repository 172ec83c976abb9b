#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// Texts that the screen reader puts together from pieces: a name in a sentence, a name before what a vessel holds, a
/// button's words after "Clicked". In a translated lab each piece is said in the lab's language, as the learner sees it
/// on its own; a translation of the whole sentence, where the lab's translations hold one, is kept as it stands.
namespace Zemra::Zarar::Accessibility::SpokenPhrase {

/// The format with its one argument, in the lab's language.
std::string Translated(std::string_view format, const std::string& argument);
/// The pieces joined by spaces, in the lab's language.
std::string Joined(std::initializer_list<std::string> pieces);

} // namespace Zemra::Zarar::Accessibility::SpokenPhrase
