#pragma once

#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/MemoryCounters.h"
#include "foundation/measurement/PerformanceTracker.h"

namespace Zemra::Zarar::Utils::Counters {

/// Writes a snapshot somewhere. The decoration is "Start", "Finish" or "Delta".
template <class T>
class IMeasurementInfoDumper {
public:
    virtual ~IMeasurementInfoDumper() = default;

    virtual void Dump(const T& measurementInfo, std::string_view description,
                      std::string_view descriptionDecoration) const = 0;
};

/// Logs a snapshot as one line: "LABEL(description, decoration), values".
template <class T>
class MeasurementInfoTextDumper : public IMeasurementInfoDumper<T> {
public:
    static constexpr const char* Separator = ", ";

    void Dump(const T& measurementInfo, std::string_view description,
              std::string_view descriptionDecoration) const override {
        std::string line = Format("{0}({1}, {2}){3}", GetLabel(), description, descriptionDecoration, Separator);
        AppendMeasurmentInfo(line, measurementInfo);
        DebugHelper::Log(LogCategory::Platform, line);
    }

protected:
    virtual std::string GetLabel() const = 0;
    virtual void AppendMeasurmentInfo(std::string& line, const T& measurementInfo) const = 0;
};

/// Writes memory counters in whole megabytes.
class MemoryInfoTextDumper : public MeasurementInfoTextDumper<Memory::MemoryInfo> {
protected:
    std::string GetLabel() const override { return "MEMORY TRACKING: "; }
    void AppendMeasurmentInfo(std::string& line, const Memory::MemoryInfo& info) const override;
};

/// Writes the time of day of a moment.
class TimingInfoTextDumper : public MeasurementInfoTextDumper<Performance::TimingInfo> {
protected:
    std::string GetLabel() const override { return "PERFORMANCE TRACKING: "; }
    void AppendMeasurmentInfo(std::string& line, const Performance::TimingInfo& info) const override;
};

/// Writes a duration in milliseconds.
class TimingDeltaInfoTextDumper : public MeasurementInfoTextDumper<std::int64_t> {
protected:
    std::string GetLabel() const override { return "PERFORMANCE TRACKING: "; }
    void AppendMeasurmentInfo(std::string& line, const std::int64_t& milliseconds) const override;
};

namespace StringBuilderExtensions {
/// Appends a byte count as whole megabytes, truncated toward zero.
std::string& AppendMb(std::string& text, std::int64_t bytes);
} // namespace StringBuilderExtensions

} // namespace Zemra::Zarar::Utils::Counters
