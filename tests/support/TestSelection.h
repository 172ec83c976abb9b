#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// The patterns of a test filter that ask for tests (those before its first '-'), each of which must find at least
/// one: a run whose filter found nothing, or found less than it named, has not tested what it was asked to, and says
/// so rather than pass over the tests it never ran.
std::vector<std::string> PatternsAskedFor(std::string_view filter);

/// Whether a test's full name ("Suite.Name") matches a pattern of a filter, where '*' stands for any text and '?' for
/// any one character.
bool MatchesPattern(std::string_view name, std::string_view pattern);

/// What is wrong with the tests that this program's filter selects, or nothing: the patterns that match none of its
/// tests, or a selection of no test at all.
std::string WhatTheFilterMisses();

/// The whole number that the environment variable `name` gives a long run (its events, seeds or kills), or `fallback`
/// where it is unset or empty. A value that is not a whole number in digits alone, as "1,000,000", "1e6" or "abc",
/// ends the program with 2 and says why: read as far as it goes, it asked for one event, or for seed 0, and the run
/// that followed passed on far less than it was asked to do.
uint64_t WholeNumberSetting(const char* name, uint64_t fallback);

/// The whole numbers of a list that the environment variable `name` gives, separated by commas, or `fallback` where
/// it is unset or empty; a list with anything else in it ends the program as `WholeNumberSetting` does.
std::vector<uint64_t> WholeNumbersSetting(const char* name, const std::vector<uint64_t>& fallback);

} // namespace Testing
