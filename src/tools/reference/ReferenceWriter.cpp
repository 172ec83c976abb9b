/*
 * Writes a Markdown reference of the XML documents from the registered type descriptions, with
 * examples taken from sample files. ReadUses collects the first value of each element's attributes
 * and the first opening tag of each element. A Writer then starts at each document's root and
 * works through a queue, one section per class, while the text of a section queues the classes it
 * mentions. WriteReference makes this walk twice: the first text is dropped, but the classes and
 * element names it found let the second walk borrow example values from derived classes.
 */
#include "tools/reference/ReferenceWriter.h"

#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlLayout.h"
#include "model/Annotations.h"
#include "model/EngineModel.h"
#include "model/progression/QuizModels.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"
#include "settings/SetupModel.h"

#include <deque>
#include <set>
#include <span>

namespace Zemra::Zarar::Reference {
namespace {

using Kit::XmlKind;
using Kit::XmlLayout;

/// A child element: its name, and the class that it is read into; none for the wrapper of a list.
struct ChildElement {
    std::string Name;
    // WriteChildren tests this for null to recognise a wrapper and then reads Items. Describe
    // dereferences it, so a wrapper must not be passed there.
    const Type* ElementType;
    /// For a wrapper, what it holds.
    std::vector<ChildElement> Items;
    /// What the member that holds it says of it; empty for the items of a list.
    std::string_view Description;
};

// Section headings and links both build their id here, so they agree. The full name keeps classes
// with the same short name apart: `A.Item` gives `A-Item`, `B.Item` gives `B-Item`.
std::string Anchor(const Type& type) {
    return Text::Replace(type.GetFullName(), ".", "-");
}

std::string Link(const Type& type, std::string_view text) {
    return Format("[{0}](#{1})", text, Anchor(type));
}

std::string Quoted(std::string_view names) {
    return Format("`{0}`", names);
}

std::string ValuesOf(const Type& type) {
    std::vector<std::string> names;
    for (const Enumerator& enumerator : type.GetEnumerators()) {
        names.push_back(Quoted(enumerator.Name));
    }
    return Text::Join(", ", names);
}

/// In an author's words: what may be written, and which values are allowed.
std::string KindOf(const Type& type) {
    if (type == TypeOf<bool>()) {
        return "truth value: `true` or `false`";
    }
    if (type == TypeOf<int>() || type == TypeOf<int64_t>()) {
        return "whole number";
    }
    if (type == TypeOf<float>() || type == TypeOf<double>()) {
        return "number";
    }
    if (type == TypeOf<std::string>()) {
        return "text";
    }
    if (type.IsEnum()) {
        // For the names A and B this gives "any of `A`, `B`, apart by spaces" for flags and "one
        // of `A`, `B`" otherwise.
        return Format(type.IsFlags() ? "any of {0}, apart by spaces" : "one of {0}", ValuesOf(type));
    }
    if (type == TypeOf<Model::Vector2>()) {
        return "two numbers apart by a comma, `x,y`";
    }
    if (type == TypeOf<Model::Vector3>()) {
        return "three numbers apart by commas, `x,y,z`";
    }
    if (type == TypeOf<Model::Color>()) {
        return "colour: `r,g,b` or `r,g,b,a`, each from 0 to 255, or a name such as `White`";
    }
    if (type == TypeOf<DateTime>()) {
        return "date and time, `yyyy-MM-ddTHH:mm:ss`, with the fraction of a second after a point where it has one";
    }
    // This general case must stay below the types with their own wording, or a struct among them
    // would get this vaguer text.
    if (type.GetKind() == TypeKind::Struct) {
        return Format("{0}, its numbers apart by commas", type.GetName());
    }
    return type.GetName();
}

/// The text of the value at which the attribute is left out, else of that of a new object, else none.
std::optional<std::string> DefaultOf(const Member& member, const Ptr<Object> fresh) {
    // This value goes first even when a new object holds another one, because it is the one that a
    // missing attribute stands for.
    if (member.Xml.OmittedAt) {
        return Kit::ToXmlText(member, *member.Xml.OmittedAt);
    }
    // Without an object there is nothing to read, and a member that is a method is not called for
    // a default.
    if (!fresh || member.IsMethod()) {
        return std::nullopt;
    }
    try {
        const Value value = member.Get(Value(fresh));
        return value.IsNull() ? std::nullopt : std::optional(Kit::ToXmlText(member, value));
    } catch (const std::exception&) {
        // A getter or a conversion that throws on a bare new object counts as having no default,
        // so one such member does not stop the whole reference.
        return std::nullopt;
    }
}

/// Where no value can be shown.
constexpr std::string_view Placeholder = "…";

/// A value that the attribute takes, other than its default where there is a choice.
std::string ExampleOf(const Member& member, const std::optional<std::string>& fallback) {
    const Type& type = *member.ValueType;
    if (type == TypeOf<bool>()) {
        // A default of `true` gives `false`; a default of `false`, or none, gives `true`.
        return fallback == "true" ? "false" : "true";
    }
    if (type.IsEnum()) {
        // The first name that differs from the default is taken; without a default that is simply
        // the first name. An enum whose single name is its default falls through and shows that
        // default.
        for (const Enumerator& enumerator : type.GetEnumerators()) {
            if (enumerator.Name != fallback) {
                return enumerator.Name;
            }
        }
    }
    // For the remaining types a default that is not empty is itself the example. Failing that,
    // numbers show 1 and other types the placeholder.
    if (fallback && !fallback->empty()) {
        return *fallback;
    }
    if (type == TypeOf<int>() || type == TypeOf<int64_t>() || type == TypeOf<float>() || type == TypeOf<double>()) {
        return "1";
    }
    return std::string(Placeholder);
}

std::string EscapedAttribute(std::string_view value) {
    // The ampersand must be replaced first: the other two replacements insert ampersands of their
    // own, which would otherwise be escaped a second time.
    return Text::Replace(Text::Replace(Text::Replace(std::string(value), "&", "&amp;"), "<", "&lt;"), "\"", "&quot;");
}

std::string Cell(std::string_view text) {
    // A bare pipe would end the table cell, and a line break would end the row.
    return Text::Replace(Text::Replace(std::string(text), "|", "\\|"), "\n", " ");
}

/// The classes that an element of `base` may be instead, named by `xsi:type`: those that a document of `root` can
/// hold, as its reader finds them.
std::vector<const Type*> KindsOf(const Type& root, const Type& base) {
    std::vector<const Type*> kinds;
    for (const Type* type : Type::GetRegistered()) {
        // The lookup by name must lead back to this same type. A class whose short name finds
        // another class, or none, from this root is left out, since `xsi:type` could not select it
        // there.
        if (*type != base && type->GetKind() == TypeKind::Class && type->IsA(base) && type->CanCreate() &&
            XmlLayout::FindKnownType(root, type->GetName(), base) == type) {
            kinds.push_back(type);
        }
    }
    return kinds;
}

// A member takes one of three forms: a list gives one wrapper with its items inside, a plain
// element gives one child of the member's own type, and otherwise the items stand directly in the
// parent, without a wrapper.
std::vector<ChildElement> ChildrenOf(const Member& member) {
    const Kit::XmlMapping& xml = member.Xml;
    const auto* description = member.FindMark<Model::DescriptionAttribute>();
    const std::string_view said = description ? description->Text : std::string_view();
    std::vector<ChildElement> items;
    for (const Kit::XmlMapping::Item& item : xml.Items) {
        // The member's description is not copied to the items, so where an item has a line of its
        // own, Describe uses the description of its class.
        items.push_back({item.Name, item.ItemType, {}, {}});
    }
    if (xml.Kind == XmlKind::List) {
        return {{xml.Name, nullptr, items, said}};
    }
    if (xml.Kind == XmlKind::Element && items.empty()) {
        return {{xml.Name, member.ValueType, {}, said}};
    }
    return items;
}

// The known classes last from one Add to the next, so a class that several documents share gets
// its section in the first one that reaches it, and later documents link to it.
class Writer {
public:
    /// `earlier` is a writer that has gone through the same documents, from which a class's attributes take the
    /// values that documents give them on the elements of the classes that derive from it.
    explicit Writer(const Uses& uses, const Writer* earlier = nullptr) : _uses(uses), _earlier(earlier) {}

    void Add(const Document& document) {
        _text += Format("\n## {0}\n\n`{1}`: the root element is {2}.\n", document.Title, document.File,
                        Link(*document.Root, Quoted(document.Root->GetXmlRootName())));
        // Describe needs the root to find the kinds that this document can hold, so it is set
        // before any section is written.
        _root = document.Root;
        Queue(*document.Root, document.Root->GetXmlRootName());
        // Sections are written first in, first out, and writing one may add to the queue. The loop
        // ends because QueueBase admits each class once.
        while (!_queue.empty()) {
            const Type& type = *_queue.front();
            _queue.pop_front();
            WriteSection(type);
        }
    }

    // This moves the text out, so it is meant to be called once, after the last Add.
    std::string Take() { return std::move(_text); }

private:
    void Queue(const Type& type, const std::string& name) {
        // The name is recorded even for a class that is already known, so a class used under two
        // element names collects both without being queued twice.
        _names[&type].insert(name);
        QueueBase(type);
    }

    /// A base of an element, whose attributes are told once for all its kinds, or a kind that `xsi:type` names.
    void QueueBase(const Type& type) {
        // The insertion succeeds only the first time a class is met. This also stops endless work
        // on classes that contain themselves or each other.
        if (_known.insert(&type).second) {
            _queue.push_back(&type);
            _order.push_back(&type);
        }
    }

    // A layout also lists inherited members. This test leaves them to the section of the class
    // that declares them, so they are not repeated for each derived class.
    static bool IsOwn(const Type& type, const Member& member) { return member.DeclaringType == &type; }

    void WriteSection(const Type& type) {
        const XmlLayout& layout = XmlLayout::Of(type);
        // The subscript creates an empty set for a class that came in through QueueBase alone.
        // UsedValueOf depends on that entry, because it looks the class up with at(), which throws
        // for a missing key.
        const std::set<std::string>& names = _names[&type];
        std::vector<std::string> quoted;
        for (const std::string& name : names) {
            quoted.push_back(Quoted(name));
        }
        _text += Format("\n### {0}<a id=\"{1}\"></a>\n\n", quoted.empty() ? type.GetName() : Text::Join(", ", quoted),
                        Anchor(type));
        if (const std::string_view description = Model::GetElementDescription(type); !description.empty()) {
            _text += Format("{0}\n\n", description);
        }
        // No element name means that the class was reached as a base or as a kind, so the heading
        // shows the class name and this text explains how it is used.
        if (quoted.empty()) {
            _text += Format("The class `{0}`: the attributes that its kinds share, or an element of a class that it "
                            "derives from, written with `xsi:type=\"{0}\"`.\n\n",
                            type.GetName());
        } else if (names.size() > 1 || *names.begin() != type.GetName()) {
            // This is left out when the single element name equals the class name, as the heading
            // already shows it.
            _text += Format("The class `{0}`.\n\n", type.GetName());
        }
        const Ptr<const Type> base = type.GetBase();
        // A base whose layout has no attributes is neither linked nor queued here, as there would
        // be nothing to take over from it.
        const bool hasXmlBase = base && !XmlLayout::Of(*base).Attributes.empty();
        if (hasXmlBase) {
            QueueBase(*base);
            _text += Format("It takes the attributes of {0} too.\n\n", Link(*base, base->GetName()));
        }
        WriteAttributes(type, layout);
        WriteContent(type, layout);
        WriteChildren(type, layout);
        WriteExample(type, layout);
    }

    void WriteAttributes(const Type& type, const XmlLayout& layout) {
        // The new object supplies the defaults. A class that cannot be created leaves the
        // reference empty, and then just members with an OmittedAt value show a default.
        const Ref<Object> fresh = type.CanCreate() ? Ref<Object>(type.Create()) : Ref<Object>();
        bool hasHeader = false;
        for (const XmlLayout::Scalar& scalar : layout.Attributes) {
            const Member& member = *scalar.Field;
            if (!IsOwn(type, member)) {
                continue;
            }
            // std::exchange returns the old value, so the header is written ahead of the first own
            // attribute, and not at all when there is none.
            if (!std::exchange(hasHeader, true)) {
                _text += "| Attribute | Type and values | Default | Does | Example |\n|---|---|---|---|---|\n";
            }
            const std::optional<std::string> fallback = DefaultOf(member, fresh);
            const auto* description = member.FindMark<Model::DescriptionAttribute>();
            // The default column keeps two cases apart: "none" means that no default could be
            // found, "empty" that the default is an empty text.
            _text += Format("| `{0}` | {1} | {2} | {3} | `{0}=\"{4}\"` |\n", member.Xml.Name,
                            Cell(KindOf(*member.ValueType)),
                            !fallback           ? "none"
                            : fallback->empty() ? "empty"
                                                : Cell(Quoted(*fallback)),
                            description ? Cell(description->Text) : "", Cell(ExampleValueOf(type, member, fresh)));
        }
        if (hasHeader) {
            _text += "\n";
        }
    }

    void WriteContent(const Type& type, const XmlLayout& layout) {
        if (layout.Content && IsOwn(type, *layout.Content->Field)) {
            _text += Format("Its text is its `{0}`: {1}.\n\n", layout.Content->Field->Name,
                            KindOf(*layout.Content->Field->ValueType));
        }
    }

    void WriteChildren(const Type& type, const XmlLayout& layout) {
        std::vector<std::string> lines;
        for (const Member* member : layout.Children) {
            if (!IsOwn(type, *member)) {
                continue;
            }
            for (const ChildElement& child : ChildrenOf(*member)) {
                // A wrapper's items share its line, so they are described without their own
                // explanation and the wrapper's description closes the line. The call still queues
                // their classes.
                if (!child.ElementType) {
                    std::vector<std::string> items;
                    for (const ChildElement& item : child.Items) {
                        items.push_back(Describe(item, false));
                    }
                    lines.push_back(Format("- `{0}`, which holds {1}{2}", child.Name, Text::Join(", ", items),
                                           child.Description.empty() ? "" : ": " + std::string(child.Description)));
                } else {
                    lines.push_back("- " + Describe(child, true));
                }
            }
        }
        if (!lines.empty()) {
            _text += "Elements inside it:\n\n" + Text::Join("\n", lines) + "\n\n";
        }
    }

    /// A line of the child element, which says what it is for where `isOwnLine`: as the member that holds it says,
    /// else as its class does.
    std::string Describe(const ChildElement& child, bool isOwnLine) {
        const Type& type = *child.ElementType;
        // A type that is not an object gets no section, so it is explained on the spot instead of
        // linked.
        if (!type.IsObjectType()) {
            return Format("`{0}`, whose text is a {1}", child.Name, KindOf(type));
        }
        Queue(type, child.Name);
        std::string text = Link(type, Quoted(child.Name));
        std::vector<std::string> kinds;
        // List classes get no alternatives. For the others, each kind with attributes is queued
        // here as well as linked.
        for (const Type* kind : type.IsA(TypeOf<ListBase>()) ? std::vector<const Type*>() : KindsOf(*_root, type)) {
            if (!XmlLayout::Of(*kind).Attributes.empty()) {
                QueueBase(*kind);
                kinds.push_back(Link(*kind, Quoted(kind->GetName())));
            }
        }
        // With more than 40 kinds the line leaves them out to stay readable. They were queued in
        // the loop above, so their sections are still written.
        if (!kinds.empty() && kinds.size() <= 40) {
            text += Format(" (or, with `xsi:type`, one of {0})", Text::Join(", ", kinds));
        }
        const std::string_view description = !isOwnLine                   ? std::string_view()
                                             : !child.Description.empty() ? child.Description
                                                                          : Model::GetElementDescription(type);
        if (!description.empty()) {
            text += Format(": {0}", description);
        }
        return text;
    }

    /// The value that a document gives the attribute where it stands on an element of this class, else on one of a
    /// class that derives from it.
    std::optional<std::string> UsedValueOf(const Type& type, const std::string& attribute) const {
        if (const auto used = UsedValueOn(_names.at(&type), attribute)) {
            return used;
        }
        // In the first walk there is no earlier writer and the loop is empty. In the second it
        // follows _order and not _known, since a set of pointers is sorted by address and could
        // choose a different example from run to run.
        for (const Type* kind : _earlier ? _earlier->_order : std::vector<const Type*>()) {
            if (kind != &type && kind->IsA(type)) {
                if (const auto used = UsedValueOn(_earlier->_names.at(kind), attribute)) {
                    return used;
                }
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> UsedValueOn(const std::set<std::string>& names, const std::string& attribute) const {
        // The names come in alphabetical order, and the first one with a recorded value for the
        // attribute decides.
        for (const std::string& name : names) {
            if (const auto used = _uses.Values.find({name, attribute}); used != _uses.Values.end()) {
                return used->second;
            }
        }
        return std::nullopt;
    }

    /// What a document gives the attribute, else what its description offers, else a value of its type.
    std::string ExampleValueOf(const Type& type, const Member& member, const Ptr<Object> fresh) const {
        if (std::optional<std::string> used = UsedValueOf(type, member.Xml.Name)) {
            return std::move(*used);
        }
        const auto* description = member.FindMark<Model::DescriptionAttribute>();
        if (description && !description->Example.empty()) {
            return std::string(description->Example);
        }
        // The default is passed along so that ExampleOf can show a different value where the type
        // offers a choice.
        return ExampleOf(member, DefaultOf(member, fresh));
    }

    void WriteExample(const Type& type, const XmlLayout& layout) {
        const std::set<std::string>& names = _names[&type];
        for (const std::string& name : names) {
            // An opening tag from the samples is preferred, and the first name that has one ends
            // the method.
            if (const auto used = _uses.Elements.find(name); used != _uses.Elements.end()) {
                _text += Format("```xml\n{0}\n```\n", used->second);
                return;
            }
        }
        // A class without an element name has no tag to show, so its section ends without an
        // example.
        if (names.empty()) {
            return;
        }
        const Ref<Object> fresh = type.CanCreate() ? Ref<Object>(type.Create()) : Ref<Object>();
        // A placeholder only where there is nothing else to show.
        std::vector<std::pair<std::string, std::string>> shown;
        std::vector<std::pair<std::string, std::string>> placeholders;
        for (const XmlLayout::Scalar& scalar : layout.Attributes) {
            const Member& member = *scalar.Field;
            if (IsOwn(type, member)) {
                std::string value = ExampleValueOf(type, member, fresh);
                (value == Placeholder ? placeholders : shown).emplace_back(member.Xml.Name, std::move(value));
            }
        }
        // Placeholders are used only when no attribute has a real value, so the two are not mixed
        // in one example.
        if (shown.empty()) {
            shown = std::move(placeholders);
        }
        std::string attributes;
        // At most three attributes are shown. The minimum is required, because first() must not be
        // asked for more entries than the span holds: with two attributes it takes two.
        for (const auto& [name, value] : std::span(shown).first(std::min<size_t>(shown.size(), 3))) {
            attributes += Format(" {0}=\"{1}\"", name, EscapedAttribute(value));
        }
        _text += Format("```xml\n<{0}{1}/>\n```\n", *names.begin(), attributes);
    }

    // The uses and the earlier writer are referred to, not copied, so both must outlive this
    // writer.
    const Uses& _uses;
    const Type* _root = nullptr;
    std::string _text;
    const Writer* const _earlier;
    std::deque<const Type*> _queue;
    std::set<const Type*> _known;
    /// The classes in the order in which the documents first name them.
    std::vector<const Type*> _order;
    // The names are kept sorted, so headings list them alphabetically, whatever order the walk
    // found them in.
    std::map<const Type*, std::set<std::string>> _names;
};

} // namespace

// The order here is the order of the chapters, and it decides which chapter holds the section of a
// shared class.
std::vector<Document> AuthoredDocuments() {
    return {
        {"The engine document", "Engine_*.xml", &TypeOf<Model::EngineModel>()},
        {"Quiz blocks", "QuizBlocks/*.xml", &TypeOf<Model::QuizBlockCollectionModel>()},
        {"Settings", "Settings.xml", &TypeOf<Settings::SetupModel>()},
    };
}

Uses ReadUses(const std::vector<std::string>& folders) {
    Uses uses;
    // A lambda cannot call itself by name, so it receives itself as its first argument. A parent
    // is recorded before its children.
    const auto visit = [&](const auto& self, const XmlElement& element) -> void {
        std::string opening = "<" + element.GetName();
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            // Namespace declarations and prefixed attributes such as `xsi:type` are skipped, so
            // neither the values nor the example tags contain them.
            if (attribute.Name.find(':') == std::string::npos && attribute.Name != "xmlns") {
                opening += Format(" {0}=\"{1}\"", attribute.Name, EscapedAttribute(attribute.Value));
                // try_emplace keeps an existing entry, so the first value met stays and later ones
                // are ignored.
                uses.Values.try_emplace({element.GetName(), attribute.Name}, attribute.Value);
            }
        }
        // Only the opening tag is kept. An element with child elements ends in a plain bracket,
        // without its content or closing tag; one without them is closed at once.
        uses.Elements.try_emplace(element.GetName(), opening + (element.HasElements() ? ">" : "/>"));
        for (const XmlElementPtr& child : element.GetElements()) {
            self(self, *child);
        }
    };
    for (const std::string& folder : folders) {
        std::vector<std::string> files = Directory::GetFiles(folder, "*.xml", Directory::Search::Recursive);
        // Since the first use wins, sorting makes the choice of examples independent of the order
        // in which the files are listed.
        std::ranges::sort(files);
        for (const std::string& file : files) {
            try {
                // Parsing is complete before the visit begins, so a file that does not parse adds
                // nothing to the uses.
                visit(visit, XmlDocument::Parse(File::ReadAllText(file)).GetRoot());
            } catch (const std::exception&) {
                // Not a document of the player's, or a fragment of one.
            }
        }
    }
    return uses;
}

std::string WriteReference(const std::vector<Document>& documents, const Uses& uses) {
    // This walk only collects classes and their element names. Its text is never taken.
    Writer earlier(uses);
    for (const Document& document : documents) {
        earlier.Add(document);
    }
    // A class is often written before the classes derived from it are reached. With the finished
    // first walk at hand, its attributes can still show values that the samples give on those
    // derived elements.
    Writer writer(uses, &earlier);
    for (const Document& document : documents) {
        writer.Add(document);
    }
    return "# Reference of the documents\n\n"
           "Made by `build/bin/quintor-reference samples > docs/reference.md` from the `Describe` tables by which the "
           "player reads each document, so it names every element and attribute that the player reads, and no other; "
           "a test fails when it is not made again after a change. Each example is the first use in the sample labs "
           "where they have one. An attribute that is not given takes its default. "
           "Most attributes also take a binding such as `{Binding Volume, ElementId=Beaker}` in place of a value; "
           "[content.md](content.md) tells how a lab is put together.\n" +
           writer.Take();
}

} // namespace Zemra::Zarar::Reference
