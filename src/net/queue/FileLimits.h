#pragma once

#include "net/http/ByteLimit.h"

namespace Zemra::Zarar::Components::FileLimits {

/// What a translation file may hold, in bytes.
inline constexpr std::int64_t MostTranslationBytes = std::int64_t{16} << 20;
/// What a document may hold: the engine document, a fragment, a quiz block, a play history or a save.
inline constexpr std::int64_t MostDocumentBytes = std::int64_t{64} << 20;
/// What the file of a picture may hold; its pixels are bounded by its header.
inline constexpr std::int64_t MostPictureBytes = std::int64_t{64} << 20;

/// The limit of the kind of file that an address names, by its extension: a lab reads its documents, translations
/// and pictures whole, so each is refused beyond its limit before it is read. Bundles, archives and sounds are read
/// in their own ways, which bound them, and have none here.
Kelvo::ByteLimit ForAddress(std::string_view address);

} // namespace Zemra::Zarar::Components::FileLimits
