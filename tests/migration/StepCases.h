#pragma once

#include "kit/text/Regex.h"
#include "kit/xml/XmlDocument.h"
#include "migration/MigrationsLookupHelper.h"
#include "migration/helpers/ElementIndex.h"

#include <gtest/gtest.h>

#include <optional>

namespace Zemra::Zarar::Converter::Testing {

/// What the steps of one version make of a small document. Generated GUIDs read "G1", "G2" and so on
/// in the order of their first appearance.
struct StepCase {
    int Version;
    std::string Before;
    std::string After;
    std::string Printed = "";
    std::string FileName = "Lab.xml";
};

/// A document that the steps of one version refuse; `Reason` is part of what they throw or print.
struct RefusedCase {
    int Version;
    std::string Document;
    std::string Reason;
    std::string FileName = "Lab.xml";
};

/// How the steps find the elements of the document: by walking it, or from an index as the migration of a
/// whole document does.
enum class Search { Walked, Indexed };
constexpr Search Searches[] = {Search::Walked, Search::Indexed};

inline bool RunVersion(int version, XmlDocument& document, const std::string& fileName,
                       Search search = Search::Walked) {
    const Helpers::MigrationTable table = Helpers::MigrationsLookupHelper::GetAllMigrations();
    std::optional<Helpers::ElementIndex> index;
    if (search == Search::Indexed) {
        index.emplace(document);
    }
    return std::ranges::all_of(table.at(version), [&](const auto& step) { return step->Execute(document, fileName); });
}

inline std::string NameOf(Search search) {
    return search == Search::Indexed ? "indexed" : "walked";
}

inline std::string NumberGuids(const std::string& text) {
    std::map<std::string, size_t> numbers;
    return Regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}").Replace(text, [&](const RegexMatch& guid) {
        return "G" + std::to_string(numbers.emplace(guid.Value, numbers.size() + 1).first->second);
    });
}

inline void ExpectMigrated(const std::vector<StepCase>& cases) {
    for (const StepCase& step : cases) {
        for (const Search search : Searches) {
            SCOPED_TRACE("version " + std::to_string(step.Version) + ", " + NameOf(search) + ": " + step.Before);
            XmlDocument document = XmlDocument::Parse(step.Before);
            testing::internal::CaptureStdout();
            bool isMigrated = false;
            EXPECT_NO_THROW(isMigrated = RunVersion(step.Version, document, step.FileName, search));
            const std::string printed = testing::internal::GetCapturedStdout();
            EXPECT_TRUE(isMigrated) << printed;
            EXPECT_EQ(printed, step.Printed);
            EXPECT_EQ(NumberGuids(document.ToString()), XmlDocument::Parse(step.After).ToString());
        }
    }
}

inline void ExpectRefused(const std::vector<RefusedCase>& cases) {
    for (const RefusedCase& step : cases) {
        for (const Search search : Searches) {
            SCOPED_TRACE("version " + std::to_string(step.Version) + ", " + NameOf(search) + ": " + step.Document);
            XmlDocument document = XmlDocument::Parse(step.Document);
            bool isMigrated = false;
            std::string report;
            testing::internal::CaptureStdout();
            try {
                isMigrated = RunVersion(step.Version, document, step.FileName, search);
            } catch (const Exception& failure) {
                report = failure.what();
            }
            report += testing::internal::GetCapturedStdout();
            EXPECT_FALSE(isMigrated);
            EXPECT_NE(report.find(step.Reason), std::string::npos) << report;
        }
    }
}

} // namespace Zemra::Zarar::Converter::Testing
