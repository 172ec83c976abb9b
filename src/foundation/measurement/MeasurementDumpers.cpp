/*
 * Supplies the values that end a log line. The base class's Dump has already written the label,
 * description and decoration, so an AppendMeasurmentInfo must add to the text and not replace it.
 * Memory differences pass through the same dumper as snapshots, so its numbers may be negative.
 */
#include "foundation/measurement/MeasurementDumpers.h"

namespace Zemra::Zarar::Utils::Counters {

void MemoryInfoTextDumper::AppendMeasurmentInfo(std::string& line, const Memory::MemoryInfo& info) const {
    const std::pair<const char*, std::int64_t> counters[] = {
        {"Total Memory: ", info.TotalMemory},
        {"Total Used Memory: ", info.TotalUsedMemory},
        {"Total Used Kelvo Memory: ", info.KelvoReservedMemoryMax},
        {"Total Used Managed Memory: ", info.ManagedMemoryMax},
        {"Kelvo Reserved Memory: ", info.KelvoReservedMemory},
        {"Kelvo Allocated Memory: ", info.KelvoAllocatedMemory},
        {"Managed Memory: ", info.ManagedMemory},
    };
    // Empty just for the first counter, since Dump has already written a separator after the
    // label.
    const char* separator = "";
    for (const auto& [caption, bytes] : counters) {
        line.append(std::exchange(separator, Separator)).append(caption);
        StringBuilderExtensions::AppendMb(line, bytes);
    }
}

void TimingInfoTextDumper::AppendMeasurmentInfo(std::string& line, const Performance::TimingInfo& info) const {
    line += info.GetDateTime().ToString("hh:mm:ss.ffff");
}

void TimingDeltaInfoTextDumper::AppendMeasurmentInfo(std::string& line, const std::int64_t& milliseconds) const {
    line += "Elapsed miliseconds: " + std::to_string(milliseconds);
}

std::string& StringBuilderExtensions::AppendMb(std::string& text, std::int64_t bytes) {
    // Integer division drops the fraction: 1572864 bytes give "1 MB", and a difference of -1572864
    // gives "-1 MB".
    constexpr std::int64_t BytesPerMegabyte = 1 << 20;
    return text += std::to_string(bytes / BytesPerMegabyte) + " MB";
}

} // namespace Zemra::Zarar::Utils::Counters
