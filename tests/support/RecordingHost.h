#pragma once

#include "foundation/host/External.h"
#include "kit/text/Text.h"

namespace Testing {

/// A host that notes each call it gets as "Name(first, second)".
class RecordingHost : public Object, public Zemra::Zarar::Helpers::External::IExternalCaller {
    PLAIN_OBJECT(RecordingHost, Object)

public:
    /// Puts a new one behind the real caller, so that it stays when start-up installs that caller again.
    static Ref<RecordingHost> Install() {
        namespace External = Zemra::Zarar::Helpers::External;
        Ref<RecordingHost> host = Make<RecordingHost>();
        External::ExternalCaller::SetBridge(host);
        External::SetCaller(Make<External::ExternalCaller>());
        External::SetJson(Make<External::JsonHelper>());
        return host;
    }

    void ExternalCall(std::string_view functionName, const std::vector<Value>& parameters) override {
        const std::string arguments = Text::Join(", ", parameters, [](const Value& value) { return ToText(value); });
        Calls.push_back(Format("{0}({1})", functionName, arguments));
    }

    std::vector<std::string> Calls;
};

} // namespace Testing
