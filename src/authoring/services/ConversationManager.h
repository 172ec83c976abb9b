#pragma once

#include "authoring/protocol/IBuilder.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::ViewModels {
class Element;
class ConversationOption;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::GUI {
class GUIScreen;
}

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class Conversation;
}

namespace Zemra::Zarar::Builder::Components {
class ConversationButtonClickListener;
}

namespace Zemra::Zarar::Builder::Interfaces {

/// Shows a selected conversation the way the learner would see it.
class IConversationManager {
public:
    virtual ~IConversationManager() = default;

    virtual void ShowConversationFor(Ptr<IViewModel> viewModel) = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Managers {

/// Previews the selected conversation on the tablet that the player holds, raised in front of the camera,
/// and keeps the preview in step with the author's edits. The tablet's buttons that lead on preview the next
/// conversation instead of playing it. Selecting anything else lowers the tablet again.
class ConversationManager : public Object, public virtual Interfaces::IConversationManager {
    PLAIN_OBJECT(ConversationManager, Object)

public:
    void Init(Interfaces::IBuilder& builder);

    void ShowConversationFor(Ptr<IViewModel> viewModel) override;

    Ptr<ViewModels::GUI::Dialogue::Conversation> GetCurrentConversation() const { return _currentConversation; }
    const std::string& GetInitialKivtabPage() const { return _initialKivtabPage; }

    void ReleaseReferences() override;

private:
    Interfaces::IBuilder& GetBuilder() const { return *_builder; }
    Ptr<ViewModels::Element> GetKivtab() const;

    void StopCurrentConversation();
    void ShowConversation(ViewModels::GUI::Dialogue::Conversation& conversation);
    void Subscribe(ViewModels::GUI::Dialogue::Conversation& conversation);
    void Unsubscribe();
    void RewireKivtabButtons(ViewModels::Element& kivtab);
    void SelectConversationById(std::string conversationId);
    void ShowHomeScreenPage(ViewModels::Element& kivtab);
    void RefreshCurrentConversation();
    Routine RefreshVisibilityAndPosition(Ref<ViewModels::Element> kivtab);

    void ConversationSentenceChangedHandler();
    void ConversationOptionsOnChangedHandler();
    void IsCorrectAnswerChangedHandler(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void GuiScreenOnScreenPageShown(std::string pageId);

    Weak<Interfaces::IBuilder> _builder;
    Weak<ViewModels::GUI::Dialogue::Conversation> _currentConversation;
    /// What showing the current conversation subscribed to.
    Weak<ViewModels::GUI::Dialogue::Conversation> _subscribedConversation;
    std::vector<Weak<ViewModels::ConversationOption>> _subscribedOptions;
    std::vector<Weak<Components::ConversationButtonClickListener>> _buttonListeners;
    Weak<ViewModels::GUI::GUIScreen> _kivtabScreen;
    Weak<ViewModels::Element> _kivtab;
    std::string _initialKivtabPage;
};

} // namespace Zemra::Zarar::Builder::Managers
