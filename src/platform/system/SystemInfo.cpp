/*
 * Gathers the facts about a Linux machine once, when the global SystemInfo is first built, from
 * uname, sysconf, files under /proc and /etc, and the locale variables. A file or line that cannot
 * be read gives an empty string.
 */
#include "platform/system/SystemInfo.h"

#include "kit/io/Digest.h"
#include "kit/text/Number.h"

#include <sys/utsname.h>
#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <thread>

namespace Kelvo {
namespace {

/// The rest of the first line that begins with `prefix`; empty when there is none.
std::string ReadLine(const char* path, std::string_view prefix = {}) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return {};
}

} // namespace

std::string SystemInfo::ReadLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            const std::string_view locale = value;
            // Cuts off territory, encoding and modifier: "de_DE.UTF-8" becomes "de". "C" fails the
            // test below and gives an empty string, without a look at the later variables.
            const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
            const bool isLanguage = (language.size() == 2 || language.size() == 3) &&
                                    std::ranges::all_of(language, [](char c) { return c >= 'a' && c <= 'z'; });
            return isLanguage ? std::string(language) : std::string();
        }
    }
    return {};
}

SystemInfo& SystemInfo::Current() {
    return Global<SystemInfo>();
}

SystemInfo::SystemInfo() {
    utsname system{};
    uname(&system);
    DeviceName = system.nodename;
    OperatingSystem = std::string(system.sysname) + " " + system.release;
    ProcessorType = ReadLine("/proc/cpuinfo", "model name\t: ");
    DeviceModel = ProcessorType.empty() ? system.machine : ProcessorType;
    // Needs DeviceName, set above. The identifier is the first 32 characters of the digest, and
    // changes when the host name does.
    DeviceUniqueIdentifier = Digest::Sha256("Quintor " + ReadLine("/etc/machine-id") + DeviceName).substr(0, 32);
    // The library may report 0 when the count is unknown.
    ProcessorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    ProcessorFrequency =
        Number::RoundToInt(Number::TryParseDouble(ReadLine("/proc/cpuinfo", "cpu MHz\t\t: ")).value_or(0));
    // Divided into megabytes before the cast, as the count of bytes may not fit an int.
    SystemMemorySize = static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) / (1024 * 1024));
    Language = ReadLanguage();
}

} // namespace Kelvo
