#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

/// A program started under the test's watch and held at the first call of one of its own functions, so that the test
/// can make a thing happen at that very instruction: a signal above all, at a moment of a start that no line of the
/// program's output marks, such as the first instruction of `main`. The program runs on unwatched once it is let go,
/// and what it writes goes to a file of the test's, so that no output that nobody reads holds it up.
class HeldRun {
public:
    /// Starts `program` with `arguments`, with the requests to stop at their defaults as a terminal gives them, and
    /// holds it as it comes to `function`, a name as the symbol table spells it without its parameters
    /// ("Kelvo::Window::Open", "main"), for the `call`th time: the calls before go on unheld. Only the program's first
    /// thread is watched, so the function must be one that no other thread calls.
    HeldRun(const std::string& program, const std::vector<std::string>& arguments, const std::string& function,
            int call = 1);
    ~HeldRun();
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    /// Whether the program came to the function within a minute; it waits there if so, and else has ended or is
    /// stopped. What went wrong is in `Failure`.
    bool IsHeld() const { return _isHeld; }

    /// Lets the program go on from the first instruction of the function, with `signal` arriving there.
    void Release(int signal);

    /// Waits a minute at most for the program's end: its exit code, or 128 and the signal that ended it, or nothing.
    std::optional<int> Finish();

    /// What the program has written so far, while it runs on.
    std::string GetOutputSoFar() const;

    /// All that the program wrote, once it has finished.
    std::string Output;
    std::string Failure;

private:
    pid_t _program = 0;
    bool _isHeld = false;
    std::string _outputFile;
};

} // namespace Testing
