#pragma once

#include "net/queue/ILoadController.h"
#include "settings/Setup.h"

namespace Testing {

/// A component that lives as long as the test, to run routines on.
Kelvo::Component& RoutineHost();

/// The download queue of the process-wide type registry; both are made where there is none yet.
/// A local file takes two frames: `DownloadQueue().Add(WriteTempFile("a.xml", "<A/>"))`.
Zemra::Zarar::ILoadController& DownloadQueue();

/// Writes a file into the test's folder and gives its URL.
std::string WriteTempFile(std::string_view name, ByteView content);

/// Loads `Setup::Default()` from the text of a settings document, at once. Throws when it is refused.
Zemra::Zarar::Settings::Setup& LoadSetupDocument(std::string text);
/// The same for an offline run with the given attributes: `LoadSetup(R"(Language="de")")`.
Zemra::Zarar::Settings::Setup& LoadSetup(std::string_view attributes = {});

/// Runs frames, no faster than the network answers, and tells whether the condition came to hold.
bool AwaitNetwork(const std::function<bool()>& condition);

} // namespace Testing
