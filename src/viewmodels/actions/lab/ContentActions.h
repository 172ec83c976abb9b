/*
 * Declares two actions that change what containers hold when they are invoked. One reads a source
 * and writes a destination, limited by an optional total; the other applies a single operation,
 * chosen by its mode, to its target element. Their settings are properties, read anew in each run,
 * apart from the parsed formula, which is kept between runs.
 */
#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/lab/ElementActions.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// Copies the contents of one container into another; the source keeps them.
class CopyContentAction : public Action {
    OBJECT(CopyContentAction, Action)

public:
    // Either getter may give null, which DoInvoke turns into an exception that quotes the authored
    // text.
    static const Property<Weak<Element>> FromProperty;
    static const Property<Weak<Element>> ToProperty;
    /// The total, shared in proportion to the contents; 0 copies everything.
    static const Property<float> AmountProperty;
    // Replace clears the destination before the copy.
    static const Property<Model::Enums::ContentCopyMode> ModeProperty;

    // GetAmountToCopy fills {0} with the content's id and {1} with the source's id.
    static constexpr std::string_view WarningMessage =
        "The specified Amount is more than the amount of Content '{0}' in Container '{1}'.";

    Ptr<Element> GetFrom() const { return Get(FromProperty); }
    void SetFrom(Ptr<Element> value) { Set(FromProperty, value); }
    Ptr<Element> GetTo() const { return Get(ToProperty); }
    void SetTo(Ptr<Element> value) { Set(ToProperty, value); }
    float GetAmount() const { return Get(AmountProperty); }
    void SetAmount(float value) { Set(AmountProperty, value); }
    Model::Enums::ContentCopyMode GetMode() const { return Get(ModeProperty); }
    void SetMode(Model::Enums::ContentCopyMode value) { Set(ModeProperty, value); }

protected:
    void OnLoad() override;
    void DoInvoke() override;

private:
    // Returns a reference because it throws for an element that is not a container.
    Container& RequireContainer(Element& element, std::string_view failure) const;
    double GetAmountToCopy(const Content& content, const Container& source) const;
};

/// Clears a container, or adds, removes or sets an amount of content.
class ModifyContentAction : public ElementAction {
    OBJECT(ModifyContentAction, ElementAction)

public:
    static const Property<Model::Enums::ContentModifyMode> ModeProperty;
    /// A formula.
    static const Property<std::string> AmountProperty;
    // Left empty, it makes Remove take from the contents evenly rather than from one type.
    static const Property<std::string> TypeProperty;

    Model::Enums::ContentModifyMode GetMode() const { return Get(ModeProperty); }
    void SetMode(Model::Enums::ContentModifyMode value) { Set(ModeProperty, value); }
    std::string GetAmount() const { return Get(AmountProperty); }
    void SetAmount(const std::string& value) { Set(AmountProperty, value); }
    std::string GetType() const { return Get(TypeProperty); }
    void SetType(const std::string& value) { Set(TypeProperty, value); }

protected:
    void DoInvoke() override;

private:
    // Not const, since the first call that needs the formula creates the expression.
    double EvaluateAmount();
    void RemoveContent(Container& container, double amount) const;
    void SetContent(Container& container, double amount) const;

    // Null until a run first needs a formula's result.
    Ref<Helpers::BindingExpression> _amountExpression;
};

} // namespace Zemra::Zarar::ViewModels::Actions
