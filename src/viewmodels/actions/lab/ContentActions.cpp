/*
 * Carries out two actions on the contents of containers. The copy checks both ends, works out an
 * amount for every content of the source, and only then touches the destination. The modification
 * finds its target, turns its formula into a number and hands both to the operation that its mode
 * selects. Wrong targets and formulas that give no number end in an exception before any content
 * is changed.
 */
#include "viewmodels/actions/lab/ContentActions.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/Content.h"
#include "viewmodels/scene/containers/ContentCollection.h"

namespace Zemra::Zarar::ViewModels::Actions {

using Model::Enums::ContentModifyMode;

const Property<Weak<Element>> CopyContentAction::FromProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};
const Property<Weak<Element>> CopyContentAction::ToProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};
const Property<float> CopyContentAction::AmountProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Enums::ContentCopyMode> CopyContentAction::ModeProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void CopyContentAction::Describe(TypeBuilder<CopyContentAction>& type) {
    type.Property("From", FromProperty)
        .Property("To", ToProperty)
        .Property("Amount", AmountProperty)
        .Property("Mode", ModeProperty);
}

void CopyContentAction::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, FromProperty);
    BindUnlessAuthored(*this, ToProperty);
}

void CopyContentAction::DoInvoke() {
    Super::DoInvoke();
    // Both ends are checked before anything is written, so a wrong binding leaves the destination
    // as it was.
    if (!GetFrom()) {
        throw ElementException(this, "CopyContent action could not copy the content. The From Id '{0}' was not found.",
                               GetAuthoredText(*this, FromProperty));
    }
    const Container& source = RequireContainer(
        *GetFrom(),
        "CopyContent action could not copy the content. From must be a Container. From is a '{0}' with Id '{1}'.");
    if (!GetTo()) {
        throw ElementException(this, "CopyContent action could not copy the content. The To binding '{0}' is wrong.",
                               GetAuthoredText(*this, ToProperty));
    }
    Collections::ContentCollection& destination =
        *RequireContainer(*GetTo(), "CopyContent action could not copy the content. To "
                                    "must be a Container. To is a '{0}' with Id '{1}'.")
             .GetContents();

    // Read first, because the source may be the destination.
    std::vector<std::pair<std::string, double>> amounts;
    for (const Ptr<Content> content : *source.GetContents()) {
        amounts.emplace_back(content->GetTypeId(), GetAmountToCopy(*content, source));
    }
    // Replace empties the destination first; in another mode the amounts are added to what it
    // already holds. Clearing has to come after the reading above, or a container copied onto
    // itself would have nothing left to copy.
    if (GetMode() == Model::Enums::ContentCopyMode::Replace) {
        destination.ClearContent();
    }
    for (const auto& [typeId, amount] : amounts) {
        destination.AddContent(typeId, amount);
    }
}

// Failure is a format text: {0} receives the runtime type's name and {1} the element's id. A
// caller's message must keep that order.
Container& CopyContentAction::RequireContainer(Element& element, std::string_view failure) const {
    const Ptr<Container> container = Cast<Container>(element);
    if (!container) {
        throw ElementException(this, failure, element.RuntimeType().GetName(), element.GetId());
    }
    return *container;
}

// Gives a content its proportional part of Amount, but never more than the source holds of it.
// With 30 of one type, 10 of another and an Amount of 20, the parts are 30 / 40 * 20 = 15 and 5.
double CopyContentAction::GetAmountToCopy(const Content& content, const Container& source) const {
    const double total = source.GetContents()->GetAmount();
    // An Amount of zero or less copies the content whole. The test of the total also keeps the
    // division below from dividing by zero.
    if (GetAmount() <= 0 || total <= 0) {
        return content.GetAmount();
    }
    const double share = content.GetAmount() / total * GetAmount();
    if (share <= content.GetAmount()) {
        return share;
    }
    // Reached when Amount exceeds the total: with 30 and 10 held and an Amount of 60, the first
    // part would be 45, so 30 is returned. The warning comes once for each content whose part is
    // too large.
    DebugHelper::LogWarning(LogCategory::ContentOrArt, Format(WarningMessage, content.GetId(), source.GetId()));
    return content.GetAmount();
}

const Property<Model::Enums::ContentModifyMode> ModifyContentAction::ModeProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ModifyContentAction::AmountProperty{
    {.Default = "", .Flags = Flag::NoBindings | Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ModifyContentAction::TypeProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ModifyContentAction::Describe(TypeBuilder<ModifyContentAction>& type) {
    type.Property("Mode", ModeProperty).Property("Amount", AmountProperty).Property("Type", TypeProperty);
}

void ModifyContentAction::DoInvoke() {
    Super::DoInvoke();
    const Ptr<Element> target = GetTargetElement();
    // Without a target the action does nothing and reports nothing, whereas a target of the wrong
    // type throws.
    if (!target) {
        return;
    }
    const Ptr<Container> container = Cast<Container>(target);
    if (!container) {
        throw ElementException(
            this,
            "ModifyContent action could not modify the content. TargetElement must be a Container or "
            "Content type. The TargetElement is a '{0}' with ID '{1}'. Target binding is '{2}'",
            target->RuntimeType().GetName(), target->GetId(), GetAuthoredText(*this, TargetElementProperty));
    }
    // Evaluated before the switch, so that a bad formula throws while the container is still
    // unchanged.
    const double amount = EvaluateAmount();
    switch (GetMode()) {
    case ContentModifyMode::Clear:
        container->GetContents()->ClearContent();
        break;
    case ContentModifyMode::Remove:
        RemoveContent(*container, amount);
        break;
    case ContentModifyMode::Add:
        container->GetContents()->AddContent(GetType(), amount);
        break;
    case ContentModifyMode::Set:
        SetContent(*container, amount);
        break;
    case ContentModifyMode::ClearPastContent:
        container->GetContents()->ClearPastContentTypes();
        break;
    case ContentModifyMode::Undefined:
        break;
    }
}

// The two clearing modes take no amount, so their formula is not even parsed and cannot fail. In
// the other modes an empty formula counts as 0, which for Set means setting the type to 0.
double ModifyContentAction::EvaluateAmount() {
    if (GetAmount().empty() || GetMode() == ContentModifyMode::Clear ||
        GetMode() == ContentModifyMode::ClearPastContent) {
        return 0;
    }
    // Parsed at the first use and kept; later runs evaluate the same expression again, so the
    // result can follow the values it refers to.
    if (!_amountExpression) {
        _amountExpression = Make<Helpers::BindingExpression>(GetAmount(), this);
    }
    // A formula with errors becomes an empty value, so that it fails the number test below and
    // throws the same exception as one that yields something other than a number.
    const Value amount = _amountExpression->HasErrors() ? Value() : _amountExpression->Evaluate();
    if (!amount.IsNumber()) {
        throw ElementException(this, "'{0}' is invalid Tormic expression.", GetAmount());
    }
    return amount.GetNumber();
}

void ModifyContentAction::RemoveContent(Container& container, double amount) const {
    Collections::ContentCollection& contents = *container.GetContents();
    // Debug mode decides only about the warnings. The removal is asked for with the full amount in
    // either case.
    const bool isDebugMode = GetEngineRoot()->GetSetup()->IsDebugMode();
    if (GetType().empty()) {
        if (isDebugMode && amount > contents.GetAmount()) {
            DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                    Format("You are removing {1} of content from {0}, current amount is {2}",
                                           container.GetId(), amount, contents.GetAmount()));
        }
        // With no type named, the removal is spread over the contents, and the container's minimum
        // amount is passed along with it.
        contents.RemoveContentEvenly(amount, container.GetMinAmount());
        return;
    }
    if (const Ptr<Content> held = contents.GetContent(GetType()); isDebugMode && held && amount > held->GetAmount()) {
        DebugHelper::LogWarning(LogCategory::General,
                                Format("You are removing {2} of content:{1} from {0}, current amount is {3}",
                                       container.GetId(), GetType(), amount, contents.GetAmount()));
    }
    contents.RemoveContent(GetType(), amount);
}

void ModifyContentAction::SetContent(Container& container, double amount) const {
    if (amount < 0) {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              Format("Trying to set amount of Container: {0} to less than zero ({1}), please check xml",
                                     container.GetId(), amount),
                              PlatformException("Less than zero amount in Container"));
    }
    container.GetContents()->SetContent(GetType(), amount);
}

} // namespace Zemra::Zarar::ViewModels::Actions
