#pragma once

#include "launcher/menu/KelvoBehaviourSingleton.h"
#include "platform/scene/Component.h"

namespace Quintor::Portix::Menu::Scripts {

/// The menu's scene-wide events, so that controls and state machines in the scene can raise and hear them.
class MenuEventsDispatcher : public Kelvo::Component, public KelvoBehaviourSingleton<MenuEventsDispatcher> {
    OBJECT(MenuEventsDispatcher, Kelvo::Component)

public:
    using MenuEvent = Event<>;
    using MenuLoginResultEvent = Event<bool>;
    using CategoryMenuEvent = Event<const std::string&>;
    using SimulationMenuEvent = Event<const std::string&>;

    MenuEvent OnCategorySelectionMenuAppears;
    MenuEvent OnCourseSelectionMenuAppears;
    MenuEvent OnReturnToCategorySelectionMenuClicked;
    MenuEvent OnReturnToSimulationSelectionMenuClicked;
    MenuEvent OnReturnToCourseSelectionMenuClicked;
    MenuEvent OnLoginClicked;
    MenuLoginResultEvent OnLoginResult;
    CategoryMenuEvent OnCategoryClicked;
    SimulationMenuEvent OnSimulationClicked;
    SimulationMenuEvent OnSimulationDownloadStarted;
    SimulationMenuEvent OnSimulationStarted;
    MenuEvent OnSimulationExited;

protected:
    void OnStart() override;
};

/// Events that scene controls raise without passing an argument.
class EventsManager : public Kelvo::Component {
    OBJECT(EventsManager, Kelvo::Component)

public:
    struct MenuEvent {
        Event<> Raised;
        void TriggerEvent() { Raised(); }
    };
    struct SimulationMenuEvent {
        Event<const std::string&> Raised;
        std::string Arg;
        void TriggerEvent() { Raised(Arg); }
    };

    MenuEvent OnUserClickedBiology;
    MenuEvent OnUserClickedPhysics;
    MenuEvent OnUserClickedChemistry;
    SimulationMenuEvent OnUserClickedSimulation;
};

ENUM(MainViewState, Categories, Simulations);

/// A holder of the main view's scene references; the screens do its work.
class MainView : public Kelvo::Component {
    OBJECT(MainView, Kelvo::Component)

public:
    Weak<Kelvo::GameObject> paginator;
    Weak<Kelvo::GameObject> inputField;
    Weak<Kelvo::GameObject> innerLabel;
    MainViewState ViewState = MainViewState::Categories;

    void InitializeView() {}
    void CreateContentPages() {}
};

} // namespace Quintor::Portix::Menu::Scripts
