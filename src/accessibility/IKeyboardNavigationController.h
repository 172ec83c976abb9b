/*
 * Lets a listener follow keyboard navigation without knowing the class behind it. Each kind of
 * news has a pair of methods, one to add a handler and one to take the same handler off again.
 * News flows one way: nothing here lets a subscriber select or click.
 */
#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels {
// Named only, as the handlers take these types by reference or through Ptr; code that calls into
// them includes their own headers.
class Viewable;
class Wiki;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Helpers::Ploma {
struct WikiDownloadEventArgs;
}

namespace Zemra::Zarar::Core {
class DependencyObject;
struct DependencyPropertyChangedEventArgs;
} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar::Interfaces {

/// What keyboard navigation selects, clicks and lists, for whoever speaks it.
class IKeyboardNavigationController {
public:
    using Viewables = std::vector<Ptr<ViewModels::Viewable>>;
    using NavigatablesHandler = Delegate<void(const Viewables&)>;
    using TextsHandler = Delegate<void(const std::vector<std::string>&)>;
    using ViewableHandler = Delegate<void(ViewModels::Viewable&)>;
    using TextHandler = Delegate<void(const std::string&)>;
    using FlagHandler = Delegate<void(bool)>;
    using WikiHandler = Delegate<void(ViewModels::Wiki&)>;
    using ArticleHandler = Delegate<void(const Helpers::Ploma::WikiDownloadEventArgs&)>;
    using PropertyHandler = Delegate<void(Core::DependencyObject&, const Core::DependencyPropertyChangedEventArgs&)>;
    using SignalHandler = Delegate<void()>;

    virtual ~IKeyboardNavigationController() = default;

    /// A new subscriber hears a first list at once, unless the tablet is raised.
    virtual void SubscribeToNavigatablesChanged(const NavigatablesHandler& handler) = 0;
    virtual void UnsubscribeToNavigatablesChanged(const NavigatablesHandler& handler) = 0;
    // For this pair and those below, the controller only stores the handler on subscribing, so the
    // next change is the first thing heard, not the present state.
    virtual void SubscribeToOtherButtonsChanged(const TextsHandler& handler) = 0;
    virtual void UnsubscribeToOtherButtonsChanged(const TextsHandler& handler) = 0;
    virtual void SubscribeToSelected(const ViewableHandler& handler) = 0;
    virtual void UnsubscribeToSelected(const ViewableHandler& handler) = 0;
    virtual void SubscribeToClicked(const ViewableHandler& handler) = 0;
    virtual void UnsubscribeToClicked(const ViewableHandler& handler) = 0;
    virtual void SubscribeToOtherButtonSelected(const TextHandler& handler) = 0;
    virtual void UnsubscribeToOtherButtonSelected(const TextHandler& handler) = 0;
    // The flag is read back from the hand after the key was handled, true for an enlarged tablet.
    // It is sent even if the hand refused, so two calls in a row may carry the same value.
    virtual void SubscribeToToggleKivtab(const FlagHandler& handler) = 0;
    virtual void UnsubscribeToToggleKivtab(const FlagHandler& handler) = 0;
    virtual void SubscribeToSelectedWikiChanged(const WikiHandler& handler) = 0;
    virtual void UnsubscribeToSelectedWikiChanged(const WikiHandler& handler) = 0;
    virtual void SubscribeToMarkdownBindingOnWikiDownloaded(const ArticleHandler& handler) = 0;
    virtual void UnsubscribeToMarkdownBindingOnWikiDownloaded(const ArticleHandler& handler) = 0;
    virtual void SubscribeToIsViewingImageChangedHandler(const PropertyHandler& handler) = 0;
    virtual void UnsubscribeToIsViewingImageChangedHandler(const PropertyHandler& handler) = 0;
    // When an arrow key ends the links, the controller has already let go of their document before
    // it raises this.
    virtual void SubscribeToEndOfHyperlinksIteration(const SignalHandler& handler) = 0;
    virtual void UnsubscribeToEndOfHyperlinksIteration(const SignalHandler& handler) = 0;
    virtual void SubscribeToTheoryRead(const TextHandler& handler) = 0;
    virtual void UnsubscribeToTheoryRead(const TextHandler& handler) = 0;
    virtual void SubscribeToTheoryPageVisibilityChanged(const FlagHandler& handler) = 0;
    virtual void UnsubscribeToTheoryPageVisibilityChanged(const FlagHandler& handler) = 0;
};

} // namespace Zemra::Zarar::Interfaces
