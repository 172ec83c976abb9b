#pragma once

#include <string_view>

namespace Zemra::Zarar::Shared {

/// Records the tests of an automated run and writes them to "../<test result name>.xml". The results live
/// on the scene object with the engine's name. The long forms initialize when that has not been done;
/// the short forms need `Initialize` first.
namespace NUnitLogHelper {

void Initialize(std::string_view testResultName, std::string_view engineName);
void AddNewTest(std::string_view testResultName, std::string_view engineName, std::string_view testName);
void CloseCurrentTest(std::string_view testResultName, std::string_view engineName, double time);
void LogError(std::string_view testResultName, std::string_view engineName, std::string_view condition,
              std::string_view stackTrace);
void Serialize(std::string_view testResultName, std::string_view engineName);

void AddNewTest(std::string_view testName, std::string_view engineName);
void LogError(std::string_view condition, std::string_view stackTrace, std::string_view engineName);
void Serialize(std::string_view engineName);

} // namespace NUnitLogHelper

/// The same, written to a file of the caller's choice.
namespace NUnitLogHelperExtended {

void Initialize(std::string_view logFileName, std::string_view testResultName, std::string_view engineName);
void AddNewTest(std::string_view logFileName, std::string_view testResultName, std::string_view engineName,
                std::string_view testName);
void CloseCurrentTest(std::string_view logFileName, std::string_view testResultName, std::string_view engineName,
                      double time);
void LogError(std::string_view logFileName, std::string_view testResultName, std::string_view engineName,
              std::string_view condition, std::string_view stackTrace);
void Serialize(std::string_view logFileName, std::string_view testResultName, std::string_view engineName);

void AddNewTest(std::string_view testName);
void LogError(std::string_view condition, std::string_view stackTrace);
void Serialize();

} // namespace NUnitLogHelperExtended

} // namespace Zemra::Zarar::Shared
