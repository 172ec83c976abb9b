#include "engine/document/EngineDocument.h"

#include "core/Deserializer.h"
#include "core/IoCContainer.h"
#include "engine/document/UrlSecurity.h"
#include "engine/services/ServiceFactories.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/io/Digest.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlException.h"
#include "model/BaseModel.h"
#include "model/EngineModel.h"
#include "model/QuantityChecks.h"

#include <charconv>
#include <map>

namespace Zemra::Zarar::Core::EngineDocument {

namespace {

constexpr std::string_view BasedOnAttribute = "BasedOn";

/// Lists siblings together, which decides what a base holds by the time it is copied.
template <class Visitor>
void ForEachCandidate(XmlElement& root, Visitor visit) {
    root.ForEachElement([&](XmlElement& parent) {
        for (XmlElement* child = parent.GetFirstElement(); child; child = child->GetNextElement()) {
            visit(*child);
        }
    });
}

/// An id that occurs twice names no element.
std::unordered_map<std::string, XmlElementPtr> IndexById(XmlElement& root) {
    std::unordered_map<std::string, XmlElementPtr> elements;
    ForEachCandidate(root, [&](XmlElement& element) {
        if (const std::string* id = element.FindAttribute("Id")) {
            if (const auto [entry, isNew] = elements.emplace(*id, element.Share()); !isNew) {
                entry->second = nullptr;
            }
        }
    });
    return elements;
}

/// Documents rely on the oddities: children that the base lacks are dropped, and replaced ones end up reversed.
XmlElementPtr Merge(const XmlElement& base, const XmlElement& derived) {
    XmlElementPtr merged = base.Clone();
    merged->RemoveAttribute("Id");
    for (const XmlAttribute& attribute : derived.GetAttributes()) {
        merged->SetAttribute(attribute.Name, attribute.Value);
    }
    merged->RemoveAttribute(BasedOnAttribute);
    merged->RemoveAttribute("CloneCount");

    const std::vector<XmlElementPtr> children = merged->GetElements();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (const XmlElement* replacement = derived.FindElement((*child)->GetName())) {
            (*child)->Remove();
            merged->Append(replacement->Clone());
        }
    }
    return merged;
}

void MoveComments(XmlDocument& document) {
    const Ptr<IoCContainer> registry = IoCContainer::GetGlobalInstance();
    if (const auto mover = registry ? registry->GetInstance<Interfaces::ICommentMover>() : nullptr) {
        mover->MoveCommentsIntoAttributes(document);
    }
}

/// A text as one line, cut where it would make the line hard to read.
std::string Excerpt(std::string_view text) {
    constexpr std::size_t MostLength = 80;
    std::string line;
    bool isSpace = false;
    for (const char character : Text::Trim(text)) {
        if (std::isspace(static_cast<unsigned char>(character))) {
            isSpace = true;
            continue;
        }
        if (isSpace) {
            line += ' ';
            isSpace = false;
        }
        line += character;
    }
    if (line.size() > MostLength) {
        // The cut falls before a character, never inside one of several bytes.
        std::size_t cut = MostLength - 3;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        line.resize(cut);
        line += "...";
    }
    return line;
}

} // namespace

std::string DescribeIgnored(std::string_view documentName, const XmlElement& element, const XmlAttribute* attribute) {
    if (attribute && attribute->Name.empty()) {
        return Format("{0}, line {1}: the element '{2}' takes no text between its tags, so the text \"{3}\" does "
                      "nothing. An element that shows a text takes it as an attribute, such as Text=\"...\", with < "
                      "written &lt; and & written &amp;.",
                      documentName, element.GetLine(), element.GetName(), Excerpt(attribute->Value));
    }
    if (attribute) {
        return Format("{0}, line {1}: the element '{2}' has no attribute '{3}', so {3}=\"{4}\" does nothing.",
                      documentName, element.GetLine(), element.GetName(), attribute->Name, attribute->Value);
    }
    const std::string parent = element.GetParent() ? element.GetParent()->GetName() : "";
    return Format("{0}, line {1}: '{2}' has no part called '{3}', so that element and all inside it do nothing.",
                  documentName, element.GetLine(), parent, element.GetName());
}

namespace {

Routine DeserializeEngineModelCoroutine(std::string modelXml, bool builderMode, ModelReceiver callback,
                                        std::string documentName, std::optional<AuthoredDocument> authored) {
    const Ref<Model::EngineModel> model =
        DeserializeEngineModel(modelXml, builderMode, documentName, authored ? &*authored : nullptr);
    if (callback) {
        callback(model);
    }
    co_return;
}

/// The line of the authored document on which each element of a save stands.
using AuthoredLines = std::unordered_map<const XmlElement*, int>;

/// What tells an element from its siblings of the same name in both documents: the id that the author gave it. An id
/// that the run drew for an element that has none tells nothing.
std::string AuthoredIdOf(const XmlElement& element) {
    const std::string* id = element.FindAttribute("Id");
    return id && !id->empty() && !Model::BaseModel::IsGuid(*id) ? *id : "";
}

/// The elements of the authored document by the line on which each start tag ends, and their name; several where the
/// author wrote several of one name on one line.
using ElementsByLine = std::map<std::pair<int, std::string_view>, std::vector<const XmlElement*>>;

ElementsByLine IndexByLine(const XmlElement& root) {
    ElementsByLine elements;
    const auto add = [&](const auto& self, const XmlElement& element) -> void {
        elements[std::pair<int, std::string_view>(element.GetLine(), element.GetName())].push_back(&element);
        for (const XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
            self(self, *child);
        }
    };
    add(add, root);
    return elements;
}

/// The authored line that a save keeps with an element without an id, where the authored document has an element of
/// its name there, with those elements; else 0. A line edited into no whole number names none.
int KeptLineOf(const XmlElement& saved, const ElementsByLine& authored, const std::vector<const XmlElement*>*& found) {
    found = nullptr;
    const std::string* kept = saved.FindAttribute("SourceLine");
    int line = 0;
    if (!kept) {
        return 0;
    }
    const char* end = kept->data() + kept->size();
    if (const auto read = std::from_chars(kept->data(), end, line);
        read.ec != std::errc{} || read.ptr != end || line <= 0) {
        return 0;
    }
    const auto entry = authored.find(std::pair(line, std::string_view(saved.GetName())));
    if (entry == authored.end()) {
        return 0;
    }
    found = &entry->second;
    return line;
}

/// Pairs the children of a saved element with those of its authored one. A child with an id that its author gave it
/// is found by that id. One without takes the line that the save keeps with it, wherever the run moved it, since its
/// place among its like tells nothing once the run has added, taken or moved some; one that keeps none, such as a
/// list, is no element of its own, or one that the run made, and names no line, but those inside it that have an id
/// are paired where it is the only one of its name on both sides. Those that cannot be paired for sure name no line.
void PairLines(const XmlElement& saved, const XmlElement& authored, const ElementsByLine& authoredByLine,
               AuthoredLines& lines) {
    std::map<std::pair<std::string, std::string>, const XmlElement*> byId;
    std::map<std::string_view, std::vector<const XmlElement*>> unnamed;
    for (const XmlElement* child = authored.GetFirstElement(); child; child = child->GetNextElement()) {
        if (std::string id = AuthoredIdOf(*child); !id.empty()) {
            // An id that two siblings share pairs neither.
            const auto [entry, isNew] = byId.emplace(std::pair(child->GetName(), std::move(id)), child);
            entry->second = isNew ? child : nullptr;
        } else {
            unnamed[child->GetName()].push_back(child);
        }
    }
    std::map<std::string_view, std::vector<const XmlElement*>> savedWithoutLine;
    for (const XmlElement* child = saved.GetFirstElement(); child; child = child->GetNextElement()) {
        if (std::string id = AuthoredIdOf(*child); !id.empty()) {
            const auto found = byId.find(std::pair(child->GetName(), std::move(id)));
            if (found != byId.end() && found->second) {
                lines.try_emplace(child, found->second->GetLine());
                PairLines(*child, *found->second, authoredByLine, lines);
                continue;
            }
        }
        const std::vector<const XmlElement*>* found = nullptr;
        if (const int line = KeptLineOf(*child, authoredByLine, found); line > 0) {
            lines.try_emplace(child, line);
            // Of several written on that line, those inside with an id are found in the one that holds them.
            for (const XmlElement* candidate : *found) {
                PairLines(*child, *candidate, authoredByLine, lines);
            }
        } else if (AuthoredIdOf(*child).empty()) {
            savedWithoutLine[child->GetName()].push_back(child);
        }
    }
    for (const auto& [name, children] : savedWithoutLine) {
        const auto found = unnamed.find(name);
        if (children.size() == 1 && found != unnamed.end() && found->second.size() == 1) {
            PairLines(*children.front(), *found->second.front(), authoredByLine, lines);
        }
    }
}

/// The digest by which a save tells the document that its run began with.
std::string DigestOf(std::string_view document) {
    return Kit::Digest::Sha256(document);
}

/// A lab updated between the save and the resume holds another document, whose lines would be the wrong ones: only
/// the document that the save names by its digest is paired with it.
AuthoredLines PairWithAuthored(const XmlDocument& saved, const AuthoredDocument& authored, bool builderMode) {
    AuthoredLines lines;
    const std::string* digest = saved.GetRoot().FindAttribute("DocumentDigest");
    if (authored.Xml && digest && *digest == DigestOf(*authored.Xml)) {
        const XmlDocument document = PrepareEngineXmlDocument(*authored.Xml, builderMode);
        if (document.GetRoot().GetName() == saved.GetRoot().GetName()) {
            const ElementsByLine authoredByLine = IndexByLine(document.GetRoot());
            lines[&saved.GetRoot()] = document.GetRoot().GetLine();
            PairLines(saved.GetRoot(), document.GetRoot(), authoredByLine, lines);
            // An element that keeps its line needs no pairs around it, as under one that the run moved elsewhere.
            const auto keepLine = [&](const auto& self, const XmlElement& element) -> void {
                const std::vector<const XmlElement*>* found = nullptr;
                if (const int line = KeptLineOf(element, authoredByLine, found);
                    line > 0 && !lines.contains(&element)) {
                    lines[&element] = line;
                }
                for (const XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
                    self(self, *child);
                }
            };
            keepLine(keepLine, saved.GetRoot());
        }
    }
    return lines;
}

} // namespace

XmlDocument PrepareEngineXmlDocument(std::string_view modelXml, bool moveCommentsIntoAttributes) {
    CheckUrlsSecurity(modelXml);
    XmlDocument document = XmlDocument::Parse(modelXml);
    if (moveCommentsIntoAttributes) {
        MoveComments(document);
    }
    document.Prolog.clear();
    document.Epilog.clear();
    // Only an element that names its base is merged, and a text that nowhere names one spares the walk.
    if (modelXml.find(BasedOnAttribute) != std::string_view::npos) {
        PrepareEngineXml(document);
    }
    return document;
}

std::string PrepareEngineXml(std::string_view modelXml, bool moveCommentsIntoAttributes) {
    return PrepareEngineXmlDocument(modelXml, moveCommentsIntoAttributes).GetRoot().ToString();
}

void PrepareEngineXml(XmlDocument& document) {
    std::vector<XmlElementPtr> derivedElements;
    ForEachCandidate(document.GetRoot(), [&](XmlElement& element) {
        if (element.HasAttribute(BasedOnAttribute)) {
            derivedElements.push_back(element.Share());
        }
    });
    if (derivedElements.empty()) {
        return;
    }

    // Those that are replaced stay alive in the two lists, so the elements inside them keep a parent.
    auto bases = IndexById(document.GetRoot());
    for (const XmlElementPtr& derived : derivedElements) {
        const std::string& baseId = derived->GetAttribute(BasedOnAttribute);
        const XmlElementPtr& base = bases[baseId];
        if (!base) {
            throw Exception("Element BasedOn Id '{0}' could not be found. Make sure another element has that Id.\n{1}",
                            baseId, derived->ToString());
        }
        derived->ReplaceWith(Merge(*base, *derived));
    }
}

Kit::XmlSerializer::IgnoredListener WarnOfIgnored(std::string documentName) {
    return [documentName = std::move(documentName)](const XmlElement& element, const XmlAttribute* attribute) {
        // The authoring link reads this mark from the text itself; the model has no need of it.
        if (attribute && attribute->Name == "XmlMerged" && !element.GetParent()) {
            return;
        }
        DebugHelper::LogWarning(
            LogCategory::ContentOrArt,
            DescribeIgnored(documentName.empty() ? "the engine document" : documentName, element, attribute));
    };
}

Ref<Model::EngineModel> DeserializeEngineModel(std::string_view modelXml, bool builderMode,
                                               std::string_view documentName, const AuthoredDocument* authored) {
    try {
        const XmlDocument document = PrepareEngineXmlDocument(modelXml, builderMode);
        const std::optional<AuthoredLines> authoredLines =
            authored ? std::optional(PairWithAuthored(document, *authored, builderMode)) : std::nullopt;
        const Ref<Model::EngineModel> engineModel = Deserializer<Model::EngineModel>::GetObjectFromXML(
            document, WarnOfIgnored(std::string(documentName)), [&](Object& object, const XmlElement& element) {
                if (const Ptr<Model::BaseModel> model = Cast<Model::BaseModel>(object)) {
                    if (!authoredLines) {
                        model->SourceLine = element.GetLine();
                    } else {
                        // What the save keeps counts only once it is found in the document that it names.
                        const auto line = authoredLines->find(&element);
                        model->SourceLine = line != authoredLines->end() ? line->second : 0;
                    }
                }
                Model::CheckQuantities(object, element);
            });
        // A learner's run keeps the digest of the document it began with; a builder saves that document itself.
        if (authored) {
            engineModel->SourceDocument = authored->Name;
        } else if (!builderMode && engineModel->DocumentDigest.value_or("").empty()) {
            engineModel->DocumentDigest = DigestOf(modelXml);
        }
        return engineModel;
    } catch (const Kit::XmlException& failure) {
        // The line alone leaves the author to guess which file it is in: the document or the save.
        if (documentName.empty()) {
            throw;
        }
        throw Kit::XmlException(Format("{0}: {1}", documentName, failure.GetMessage()));
    } catch (const std::bad_alloc&) {
        throw Exception("{0}: reading the document needs more memory than there is.",
                        documentName.empty() ? "The engine document" : documentName);
    }
}

void DeserializeEngineModelAsync(std::string modelXml, bool builderMode,
                                 const std::function<void(Routine)>& startCoroutine, ModelReceiver callback,
                                 std::string documentName, std::optional<AuthoredDocument> authored) {
    startCoroutine(DeserializeEngineModelCoroutine(std::move(modelXml), builderMode, std::move(callback),
                                                   std::move(documentName), std::move(authored)));
}

} // namespace Zemra::Zarar::Core::EngineDocument
