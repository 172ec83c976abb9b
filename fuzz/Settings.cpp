#include "core/Deserializer.h"
#include "settings/SettingsTypes.h"
#include "settings/SetupModel.h"

#include <cstdint>

// Any text is either read into settings or refused with an exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        Zemra::Zarar::Settings::RegisterSettingsTypes();
        return true;
    }();
    (void)registered;
    try {
        Zemra::Zarar::Core::Deserializer<Zemra::Zarar::Settings::SetupModel>::GetObjectFromXML(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) { // NOLINT(bugprone-empty-catch): a refusal is a right answer
    }
    FreeUnreferencedObjects();
    return 0;
}
