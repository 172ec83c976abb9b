#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace Testing {

/// Ends the test program when what it guards outlasts its bound, as a load without end would else hang the run for
/// good: `const TimeBound bound{"the load", std::chrono::seconds{20}}; Start(document);`
class TimeBound {
public:
    TimeBound(std::string what, std::chrono::seconds bound)
        : _what(std::move(what)), _watch([this, bound] {
              std::unique_lock lock{_lock};
              if (!_ended.wait_for(lock, bound, [this] { return _isDone; })) {
                  std::fprintf(stderr, "%s did not end within its time bound\n", _what.c_str());
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    TimeBound(const TimeBound&) = delete;
    TimeBound& operator=(const TimeBound&) = delete;
    ~TimeBound() {
        {
            const std::lock_guard lock{_lock};
            _isDone = true;
        }
        _ended.notify_one();
        _watch.join();
    }

private:
    std::string _what;
    std::mutex _lock;
    std::condition_variable _ended;
    bool _isDone = false;
    std::thread _watch;
};

} // namespace Testing
