#include "platform/system/SystemInfo.h"

#include "kit/io/Digest.h"
#include "kit/text/Number.h"

#include <sys/utsname.h>
#include <unistd.h>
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

std::string ReadLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        const std::string_view locale = value ? value : "";
        const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
        if (language.size() == 2) {
            return std::string(language);
        }
    }
    return "en";
}

} // namespace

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
    DeviceUniqueIdentifier = Digest::Sha256("Quintor " + ReadLine("/etc/machine-id") + DeviceName).substr(0, 32);
    ProcessorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    ProcessorFrequency =
        Number::RoundToInt(Number::TryParseDouble(ReadLine("/proc/cpuinfo", "cpu MHz\t\t: ")).value_or(0));
    SystemMemorySize = static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) / (1024 * 1024));
    Language = ReadLanguage();
}

} // namespace Kelvo
