#pragma once

#include "model/Enums.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model {
class MessageDialogModel;
}

namespace Zemra::Zarar::ViewModels::Triggers {
class DialogTrigger;
}

namespace Zemra::Zarar::Interfaces {

/// The engine's one modal message box. Showing it again replaces whatever it shows.
class IMessageDialog : public virtual IDependencyObject {
public:
    using ButtonHandler = Delegate<void(Model::Enums::MessageDialogButtons)>;

    virtual std::string GetText() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual bool IsVisible() const = 0;

    /// A click runs the model's triggers for that button.
    virtual void Show(Model::MessageDialogModel& model) = 0;
    /// A click hides the dialog before `onClicked` hears of it.
    virtual void Show(const std::string& title, const std::string& text, Model::Enums::MessageDialogButtons buttons,
                      const ButtonHandler& onClicked) = 0;
    virtual void Destroy() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

class Command;

/// One button of the message dialog, for its widgets to bind to.
class MessageDialogButton : public ViewModels::Base, public virtual Interfaces::IContextElement {
    OBJECT(MessageDialogButton, ViewModels::Base)

public:
    using ButtonHandler = Interfaces::IMessageDialog::ButtonHandler;

    static const Property<std::string> TextProperty;

    void Init(Model::Enums::MessageDialogButtons button, IEngine& engine, ButtonHandler onClicked);

    std::string GetText() const { return Get(TextProperty); }
    void SetText(const std::string& value);
    std::string GetUppercaseText() const;
    /// True for Yes and Ok.
    bool IsPositive() const;

    void Click() const { ButtonHandler{_onClicked}(_button); }
    void Destroy() override;

private:
    Model::Enums::MessageDialogButtons _button{};
    ButtonHandler _onClicked;
    Ref<Command> _clickCommand;
};

class MessageDialog : public DependencyObject, public Interfaces::IMessageDialog {
    OBJECT(MessageDialog, DependencyObject)

public:
    using DialogTrigger = ViewModels::Triggers::DialogTrigger;

    static const Property<std::string> TextProperty;
    static const Property<std::string> TitleProperty;
    static const Property<bool> IsVisibleProperty;
    static const Property<Ref<Tirnel::Collection<MessageDialogButton>>> ButtonsProperty;
    /// Those of the last click.
    static const Property<Ref<Tirnel::Collection<DialogTrigger>>> TriggersProperty;

    void Init(IEngine& engine);

    std::string GetText() const override { return Get(TextProperty); }
    std::string GetTitle() const override { return Get(TitleProperty); }
    bool IsVisible() const override { return Get(IsVisibleProperty); }
    Ptr<Tirnel::Collection<MessageDialogButton>> GetButtons() const;
    Ptr<Tirnel::Collection<DialogTrigger>> GetTriggers() const;

    void Show(Model::MessageDialogModel& model) override;
    void Show(const std::string& title, const std::string& text, Model::Enums::MessageDialogButtons buttons,
              const ButtonHandler& onClicked) override;
    void Destroy() override;

    void ReleaseReferences() override;

private:
    std::string Localize(const std::string& text) const;
    void ClearButtons();
    void RetireTriggers();
    void OnButtonClicked(Model::Enums::MessageDialogButtons button);
    void RunTriggers(Model::MessageDialogModel& model, Model::Enums::MessageDialogButtons button);

    Weak<IEngine> _engine;
    ButtonHandler _onClicked;
    /// Triggers of earlier clicks whose actions have not ended yet.
    std::vector<Ref<DialogTrigger>> _busyTriggers;
};

} // namespace Zemra::Zarar::Core
