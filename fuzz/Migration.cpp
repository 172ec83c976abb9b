#include "migration/XmlMigrationManager.h"

#include <cstdint>

/// Any text is either migrated or refused with an exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto manager = Make<Zemra::Zarar::Core::XmlMigrationManager>(85);
    try {
        manager->Migrate(std::string(reinterpret_cast<const char*>(data), size), "Lab.xml");
    } catch (const Exception&) {
    }
    return 0;
}
