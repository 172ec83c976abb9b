#pragma once

#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/MemoryCounters.h"
#include "foundation/measurement/PerformanceTracker.h"
#include "foundation/text/ResettableStringBuilder.h"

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
    static constexpr std::size_t StringBuilderInitialCapacity = 128;
    static constexpr const char* Separator = ", ";

    void Dump(const T& measurementInfo, std::string_view description,
              std::string_view descriptionDecoration) const override {
        Helpers::ResettableStringBuilder& pool = GetPool();
        std::string line = pool.GetStringBuilder();
        line.append(GetLabel()).append("(").append(description).append(", ").append(descriptionDecoration);
        line.append(")").append(Separator);
        AppendMeasurmentInfo(line, measurementInfo);
        DebugHelper::Log(LogCategory::Platform, line);
        pool.Release(std::move(line));
    }

protected:
    virtual std::string GetLabel() const = 0;
    virtual void AppendMeasurmentInfo(std::string& line, const T& measurementInfo) const = 0;

private:
    /// Lines are written often while loading; their buffers are kept, one pool for each kind of snapshot.
    struct Pool : Helpers::ResettableStringBuilder {
        Pool() : ResettableStringBuilder(StringBuilderInitialCapacity) {}
    };
    static Helpers::ResettableStringBuilder& GetPool() { return Global<Pool>(); }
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
