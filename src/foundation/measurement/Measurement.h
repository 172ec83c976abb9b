#pragma once

#include "kit/Kit.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Zemra::Zarar::Utils::Counters {

/// A described snapshot, taken when the measurement is made.
template <class T>
class Measurement {
public:
    using Getter = std::function<T()>;

    Measurement(std::string description, const Getter& measurementInfoGetter) : _description(std::move(description)) {
        if (_description.empty()) {
            throw ArgumentNullException("description");
        }
        if (!measurementInfoGetter) {
            throw ArgumentNullException("measurementInfoGetter");
        }
        _measurementInfo = measurementInfoGetter();
    }

    const std::string& GetDescription() const { return _description; }
    const T& GetMeasurementInfo() const { return _measurementInfo; }

private:
    std::string _description;
    T _measurementInfo{};
};

/// A finished measurement: the snapshot of its end beside that of its start.
template <class T>
class StoppedMeasurement : public Measurement<T> {
public:
    StoppedMeasurement(std::string description, const std::function<T()>& measurementInfoGetter,
                       T measurementInfoAtTheBeginning)
        : Measurement<T>(std::move(description), measurementInfoGetter),
          _atTheBeginning(std::move(measurementInfoAtTheBeginning)) {}

    const T& GetMeasurementInfoAtTheBeggining() const { return _atTheBeginning; }

private:
    T _atTheBeginning;
};

template <class T>
using StoppedMeasurementPtr = std::shared_ptr<StoppedMeasurement<T>>;

/// A running measurement. Of all who try to stop it, only the first gets the result.
template <class T>
class StartedMeasurement : public Measurement<T> {
public:
    StartedMeasurement(std::string description, std::function<T()> measurementInfoGetter,
                       std::function<void()> completionHandler)
        : Measurement<T>(std::move(description), measurementInfoGetter),
          _getter(std::move(measurementInfoGetter)),
          _completionHandler(std::move(completionHandler)) {
        if (!_completionHandler) {
            throw ArgumentNullException("completionHandler");
        }
    }

    StoppedMeasurementPtr<T> StopMeasurement() {
        if (_isStopped.exchange(true)) {
            return nullptr;
        }
        auto stopped =
            std::make_shared<StoppedMeasurement<T>>(this->GetDescription(), _getter, this->GetMeasurementInfo());
        _completionHandler();
        return stopped;
    }

private:
    std::function<T()> _getter;
    std::function<void()> _completionHandler;
    std::atomic<bool> _isStopped = false;
};

/// Empty where nothing is measured, as in builder mode; every dump operation accepts that.
template <class T>
using StartedMeasurementPtr = std::shared_ptr<StartedMeasurement<T>>;

} // namespace Zemra::Zarar::Utils::Counters
