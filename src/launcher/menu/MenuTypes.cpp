/*
 * Names the menu's component classes to the type registry, in five calls to RegisterType. The
 * classes appear only as template arguments, so a new one needs its header included here and its
 * name added to one of the lists.
 */
#include "launcher/menu/MenuTypes.h"

#include "launcher/host/AudioStopAndPlay.h"
#include "launcher/host/MenuVoiceOvers.h"
#include "launcher/host/UpdateViewController.h"
#include "launcher/menu/AsyncImageLoader.h"
#include "launcher/menu/CataloguePages.h"
#include "launcher/menu/DescWindowView.h"
#include "launcher/menu/DialogWindows.h"
#include "launcher/menu/DisplayCommitHash.h"
#include "launcher/menu/MainMenu.h"
#include "launcher/menu/MainMenuIpad.h"
#include "launcher/menu/MenuComponents.h"
#include "launcher/menu/MenuController.h"
#include "launcher/menu/MenuEvents.h"
#include "launcher/menu/ScreenFit.h"
#include "launcher/menu/ScrollCues.h"
#include "launcher/menu/Snackbar.h"

namespace Quintor::Portix::Menu::Scripts {

void RegisterMenuTypes() {
    RegisterType<MenuEventsDispatcher, EventsManager, MainView, PageCreator, ContentPage, ContentItem,
                 CategoryContentItem, SimulationContentItem, SwipePageView, CategoryViewController,
                 SimulationsViewController, AsyncImageLoader, ImageFetcher>();
    RegisterType<CheckNewAssetsResult, DescPopUpController, DescWindowView, Snackbar, WarningWindowController,
                 SmallWindowController, LogoutPromptWindowController, RegionSelectionWindowController,
                 ChooseLanguageController, NotSupportedLanguageController, SignInWindow, MenuController>();
    // ScreenFit, ScreenRoom and WindowFrame belong together: ScreenRoom looks up the other two by
    // type among the objects below it.
    RegisterType<KeyboardController, KeyboardTextController, KeyboardCanvasOnHover, InsertionPointController,
                 AnimButtonOnHover, MenuAudioLibrary, ButtonSoundsTrigger, TextColorController, LoadingAnimController,
                 TransitionAnimationHelper, Components::MaterialColorChanger, Components::MaterialHighlightChanger,
                 PosFixer, TempButton, UniversalPlayerSwitcher, ScreenFit, ScreenRoom, WindowFrame, ScrollCues>();
    // The leading :: is needed: inside this namespace a plain Portix would be found as
    // Quintor::Portix, not as the global one.
    RegisterType<UpdateViewController, UpdateCanvasVrTransitionHandler,
                 ::Portix::Menu::Scripts::Translations::VoiceOverManager,
                 ::Portix::Components::Stepvisor::AudioStopAndPlay, ::Zemra::Zarar::Components::DisplayCommitHash>();
    // PanelTweener is nested in MainMenuIpad but is a type of its own, so it is listed separately.
    RegisterType<::Zemra::Zarar::Components::MainMenu, ::Zemra::Zarar::Components::MainMenuIpad,
                 ::Zemra::Zarar::Components::MainMenuIpad::PanelTweener>();
}

} // namespace Quintor::Portix::Menu::Scripts
