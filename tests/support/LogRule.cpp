/*
 * Log records are weighed against what the running test declared, and an undeclared error or
 * content warning becomes a test failure. `Begin` empties the declarations and turns judging on,
 * `ExpectLogged` adds patterns, and `Judge` matches each record against them. `JudgeOutput` feeds
 * the same path with printed lines that `WeighLine` has classified. `End` first reports the
 * declarations that nothing met and then turns judging off. One mutex guards the shared state, and
 * failures are reported after it is let go.
 */
#include "support/LogRule.h"

#include "kit/text/Text.h"
#include "support/Testing.h"

#include <gtest/gtest-death-test.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Testing {
namespace {

struct Expectation {
    testing::Matcher<const std::string&> Pattern;
    std::string Description;
    bool HasCome = false;
};

/// Any thread logs, and the rule outlives the globals that each test drops, so this cannot be a Global.
struct RuleState {
    std::mutex Lock;
    bool IsOn = false;
    /// Where the tests are still being mended the rule only reports what it would fail.
    bool IsLenient = false;
    std::vector<Expectation> Expected;
};

RuleState& State() {
    // Allocated once and not deleted, so that a thread that still logs while the program exits
    // finds a live mutex.
    static auto* state = new RuleState();
    return *state;
}

std::string_view NameOf(LogWeight weight) {
    switch (weight) {
    case LogWeight::Error:
        return "an error";
    case LogWeight::ContentWarning:
        return "a warning about the content";
    default:
        return "a warning";
    }
}

/// Whether a declared message covers the record; marks the declarations that it meets.
bool IsExpected(RuleState& state, const std::string& message) {
    bool isExpected = false;
    // The loop goes on after a match, so one message meets every declaration it fits. A met
    // declaration stays in the list and covers later messages too.
    for (Expectation& expectation : state.Expected) {
        if (expectation.Pattern.Matches(message)) {
            expectation.HasCome = true;
            isExpected = true;
        }
    }
    return isExpected;
}

bool Breaks(LogWeight weight) {
    return weight == LogWeight::Error || weight == LogWeight::ContentWarning;
}

void Fail(LogWeight weight, std::string_view message, bool isLenient) {
    const std::string text =
        Format("The test logged {0} that it did not declare with ExpectLogged: {1}", NameOf(weight), message);
    if (isLenient) {
        std::printf("Not yet held to the rule on logs: %s\n", text.c_str());
        return;
    }
    if (testing::internal::InDeathTestChild()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        // `_Exit` runs no exit handlers and need not flush streams, so the text is flushed by hand
        // first.
        std::fflush(stderr);
        std::_Exit(0);
    }
    ADD_FAILURE() << text;
}

/// Reads one line that the platform's log or the engine's console wrote.
std::pair<LogWeight, std::string_view> WeighLine(std::string_view line) {
    constexpr std::string_view Error = "Error: ";
    constexpr std::string_view Warning = "Warning: ";
    constexpr std::string_view ContentWarning = "Warning: ContentOrArt : ";
    constexpr std::string_view Console = "LOG : ";
    if (line.starts_with(Error)) {
        return {LogWeight::Error, line.substr(Error.size())};
    }
    // This has to be tested before the plain warning, whose prefix it begins with. Only "Warning:
    // " is cut off, so the message still names its category.
    if (line.starts_with(ContentWarning)) {
        return {LogWeight::ContentWarning, line.substr(Warning.size())};
    }
    if (line.starts_with(Warning)) {
        return {LogWeight::Warning, line.substr(Warning.size())};
    }
    if (line.starts_with(Console)) {
        // "LOG : CATEGORY : Level message"
        const std::size_t category = Console.size();
        // In "LOG : NET : Error lost" the category starts at 6 and the separator is found at 9, so
        // the rest from 12 on is "Error lost" and the level is "Error". Without a second separator
        // the line falls through to a note.
        const std::size_t level = line.find(" : ", category);
        if (level != line.npos) {
            const std::string_view rest = line.substr(level + 3);
            const std::string_view levelName = rest.substr(0, rest.find(' '));
            const bool isContent = line.substr(category, level - category) == "CONTENTORART";
            if (levelName == "Error" || levelName == "Exception" || levelName == "Assert") {
                // Console lines are handed on whole, so a declared pattern can also match their
                // category and level.
                return {LogWeight::Error, line};
            }
            if (levelName == "Warning") {
                return {isContent ? LogWeight::ContentWarning : LogWeight::Warning, line};
            }
        }
    }
    // A note breaks nothing, but it is still judged and can meet a declaration.
    return {LogWeight::Note, line};
}

} // namespace

namespace LogRule {

void Begin() {
    RuleState& state = State();
    const std::scoped_lock lock(state.Lock);
    state.Expected.clear();
    state.IsOn = true;
    const char* strictness = std::getenv("QUINTOR_LOG_RULE");
    // Unset or any other value means the strict rule; the variable is read anew at each `Begin`.
    state.IsLenient = strictness && std::string_view(strictness) == "lenient";
}

void End() {
    // This runs before the lock is taken here, because it takes the same mutex, which is not
    // recursive.
    VerifyLogged();
    RuleState& state = State();
    const std::scoped_lock lock(state.Lock);
    state.IsOn = false;
}

bool IsOn() {
    RuleState& state = State();
    const std::scoped_lock lock(state.Lock);
    return state.IsOn;
}

void Judge(LogWeight weight, std::string_view message) {
    RuleState& state = State();
    bool isLenient = false;
    {
        const std::scoped_lock lock(state.Lock);
        // The order matters: while the rule is off no declaration is marked, and matching comes
        // before weighing so that a declared note or plain warning counts as having come.
        if (!state.IsOn || IsExpected(state, std::string(message)) || !Breaks(weight)) {
            return;
        }
        isLenient = state.IsLenient;
    }
    // Called outside the lock, since reporting that logged in turn would come back to `Judge` and
    // block on the mutex this thread already held.
    Fail(weight, message, isLenient);
}

void JudgeOutput(std::string_view output) {
    for (const std::string& line : Text::SplitLines(output)) {
        const auto [weight, message] = WeighLine(line);
        Judge(weight, message);
    }
}

} // namespace LogRule

void ExpectLogged(const testing::Matcher<const std::string&>& pattern) {
    RuleState& state = State();
    const std::scoped_lock lock(state.Lock);
    // A declaration made while the rule is off is dropped, as no record would be matched with it.
    if (state.IsOn) {
        state.Expected.push_back({pattern, testing::DescribeMatcher<const std::string&>(pattern)});
    }
}

void ExpectLogged(const std::string& text) {
    ExpectLogged(testing::HasSubstr(text));
}

void ExpectLogged(const char* text) {
    ExpectLogged(std::string(text));
}

void VerifyLogged() {
    RuleState& state = State();
    std::unique_lock lock(state.Lock);
    // Taking the list leaves it empty, so a test may verify midway: `End` does not report the same
    // declarations again, and later messages need new ones.
    const std::vector<Expectation> expected = std::exchange(state.Expected, {});
    lock.unlock();
    for (const Expectation& expectation : expected) {
        if (!expectation.HasCome) {
            ADD_FAILURE() << "The test declared a message that it never logged: one that " << expectation.Description;
        }
    }
}

} // namespace Testing
