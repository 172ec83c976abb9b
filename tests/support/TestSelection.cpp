/*
 * Checks that a test run does what its filter and environment variables ask of it. The filter is
 * cut at its first '-' into patterns that ask for tests and patterns that leave them out, and both
 * are matched against the full names of the registered tests. Settings are read strictly: an unset
 * or empty variable gives the fallback, while a malformed one ends the process.
 */
#include "support/TestSelection.h"

#include <gtest/gtest.h>

#include "kit/text/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace Testing {

namespace {

/// The patterns of a filter that leave tests out (those after its first '-').
std::vector<std::string> PatternsLeftOut(std::string_view filter) {
    // Only the first dash divides: "A.*-A.x:A.y" leaves out "A.x" and "A.y", and a later dash is
    // part of its pattern.
    const std::size_t dash = filter.find('-');
    return dash == std::string_view::npos
               ? std::vector<std::string>{}
               : Kit::Text::Split(filter.substr(dash + 1), ':', Kit::Text::SplitOptions::RemoveEmpty);
}

/// The number that `text` spells in decimal digits alone, or nothing.
std::optional<uint64_t> WholeNumber(std::string_view text) {
    uint64_t number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    // `from_chars` succeeds on a numeric start, so "12abc" would pass as 12 without the check of
    // `end`. A number above the range of 64 bits comes back as a failure.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        text.front() == '+') {
        return std::nullopt;
    }
    return number;
}

// Does not return, which lets callers read their optional right after the check.
[[noreturn]] void RefuseSetting(const char* name, std::string_view text, std::string_view why) {
    std::cerr << name << " is \"" << text << "\", " << why << "\n";
    std::exit(2);
}

bool MatchesAny(std::string_view name, const std::vector<std::string>& patterns) {
    return std::ranges::any_of(patterns, [&](const std::string& pattern) { return MatchesPattern(name, pattern); });
}

} // namespace

std::vector<std::string> PatternsAskedFor(std::string_view filter) {
    std::vector<std::string> patterns =
        Kit::Text::Split(filter.substr(0, filter.find('-')), ':', Kit::Text::SplitOptions::RemoveEmpty);
    // A filter of exclusions alone asks for every test but those.
    if (patterns.empty()) {
        patterns.emplace_back("*");
    }
    return patterns;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // The last star seen, and the character of the name that it has taken up to, so far.
    std::size_t at = 0;
    // `at` walks the name and `of` the pattern.
    std::size_t of = 0;
    std::size_t star = std::string_view::npos;
    std::size_t taken = 0;
    while (at < name.size()) {
        if (of < pattern.size() && (pattern[of] == '?' || pattern[of] == name[at])) {
            ++at;
            ++of;
        } else if (of < pattern.size() && pattern[of] == '*') {
            // The star takes no text at first; its place is kept so that it can take more later.
            star = of++;
            taken = at;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and the rest is tried again:
            // for "aab" and "*ab", the first try fails at the second 'a', then the star takes "a"
            // and "ab" fits. Earlier stars need no second try, as the last one can take up
            // whatever they would.
            of = star + 1;
            at = ++taken;
        } else {
            return false;
        }
    }
    // What is left of the pattern may only be stars, which match empty text: "A.b*" fits "A.b",
    // but "A.b?" does not.
    while (of < pattern.size() && pattern[of] == '*') {
        ++of;
    }
    return of == pattern.size();
}

std::string WhatTheFilterMisses() {
    const testing::UnitTest& program = *testing::UnitTest::GetInstance();
    std::vector<std::string> names;
    // The totals include tests that the filter leaves out. Call this after `InitGoogleTest`, which
    // reads the filter and registers the parameterized tests.
    for (int suite = 0; suite < program.total_test_suite_count(); ++suite) {
        const testing::TestSuite& tests = *program.GetTestSuite(suite);
        for (int test = 0; test < tests.total_test_count(); ++test) {
            names.push_back(std::string(tests.name()) + "." + tests.GetTestInfo(test)->name());
        }
    }
    const std::string filter = GTEST_FLAG_GET(filter);
    const std::vector<std::string> asked = PatternsAskedFor(filter);
    std::string missed;
    for (const std::string& pattern : asked) {
        if (std::ranges::none_of(names, [&](const std::string& name) { return MatchesPattern(name, pattern); })) {
            missed += "The test filter's pattern \"" + pattern + "\" matches no test of this program.\n";
        }
    }
    const std::vector<std::string> leftOut = PatternsLeftOut(filter);
    const bool isAnySelected = std::ranges::any_of(
        names, [&](const std::string& name) { return MatchesAny(name, asked) && !MatchesAny(name, leftOut); });
    // Reached by a filter such as "A.*-A.*", whose pattern finds tests that its exclusions then
    // all remove. A pattern that found nothing is already reported, so this message is not added
    // to it.
    if (missed.empty() && !isAnySelected) {
        missed = "The test filter \"" + filter + "\" selects no test of this program.\n";
    }
    return missed;
}

uint64_t WholeNumberSetting(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    const std::optional<uint64_t> number = WholeNumber(text);
    if (!number) {
        RefuseSetting(name, text, "which is not a whole number.");
    }
    return *number;
}

std::vector<uint64_t> WholeNumbersSetting(const char* name, const std::vector<uint64_t>& fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    std::vector<uint64_t> numbers;
    for (const std::string& each : Kit::Text::Split(text, ',')) {
        const std::optional<uint64_t> number = WholeNumber(each);
        if (!number) {
            // One bad entry refuses the list, and the message quotes the whole value: "1,x,3" is
            // shown in full.
            RefuseSetting(name, text, "which is not a list of whole numbers separated by commas.");
        }
        numbers.push_back(*number);
    }
    return numbers;
}

} // namespace Testing
