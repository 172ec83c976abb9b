#pragma once

#include "settings/server/APIControl.h"

namespace Zemra::Zarar::Settings::APIs {

/// Sends a learner's question, with the lab, the device and how far they have come.
class HelpRequestAPI : public APIControl, public Interfaces::Server::IHelpRequestAPI {
    PLAIN_OBJECT(HelpRequestAPI, APIControl)

public:
    Ref<ILoadRequest> SendHelpRequest(const std::string& email, const std::string& question) override;
};

} // namespace Zemra::Zarar::Settings::APIs
