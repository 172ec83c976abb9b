/*
 * Sums up the cases of a test run and writes them as XML. Summarize derives the totals and the
 * suite's outcome from the list of cases, while ToXml writes the fields as they stand, so
 * Summarize has to run again after the cases change. The suite is itself a case, which lets one
 * helper write the attributes that both have in common.
 */
#include "foundation/testresults/NUnitLog.h"

#include "kit/time/DateTime.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "kit/xml/XmlWriter.h"

namespace Zemra::Zarar::Shared::NUnitLog {
namespace {

std::string ToXmlText(bool value) {
    return value ? "true" : "false";
}

std::string ToXmlText(double value) {
    return Format("{0:R}", value);
}

XmlElement& AppendCase(XmlElement& parent, std::string_view elementName, const TestCaseModel& test) {
    XmlElement& element = parent.AppendElement(elementName, {{"asserts", ToText(test.Asserts)},
                                                             {"executed", ToXmlText(test.Executed)},
                                                             {"name", test.Name},
                                                             {"result", test.Result},
                                                             {"success", ToXmlText(test.Success)},
                                                             {"time", ToXmlText(test.Time)}});
    // The result and success attributes above are written either way, so a failed case that lacks
    // one of the texts still shows its outcome.
    if (!test.Failure.Message.empty() && !test.Failure.StackTrace.empty()) {
        XmlElement& failure = element.AppendElement("failure");
        failure.AppendElement("message").SetText(test.Failure.Message);
        failure.AppendElement("stackTrace").SetText(test.Failure.StackTrace);
    }
    // The caller goes on with the new element: the suite gets its type and its cases this way.
    return element;
}

} // namespace

void TestResultsModel::Summarize() {
    Date = DateTime::Now().ToString("yyyy-MM-dd");
    Total = static_cast<int>(TestSuite.Results.size());
    // The sums start from zero because this runs at every write of the results. Two cases of 1.5
    // and 2 seconds, the second of them failed, give a total of 2, 1 error, a time of 3.5 and the
    // suite result "Error".
    Errors = 0;
    Time = 0;
    for (const auto& test : TestSuite.Results) {
        Errors += test->Success ? 0 : 1;
        Time += test->Time;
    }
    // A suite without cases has no errors and so counts as a success.
    TestSuite.Success = Errors == 0;
    TestSuite.Result = TestSuite.Success ? "Success" : "Error";
}

std::string TestResultsModel::ToXml() const {
    // Only the errors and the total are counted in the model; the other counts are written as a
    // fixed 0. A case that did not succeed therefore appears under errors and not under failures.
    XmlDocument document(XmlElement::Create("test-results", {{"date", Date},
                                                             {"errors", ToText(Errors)},
                                                             {"failures", "0"},
                                                             {"ignnored", "0"},
                                                             {"inconclusive", "0"},
                                                             {"invalid", "0"},
                                                             {"Name", Name},
                                                             {"not-run", "0"},
                                                             {"skipped", "0"},
                                                             {"time", ToXmlText(Time)},
                                                             {"total", ToText(Total)}}));
    document.Declaration = XmlDocument::Utf8Declaration;
    XmlElement& suite = AppendCase(document.GetRoot(), "test-suite", TestSuite);
    suite.AddAttribute("type", TestSuite.Type);
    // The cases go one level deeper, into an element of their own within the suite, in the order
    // in which they were added.
    XmlElement& results = suite.AppendElement("results");
    for (const auto& test : TestSuite.Results) {
        AppendCase(results, "test-case", *test);
    }
    return WriteIndentedXml(document);
}

} // namespace Zemra::Zarar::Shared::NUnitLog
