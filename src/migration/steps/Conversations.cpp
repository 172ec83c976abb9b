/*
 * Reworks conversations in two separate steps. The first moves conversations nested in
 * "StartConversation" actions to the top-level list and replaces the old reference attribute,
 * renaming top-level conversations whose id is shared. The second turns data conditions on the
 * shown conversations into "ConversationShown" conditions, resolving ids through an index built
 * from the conversations in the document, where an id with a generated suffix can also be found
 * under its stem. Each step builds one helper object per document, and the indexes inside it serve
 * all the elements visited.
 */
#include "migration/steps/Conversations.h"

#include "kit/text/Format.h"
#include "kit/text/Regex.h"
#include "migration/helpers/OffsetHelper.h"

#include <deque>

namespace Zemra::Zarar::Converter::Migrations {
namespace {

/// One run of version 78, with indexes that it keeps true while it renames and moves conversations.
class ConversationMover {
public:
    ConversationMover(XmlDocument& document, const std::string& name)
        : _root(document.GetRoot()),
          _name(name),
          _offsetHelper(document),
          _idCounts(Queries::CountIds(document)),
          _conversations(_root.FindElement("Conversations")) {
        if (_conversations) {
            for (const XmlElementPtr& conversation : _conversations->GetElements("Conversation")) {
                // Several conversations may share an id, so each id keeps a queue in document
                // order.
                _topLevel[conversation->GetAttribute("Id")].push_back(conversation);
            }
        }
    }

    // Gives the action its new reference and then lifts a nested conversation out of it. The old
    // attribute "ConversationId" goes in every case; when neither it nor a nested conversation
    // supplies an id, no new reference is written.
    void Rework(XmlElement& action) {
        XmlElement* nested = action.FindElement("Conversation");
        const std::string reference = action.RemoveAttribute("ConversationId").value_or("");
        const std::string id = GetOrGenerateConversationId(reference, nested);

        // A space marks the text as a sentence rather than an id: "Hello there" goes to
        // "ConversationSentence", "Intro" to "Conversation".
        const bool isSentence = Text::Contains(id, ' ');
        if (isSentence) {
            Operations::AddAttributeIfMissing(action, "ConversationSentence", id);
        } else if (!id.empty()) {
            // A later reference to a renamed conversation follows it: the old id now names some other element.
            const bool followsRename = !nested && _renamedIds.contains(id);
            Operations::AddAttribute(action, "Conversation", followsRename ? _renamedIds.at(id) : MakeUnique(id));
        }
        if (nested) {
            MoveToTopLevel(nested->Share());
            // Only the conversation leaves; other content of the action is kept rather than lost.
            if (!action.HasElements()) {
                // What remains here is not an element, such as the white space around the
                // conversation that left.
                action.RemoveNodes();
            }
        }
    }

private:
    /// A nested conversation names itself, whatever the action refers to.
    static std::string GetOrGenerateConversationId(const std::string& reference, XmlElement* nested) {
        return nested ? GetOrGenerateConversationIdByConversation(*nested) : reference;
    }

    static std::string GetOrGenerateConversationIdByConversation(XmlElement& nested) {
        if (!nested.HasAttribute("Id")) {
            const std::string& actionId = nested.GetParent()->GetAttribute("Id");
            // The new id starts with that of the action: "Greet" gives the prefix "Greet_", an
            // action without an id "StartConversation_". It is stored on the conversation, so the
            // id survives the move.
            nested.AddAttribute("Id", Operations::NewId((actionId.empty() ? "StartConversation" : actionId) + "_"));
        }
        return nested.GetAttribute("Id");
    }

    /// Fewer than two attributes "Id" of the document hold the id.
    bool IsIdUnique(const std::string& id) { return _idCounts[id] < 2; }

    /// When the id is shared, it is the top-level conversation that gets a new one.
    std::string MakeUnique(const std::string& id) {
        // Suppose a task and a top-level conversation are both called "Intro", a count of 2. The
        // first action that refers to "Intro" renames the conversation, the count drops to 1, and
        // the action gets the new id. A second such action is served from the renamed ids, because
        // by count alone "Intro" would now look unique and lead to the task.
        if (IsIdUnique(id)) {
            return id;
        }
        // Indexing creates an empty queue for an unknown id, so the test below covers both an id
        // that no top-level conversation has and one whose conversations are all renamed.
        std::deque<XmlElementPtr>& candidates = _topLevel[id];
        if (candidates.empty()) {
            MigrationScript::Log(_name, Format("Can't uniqueize Id \"{0}\" (can't find correspond conversation)", id));
            return id;
        }
        const std::string newId = Operations::NewId(id + "_");
        candidates.front()->SetAttribute("Id", newId);
        // The renamed conversation leaves the queue, or the next clash on the old id would rename
        // it again and break the references already given out.
        candidates.pop_front();
        --_idCounts[id];
        // Keeps the first new name if the same id is renamed again.
        _renamedIds.emplace(id, newId);
        return newId;
    }

    XmlElement& GetOrCreateConversations() {
        if (!_conversations) {
            // The pointer is kept, so later conversations go to the same list instead of a new one
            // each.
            _conversations = &_root.AppendElement("Conversations");
        }
        return *_conversations;
    }

    void MoveToTopLevel(const XmlElementPtr& conversation) {
        GetOrCreateConversations().Append(conversation);
        _offsetHelper.Offset(*conversation);
        // From now on this conversation can be the one renamed when a later action refers to its
        // id and the id is shared.
        _topLevel[conversation->GetAttribute("Id")].push_back(conversation);
    }

    // Members are initialised in this order, and the lookup of the conversation list needs the
    // root first. The name is a reference to the caller's string, which must outlive the mover.
    XmlElement& _root;
    const std::string& _name;
    OffsetHelper _offsetHelper;
    IdCounts _idCounts;
    XmlElement* _conversations;
    std::unordered_map<std::string, std::deque<XmlElementPtr>> _topLevel;
    std::unordered_map<std::string, std::string> _renamedIds;
};

/// The bindings to the shown conversations that need no converter.
const NameList Targets = {
    "{Binding ConversationManager.ShownConversations, ElementId=Engine}",
    "{Binding ElementId=Engine, ConversationManager.ShownConversations}",
    "{Binding EngineRoot.ConversationManager.ShownConversations, ElementId=Engine}",
    "{Binding ElementId=Engine, EngineRoot.ConversationManager.ShownConversations}",
    "{Binding EngineRoot.ConversationManager.ShownConversations}",
};

// Compares the whole text, so any other spacing or order of parts is not recognised here.
bool IsTargetWithoutConverter(std::string_view target) {
    return IsOneOf(target, Targets);
}

// The converter may stand before or after the path, hence two patterns; the plain search spares
// most targets both of them. A match also guarantees the opening "{Binding " and the closing
// brace, which HandleTargetWithConverter cuts off without checking.
bool IsTargetWithConverter(std::string_view target) {
    static const Regex TargetWithConverter1(
        R"(^\{Binding .*Converter=.*ConversationManager[.]ShownConversations.*\}$)");
    static const Regex TargetWithConverter2(
        R"(^\{Binding .*ConversationManager[.]ShownConversations.*Converter=.*\}$)");
    return Text::Contains(target, "ShownConversations") &&
           (TargetWithConverter1.IsMatch(target) || TargetWithConverter2.IsMatch(target));
}

enum class Membership { Contains, NotContains };

/// Whether a condition that compares the membership with a truth value holds when it is not shown.
bool ToInvert(Membership membership, bool value) {
    // "Contains" compared with true gives false, as does "NotContains" with false, since the two
    // negations cancel out. The mixed pairs give true.
    return (membership == Membership::Contains) != value;
}

std::optional<Membership> GetMembership(std::string_view comparison) {
    // Case is ignored, so "Contains" and "contains" are the same; anything else, the empty text
    // included, has no membership.
    const std::string name = Text::ToLower(comparison);
    if (!IsOneOf(name, {"contains", "notcontains"})) {
        return std::nullopt;
    }
    return name == "contains" ? Membership::Contains : Membership::NotContains;
}

template <class Predicate>
std::optional<std::string> FindAndRemove(std::vector<std::string>& parts, Predicate match) {
    const auto part = std::ranges::find_if(parts, match);
    if (part == parts.end()) {
        return std::nullopt;
    }
    // The text is moved out before the erase, which destroys the element. Without a match the
    // parts stay untouched.
    std::string found = std::move(*part);
    parts.erase(part);
    return found;
}

std::string GetAndRemoveParameter(std::vector<std::string>& parts, const std::string& parameterName) {
    // The equals sign belongs to the prefix; without it "Converter" would also match
    // "ConverterParameter=Intro". A missing parameter and an empty one both give an empty text.
    const std::string prefix = parameterName + "=";
    const auto found = FindAndRemove(parts, [&](const std::string& part) { return part.starts_with(prefix); });
    return found ? found->substr(prefix.size()) : "";
}

/// One run of version 79's first step.
class ShownConditionConverter {
public:
    ShownConditionConverter(XmlDocument& document, const std::string& name) : _name(name), _offsetHelper(document) {
        // Splits off a suffix of five groups of 8, 4, 4, 4 and 12 characters after an underscore,
        // leaving the stem in the first group.
        static const Regex GeneratedId(R"(^(.*)_[a-z0-9]{8}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{12}$)");
        for (const XmlElementPtr& conversation : Queries::Elements(document, "Conversation")) {
            const std::string& id = conversation->GetAttribute("Id");
            if (!id.empty()) {
                // Overwrites, while the stem below is only added if absent. So a conversation that
                // really has the id "Intro" wins over one generated from it, whichever comes first
                // in the document.
                _conversationIds.insert_or_assign(id, id);
            }
            if (const RegexMatch generated = GeneratedId.Match(id)) {
                _conversationIds.emplace(generated[1], id);
            }
        }
    }

    void HandleTargetWithoutConverter(XmlElement& condition) const {
        const std::string& comparison = condition.GetAttribute("Comparison");
        const std::string& conversation = condition.GetAttribute("Value");
        const std::optional<Membership> membership = GetMembership(comparison);
        // The checks run from missing to unexpected to usable, and each failing one reports and
        // leaves the condition alone, so at most one message appears per condition.
        if (comparison.empty()) {
            Report("Missed Comparison attribute for: {0}", condition);
        } else if (!membership && Text::ToLower(comparison) != "containsall") {
            Report("Unexpected value of Comparison attribute for: {0}", condition);
        } else if (conversation.empty()) {
            Report("Missed Value attribute for: {0}", condition);
        } else if (membership) {
            ReplaceDataConditionByConversationShown(condition, conversation, membership == Membership::NotContains);
        } else {
            // "containsall" lists its ids in one value: "A;B" becomes a composite of two
            // conditions, one for A and one for B, neither inverted.
            const XmlElementPtr composite = XmlElement::Create("CompositeCondition");
            for (const std::string& id : Text::Split(conversation, ';')) {
                composite->Append(CreateConversationShown(id, false));
            }
            condition.ReplaceWith(composite);
            _offsetHelper.Offset(*composite);
        }
    }

    // Takes the binding apart by removing each part it understands. For "{Binding
    // ConversationManager.ShownConversations, Converter=NotContains, ConverterParameter=Intro}"
    // the path, the converter and its parameter go in turn and nothing is left. A remainder means
    // the binding says something the new condition cannot express, so it is reported instead of
    // dropped.
    void HandleTargetWithConverter(XmlElement& condition) const {
        std::string_view parameters = condition.GetAttribute("Target");
        parameters.remove_prefix(std::string_view("{Binding ").size());
        parameters.remove_suffix(1);
        std::vector<std::string> parts = Text::Split(parameters, ", ");
        // The element id is discarded whatever it is, so that it does not count as an unexpected
        // part.
        GetAndRemoveParameter(parts, "ElementId");
        FindAndRemove(parts,
                      [](const std::string& part) { return part.ends_with("ConversationManager.ShownConversations"); });
        const std::optional<Membership> membership = GetMembership(GetAndRemoveParameter(parts, "Converter"));
        const std::string conversation = GetAndRemoveParameter(parts, "ConverterParameter");
        const std::string value = Text::ToLower(condition.GetAttribute("Value"));

        if (!membership) {
            Report("Unexpected value or missed Converter part of Target attribute for: {0}", condition);
        } else if (!IsOneOf(value, {"true", "false"})) {
            Report("Unexpected or missed Value attribute for: {0}", condition);
        } else if (conversation.empty()) {
            Report("Missed ConverterParameter part of Target attribute for: {0}", condition);
        } else if (!parts.empty()) {
            Report("Unexpected part(s) of Target attribute for: {0}", condition);
        } else {
            // "NotContains" with the value "true" gives an inverted condition on the conversation,
            // with "false" a plain one.
            ReplaceDataConditionByConversationShown(condition, conversation, ToInvert(*membership, value == "true"));
        }
    }

private:
    /// The condition's other attributes are not carried over, and no white space is added.
    void ReplaceDataConditionByConversationShown(XmlElement& condition, const std::string& conversation,
                                                 bool invert) const {
        condition.ReplaceWith(CreateConversationShown(conversation, invert));
    }

    XmlElementPtr CreateConversationShown(const std::string& conversation, bool invert) const {
        XmlElementPtr condition = XmlElement::Create("ConversationShown", {{"Conversation", ValidateId(conversation)}});
        if (invert) {
            condition->AddAttribute("Invert", "true");
        }
        return condition;
    }

    std::string ValidateId(const std::string& id) const {
        if (const auto known = _conversationIds.find(id); known != _conversationIds.end()) {
            return known->second;
        }
        // An unknown id is logged but still used, so the condition is converted all the same.
        MigrationScript::Log(_name, Format("Can't find Conversation by Id {0}", id));
        return id;
    }

    void Report(std::string_view format, const XmlElement& condition) const {
        MigrationScript::Log(_name, Format(format, condition.ToString()));
    }

    const std::string& _name;
    OffsetHelper _offsetHelper;
    /// Each id names itself; an id that nobody has any more names the first that was generated from it.
    std::unordered_map<std::string, std::string> _conversationIds;
};

} // namespace

void StartConversationRework(XmlDocument& document, const std::string& name) {
    ConversationMover mover(document, name);
    // The mover lives through the whole loop, because a rename made for one action must be seen by
    // the later ones.
    for (const XmlElementPtr& action : Queries::Elements(document, "StartConversation")) {
        mover.Rework(*action);
    }
}

void ConversationShownIntegration(XmlDocument& document, const std::string& name) {
    // The index is built before the first condition is replaced and does not change afterwards.
    const ShownConditionConverter converter(document, name);
    for (const XmlElementPtr& condition : Queries::Elements(document, "DataCondition")) {
        const std::string& target = condition->GetAttribute("Target");
        // The exact texts are tried first; a condition whose target fits neither form is passed
        // over without a message.
        if (IsTargetWithoutConverter(target)) {
            converter.HandleTargetWithoutConverter(*condition);
        } else if (IsTargetWithConverter(target)) {
            converter.HandleTargetWithConverter(*condition);
        }
    }
}

} // namespace Zemra::Zarar::Converter::Migrations
