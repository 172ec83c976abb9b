#pragma once

#include "kit/json/JsonFwd.h"
#include "kit/time/DateTime.h"

namespace Zemra::Zarar::Helpers::Serialization {

/// One saved game as the server lists it. That of a local save is empty.
struct SaveEntry {
    static SaveEntry FromJson(const Kit::Json& node);

    Kit::DateTime Date;
    std::string MissionId;
    std::string Id;
};

} // namespace Zemra::Zarar::Helpers::Serialization
