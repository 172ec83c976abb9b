#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// The full-screen error with its Retry button, for a start or a download that cannot go on. There is at
/// most one, and it outlives scene changes.
class FatalError : public Kelvo::Component {
    OBJECT(FatalError, Kelvo::Component)

public:
    /// What the screen asks of the simulation's bootstrap, while there is one.
    class ISimulationHost {
    public:
        virtual ~ISimulationHost() = default;

        virtual bool IsReturningToLauncher() const = 0;
        virtual bool IsRunningAutomatedTest() const = 0;
        /// Retry was pressed on a screen that no raise gave an action: a start that failed begins again.
        virtual void OnRetryWithoutAction() = 0;
    };

    /// Held weakly.
    static void SetSimulationHost(Ptr<ISimulationHost> host);

    /// While a screen is shown it keeps its texts, and Retry runs the action of every raise. During an
    /// automated test this throws instead.
    static void Raise(const std::string& title, const std::string& desc, const Callback& retryAction = {});

    static bool HasDefault() { return static_cast<bool>(GetDefault()); }
    static Ptr<FatalError> GetDefault();
    static void SetDefault(Ptr<FatalError> screen);
    static Event<>& RetryAction();

    void OnErrorButtonClicked();

    std::string ErrorTitle;
    std::string ErrorDesc;

protected:
    void OnOverlay() override;

private:
    bool _isVrMode = false;
};

} // namespace Zemra::Zarar::Components
