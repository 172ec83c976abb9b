#pragma once

#include "kit/Kit.h"

/// Writes the reference of the documents that an author writes, in Markdown: every element, each of its attributes
/// with its type, its allowed values, its default, what it does and an example, and the elements that it holds. It
/// reads nothing but the classes' `Describe` tables, which the player reads the documents by, so it cannot differ
/// from what the player reads.
namespace Zemra::Zarar::Reference {

struct Document {
    /// How the reference names it, and the file that an author writes.
    std::string Title;
    std::string File;
    const Kit::Type* Root;
};

/// The engine document, the quiz blocks and the settings.
std::vector<Document> AuthoredDocuments();

/// What documents that the player plays write: the first use of each element, and the first value of each attribute.
struct Uses {
    std::map<std::string, std::string> Elements;
    std::map<std::pair<std::string, std::string>, std::string> Values;
};

/// Reads every XML document in the folders and below; one that cannot be read is passed over.
Uses ReadUses(const std::vector<std::string>& folders);

/// Each example is a use of the documents of `uses` where they have one.
std::string WriteReference(const std::vector<Document>& documents, const Uses& uses);

} // namespace Zemra::Zarar::Reference
