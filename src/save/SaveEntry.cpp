/*
 * Reads one save entry from a JSON node.
 */
#include "save/SaveEntry.h"

#include "kit/json/Json.h"

namespace Zemra::Zarar::Helpers::Serialization {

SaveEntry SaveEntry::FromJson(const Kit::Json& node) {
    using Kit::ReadJsonString;
    // A date that does not parse becomes a default DateTime, so the entry is kept without it.
    return {Kit::DateTime::TryParse(ReadJsonString(node, "date").value_or("")).value_or(Kit::DateTime()),
            ReadJsonString(node, "mission_id").value_or(""), ReadJsonString(node, "id").value_or("")};
}

} // namespace Zemra::Zarar::Helpers::Serialization
