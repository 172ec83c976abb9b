#include "platform/system/Entry.h"
#include "support/Testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

/// A plan of entries opened inside one another, and of what asks to wait for the outermost entry's end at which
/// depth, run against what it must give: an action asked for outside any entry runs at once; one asked for inside runs
/// when the outermost entry closes, after those asked for before it, and outside every entry; one asked for by a
/// waiting action as it runs waits behind the rest of them and runs in the same close; one that fails is logged and
/// the rest run.
struct Step {
    /// Opens an entry and runs the inner steps in it, or asks for an action named `Name`.
    std::string Name;
    std::vector<Step> Inner;
    /// For an action: what it asks for in turn as it runs, and whether it then fails.
    std::vector<std::string> AsksFor;
    bool Fails = false;
};

Step Open(std::vector<Step> inner) {
    return {"", std::move(inner)};
}

Step Ask(std::string name, std::vector<std::string> asksFor = {}, bool fails = false) {
    return {std::move(name), {}, std::move(asksFor), fails};
}

class Plan {
public:
    std::vector<std::string> Ran;

    void Play(const Step& step) {
        if (step.Name.empty()) {
            const Entry entry;
            for (const Step& inner : step.Inner) {
                Play(inner);
            }
            Ran.push_back("close");
            return;
        }
        Entry::AfterOutermost(
            {_owner, [this, step] {
                 Ran.push_back(step.Name + (Entry::IsUnderWay() ? " inside" : ""));
                 for (const std::string& next : step.AsksFor) {
                     // One marked so asks from inside an entry that the action opens, whose close runs nothing of the
                     // rest.
                     const bool isInOwnEntry = next.starts_with('+');
                     const std::optional<Entry> entry =
                         isInOwnEntry ? std::optional<Entry>(std::in_place) : std::nullopt;
                     Entry::AfterOutermost(
                         {_owner, [this, next] { Ran.push_back(next + (Entry::IsUnderWay() ? " inside" : "")); }});
                 }
                 if (std::ranges::any_of(step.AsksFor, [](const std::string& next) { return next.starts_with('+'); })) {
                     Ran.push_back(step.Name + " ends");
                 }
                 if (step.Fails) {
                     throw std::runtime_error("the action fails");
                 }
             }});
    }

private:
    const Kit::Ref<Kit::Object> _owner = Kit::Make<Kit::Object>();
};

TEST(Entry, WhatWaitsForTheOutermostEntryRunsAsItClosesInTheOrderAsked) {
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<std::string> Ran;
    } cases[] = {
        {"outside any entry", {Ask("a"), Ask("b")}, {"a", "b"}},
        {"in one entry", {Open({Ask("a"), Ask("b")})}, {"close", "a", "b"}},
        {"nested",
         {Open({Ask("a"), Open({Ask("b"), Open({Ask("c")})}), Ask("d")})},
         {"close", "close", "close", "a", "b", "c", "d"}},
        {"asked for by what waits", {Open({Ask("a", {"c"}), Ask("b")})}, {"close", "a", "b", "c"}},
        {"one after another", {Open({Ask("a")}), Ask("b"), Open({Ask("c")})}, {"close", "a", "b", "close", "c"}},
        {"asked for inside an entry of what waits",
         {Open({Ask("a", {"+c"}), Ask("b")})},
         {"close", "a", "a ends", "b", "+c"}},
        {"a failing one", {Open({Ask("a", {"c"}, true), Ask("b")})}, {"close", "a", "b", "c"}},
        {"none", {Open({Open({})})}, {"close", "close"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        if (std::string(testCase.Name) == "a failing one") {
            Testing::ExpectLogged("the action fails");
        }
        Plan plan;
        for (const Step& step : testCase.Steps) {
            plan.Play(step);
        }
        EXPECT_FALSE(Entry::IsUnderWay());
        EXPECT_EQ(plan.Ran, testCase.Ran);
    }
}

} // namespace
