/*
 * Records the cases of an automated run and writes them to an XML file, through two sets of
 * functions with a process-wide log each. The results hang on a component, either on a named
 * engine object or on one made here. Overloads that take all the names set the log up on first
 * use; the shorter ones rely on names kept earlier and throw when these are empty. AddNewTest
 * opens a case, LogError marks it as failed, CloseCurrentTest gives it its time, and Serialize
 * writes them all.
 */
#include "foundation/testresults/NUnitLogHelper.h"

#include "foundation/testresults/NUnitLog.h"
#include "kit/io/File.h"

namespace Zemra::Zarar::Shared {
namespace {

using namespace NUnitLog;

/// The state behind each of the two helpers.
struct ResultLog {
    void Initialize(std::string_view logFileName, std::string_view testResultName, std::string_view engineName) {
        LogFileName = logFileName;
        TestResultName = testResultName;
        EngineName = engineName;
        // With an engine name, the component is looked up at each call, and it may already carry
        // results. Without one, a holder from an earlier call stays in use.
        if (!engineName.empty()) {
            Holder = Require(Kelvo::GameObject::Find(engineName), "engineName").GetOrAddComponent<NUnitLogComponent>();
        } else if (!Holder) {
            Holder = Make<NUnitLogComponent>();
        }
        // Results that the holder already has are kept with their cases and their name, so
        // initializing again does not begin a new run. A different result name then changes only
        // the copy in this log.
        if (!Holder->TestResults) {
            Holder->TestResults = std::make_shared<TestResultsModel>();
            Holder->TestResults->Name = testResultName;
        }
    }

    void AddNewTest(std::string_view testName) const {
        // The list and CurrentTestCase share one object, so what is set through the current case
        // shows up in the results.
        Holder->CurrentTestCase = GetCases().emplace_back(std::make_shared<TestCaseModel>());
        Holder->CurrentTestCase->Name = testName;
    }

    void CloseCurrentTest(double time) const {
        // Sets the time of the last case in the list, and does nothing when there is none. The
        // case stays current, so an error that is logged afterwards still marks it.
        if (!GetCases().empty()) {
            GetCases().back()->Time = time;
        }
    }

    void LogError(std::string_view condition, std::string_view stackTrace) const {
        const auto current = Holder->CurrentTestCase;
        if (!current) {
            throw InvalidOperationException("There is no current test to log the error for.");
        }
        current->Success = false;
        current->Result = "Error";
        // A further error in the same test replaces these texts, so the results show the last one.
        current->Failure = {std::string(condition), std::string(stackTrace)};
        // Matches by name and not by identity: every listed case with this name gives way to the
        // current one. If two cases share the name, both entries then refer to the failed case and
        // the summary counts 2 errors.
        std::ranges::replace_if(GetCases(), [&](const auto& test) { return test->Name == current->Name; }, current);
    }

    void Serialize(std::string_view path) const {
        // The totals are worked out anew for each write, so the results can be written after any
        // test and again at the end.
        Holder->TestResults->Summarize();
        File::WriteAtomically(path, Holder->TestResults->ToXml());
    }

    // The cases live behind the holder, which is why the const methods of this log can add and
    // change them.
    std::vector<std::shared_ptr<TestCaseModel>>& GetCases() const { return Holder->TestResults->TestSuite.Results; }

    std::string LogFileName;
    std::string TestResultName;
    std::string EngineName;
    Ref<NUnitLogComponent> Holder;
};

// Two types with nothing of their own, because Global is asked for its object by type: with one
// type, both sets of functions would share a log.
struct PlainLog : ResultLog {};
struct ExtendedLog : ResultLog {};

// Returns the setting it was given, so that the check can stand inside an expression. The
// reference is good for as long as that setting exists.
const std::string& RequireSet(const std::string& setting, const char* message, const char* field) {
    if (setting.empty()) {
        throw ArgumentException("{0}\nParameter name: NUnitLogHelper.{1}", message, field);
    }
    return setting;
}

constexpr const char* NoTestResultName = "No test result name is set. Please run Initialize first.";

template <class Log>
const ResultLog& Initialized(std::string_view logFileName, std::string_view testResultName,
                             std::string_view engineName) {
    auto& log = Global<Log>();
    // The names matter only while the log has no holder. After that the log is returned as it is,
    // and different names in a later call have no effect; changing them takes a call of
    // Initialize.
    if (!log.Holder) {
        log.Initialize(logFileName, testResultName, engineName);
    }
    return log;
}

// Returns a copy, because the callers pass it on as a view, and Initialize may assign that view to
// the very member it came from.
std::string GetKeptTestResultName() {
    return RequireSet(Global<PlainLog>().TestResultName, NoTestResultName, "_testResultName");
}

// Each of the three names must be non-empty. A log that was set up without an engine name
// therefore works through the overloads that take the names, but not through those that come here.
const ResultLog& GetKeptExtendedLog() {
    const auto& log = Global<ExtendedLog>();
    RequireSet(log.LogFileName, "No log file name is set. Please run Initialize first.", "_logFileName");
    RequireSet(log.TestResultName, NoTestResultName, "_testResultName");
    RequireSet(log.EngineName, "No engine name is set. Please run Initialize first.", "_engineName");
    return log;
}

} // namespace

namespace NUnitLogHelper {

void Initialize(std::string_view testResultName, std::string_view engineName) {
    Global<PlainLog>().Initialize("", testResultName, engineName);
}

void AddNewTest(std::string_view testResultName, std::string_view engineName, std::string_view testName) {
    Initialized<PlainLog>("", testResultName, engineName).AddNewTest(testName);
}

void CloseCurrentTest(std::string_view testResultName, std::string_view engineName, double time) {
    Initialized<PlainLog>("", testResultName, engineName).CloseCurrentTest(time);
}

void LogError(std::string_view testResultName, std::string_view engineName, std::string_view condition,
              std::string_view stackTrace) {
    Initialized<PlainLog>("", testResultName, engineName).LogError(condition, stackTrace);
}

void Serialize(std::string_view testResultName, std::string_view engineName) {
    // The path follows the name passed to this call and not the one kept in the log: "Smoke" gives
    // "../Smoke.xml" even if the log was set up under another name.
    Initialized<PlainLog>("", testResultName, engineName).Serialize(Format("../{0}.xml", testResultName));
}

void AddNewTest(std::string_view testName, std::string_view engineName) {
    // The engine name is used only if the log has no holder; otherwise the component found earlier
    // stays in use.
    AddNewTest(GetKeptTestResultName(), engineName, testName);
}

void LogError(std::string_view condition, std::string_view stackTrace, std::string_view engineName) {
    LogError(GetKeptTestResultName(), engineName, condition, stackTrace);
}

void Serialize(std::string_view engineName) {
    Serialize(GetKeptTestResultName(), engineName);
}

} // namespace NUnitLogHelper

namespace NUnitLogHelperExtended {

void Initialize(std::string_view logFileName, std::string_view testResultName, std::string_view engineName) {
    Global<ExtendedLog>().Initialize(logFileName, testResultName, engineName);
}

void AddNewTest(std::string_view logFileName, std::string_view testResultName, std::string_view engineName,
                std::string_view testName) {
    Initialized<ExtendedLog>(logFileName, testResultName, engineName).AddNewTest(testName);
}

void CloseCurrentTest(std::string_view logFileName, std::string_view testResultName, std::string_view engineName,
                      double time) {
    Initialized<ExtendedLog>(logFileName, testResultName, engineName).CloseCurrentTest(time);
}

void LogError(std::string_view logFileName, std::string_view testResultName, std::string_view engineName,
              std::string_view condition, std::string_view stackTrace) {
    Initialized<ExtendedLog>(logFileName, testResultName, engineName).LogError(condition, stackTrace);
}

void Serialize(std::string_view logFileName, std::string_view testResultName, std::string_view engineName) {
    const ResultLog& log = Initialized<ExtendedLog>(logFileName, testResultName, engineName);
    // Writes to the file name that the log keeps, so a different name in a later call does not
    // move the output.
    log.Serialize(log.LogFileName);
}

void AddNewTest(std::string_view testName) {
    // Unlike the overload with names, this does not set up the log, so an earlier call must have
    // left the names and the holder.
    GetKeptExtendedLog().AddNewTest(testName);
}

void LogError(std::string_view condition, std::string_view stackTrace) {
    GetKeptExtendedLog().LogError(condition, stackTrace);
}

void Serialize() {
    const ResultLog& log = GetKeptExtendedLog();
    log.Serialize(log.LogFileName);
}

} // namespace NUnitLogHelperExtended

} // namespace Zemra::Zarar::Shared
