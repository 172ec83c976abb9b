#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "kit/Kit.h"

namespace Testing {

/// An object that lives as long as the running test, to own its lambdas: `event += {Owner(), [&] { ... }};`
Object& Owner();

/// An empty folder of the running test's own. The player's data folder lies inside it.
const std::filesystem::path& TempFolder();

/// Gives the next test a clean process: no globals, a fresh folder.
void BeginTest();

/// Drops globals and the folder, and tells the classes of the objects that the test left alive.
std::string EndTest();

/// Declares a message that the running test is to log, at any level: a record that holds the text, or that the
/// pattern matches (`testing::ContainsRegex("...")`), does not fail the test, and the test fails if no such record
/// comes. A declaration lasts to the end of the test, or to `VerifyLogged()`.
void ExpectLogged(const std::string& text);
void ExpectLogged(const char* text);
void ExpectLogged(const testing::Matcher<const std::string&>& pattern);
/// Fails the test for each declared message that has not come yet, and forgets all declarations, so that each case
/// of a table declares its own.
void VerifyLogged();

/// The full text of the exception that `action` throws, or "no exception".
template <class Action>
std::string FailureOf(Action action) {
    try {
        action();
    } catch (const std::exception& exception) {
        return FullTextOf(exception);
    }
    return "no exception";
}

/// The line of the document on which the text first stands, counting from 1, as a message to the author gives it.
int LineOf(std::string_view document, std::string_view text);

} // namespace Testing

namespace Kit {

// A template, so that GoogleTest does not print everything that converts to a Value through it.
template <std::same_as<Value> T>
void PrintTo(const T& value, std::ostream* stream) {
    *stream << (value.IsNull() ? "null" : ToText(value) + " (" + value.GetType()->GetName() + ")");
}

} // namespace Kit
