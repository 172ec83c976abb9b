#pragma once

#include "platform/scene/Component.h"

/// The results of an automated run, in the XML layout that build servers read.
namespace Zemra::Zarar::Shared::NUnitLog {

struct TestFailure {
    std::string Message;
    std::string StackTrace;
};

struct TestCaseModel {
    int Asserts = 0;
    bool Executed = true;
    std::string Name;
    std::string Result = "Success";
    bool Success = true;
    double Time = 0;
    /// Written only when it has both of its texts.
    TestFailure Failure;
};

struct TestSuiteModel : TestCaseModel {
    TestSuiteModel() { Name = "Automated View Test"; }

    std::string Type = "TestFixture";
    std::vector<std::shared_ptr<TestCaseModel>> Results;
};

struct TestResultsModel {
    /// Fills in the date, the totals and the outcome of the suite from its cases.
    void Summarize();
    std::string ToXml() const;

    std::string Date;
    int Errors = 0;
    std::string Name;
    double Time = 0;
    int Total = 0;
    TestSuiteModel TestSuite;
};

/// Keeps the results on the engine's scene object.
class NUnitLogComponent : public Kelvo::Component {
    PLAIN_OBJECT(NUnitLogComponent, Kelvo::Component)

public:
    std::shared_ptr<TestCaseModel> CurrentTestCase;
    std::shared_ptr<TestResultsModel> TestResults;
};

} // namespace Zemra::Zarar::Shared::NUnitLog
