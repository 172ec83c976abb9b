/*
 * Logs a chosen few of the menu's events and lists the main view's fields for the type builder.
 * The dispatcher subscribes to its own events in OnStart, so one raised before that leaves no log
 * line.
 */
#include "launcher/menu/MenuEvents.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

void LogMenuEvent(std::string_view message) {
    Zemra::Zarar::Helpers::Logging::DebugHelper::Log(Zemra::Zarar::Helpers::Logging::LogCategory::Platform, message);
}

} // namespace

void MenuEventsDispatcher::Describe(TypeBuilder<MenuEventsDispatcher>& /*type*/) {}

// Login, simulation and return-to-course events get no handler here, so raising them logs nothing.
void MenuEventsDispatcher::OnStart() {
    OnCourseSelectionMenuAppears += {*this, [] { LogMenuEvent("CourseSelectionMenu appears"); }};
    OnCategorySelectionMenuAppears += {*this, [] { LogMenuEvent("CategorySelectionMenu appears"); }};
    // The argument joins the text: a category "Physics" logs "OnCategoryClicked: Physics".
    OnCategoryClicked += {*this, [](const std::string& name) { LogMenuEvent("OnCategoryClicked: " + name); }};
    OnReturnToCategorySelectionMenuClicked += {*this, [] { LogMenuEvent("OnReturnToCategorySelectionMenuClicked"); }};
    OnReturnToSimulationSelectionMenuClicked +=
        {*this, [] { LogMenuEvent("OnReturnToSimulationSelectionMenuClicked"); }};
}

void EventsManager::Describe(TypeBuilder<EventsManager>& /*type*/) {}

void MainView::Describe(TypeBuilder<MainView>& type) {
    // Each name is a separate string, so renaming a member leaves its registered name unchanged.
    type.Field("paginator", &MainView::paginator)
        .Field("inputField", &MainView::inputField)
        .Field("innerLabel", &MainView::innerLabel)
        .Field("ViewState", &MainView::ViewState);
}

} // namespace Quintor::Portix::Menu::Scripts
