/*
 * Runs the migration helpers on small inline documents and compares what they leave behind with a
 * result obtained another way: a literal document for indentation and renaming, a plain walk over
 * the tree for the searches. The index tests share one course: parse, build an ElementIndex over
 * the document, search through Queries, change the tree, then search again. The first search
 * matters, because it makes the later change meet lists that have already been read. Found
 * elements are compared by address, so both identity and order count. The index refers to a
 * document, so it is declared after it and goes out of scope first.
 */
#include "kit/xml/XmlDocument.h"
#include "migration/helpers/AttributeScripts.h"
#include "migration/helpers/ElementIndex.h"
#include "migration/helpers/OffsetHelper.h"
#include "migration/helpers/Operations.h"

#include <gtest/gtest.h>

#include <functional>

namespace Zemra::Zarar::Converter::Helpers {
namespace {

/// Steps that move an element re-indent it the way the document around it is indented.
TEST(OffsetHelper, ReindentsAnElementByItsDepthInTheDocument) {
    // In the first case Engine is level 0, a is 1, b is 2 and c is 3, so c gets three tabs and its
    // children d and e four. The text in e is followed by a line feed and four tabs, which puts
    // the closing tag of e on a line of its own.
    const struct {
        std::string Document;
        std::string After;
    } cases[] = {
        // One tab per level: the moved element sits at level 3, the text after it closes level 2.
        {"<Engine>\n\t<a>\n\t\t<b><c><d/><e>text</e></c></b>\n\t</a>\n</Engine>",
         "<Engine>\n\t<a>\n\t\t<b>\n\t\t\t<c>\n\t\t\t\t<d "
         "/>\n\t\t\t\t<e>text\n\t\t\t\t</e>\n\t\t\t</c>\n\t\t</b>\n\t</a>\n"
         "</Engine>"},
        // A document on one line has no unit: the elements are kept apart by bare line feeds.
        {"<Engine><a><b><c><d/><e>text</e></c></b></a></Engine>",
         "<Engine><a><b>\n<c>\n<d />\n<e>text\n</e>\n</c>\n</b></a></Engine>"},
        // A comment before the first child says nothing of the indentation, and takes none.
        {"<Engine><!--x--><a><b><c/></b></a></Engine>", "<Engine><!--x--><a><b>\n<c />\n</b></a></Engine>"},
    };
    for (const auto& [text, after] : cases) {
        XmlDocument document = XmlDocument::Parse(text);
        // Each case needs the path a, b, c below its root, since the found pointers are
        // dereferenced directly. The element c is the one treated as moved; a and b show that what
        // lies around it is left alone.
        XmlElement& moved = *document.GetRoot().FindElement("a")->FindElement("b")->FindElement("c");
        OffsetHelper(document).Offset(moved);
        // The expected text is parsed and written again as well, so differences in how the literal
        // was typed, such as the space before a closing slash, do not count.
        EXPECT_EQ(document.ToString(), XmlDocument::Parse(after).ToString()) << text;
    }
}

// Two ways of renaming the same attribute are set side by side, because they differ in where the
// attribute ends up and in whether values elsewhere are touched.
TEST(AttributeRenaming, TheDocumentWideRenameMovesTheAttributeAndRewritesEveryBracedValue) {
    const std::string text = "<Engine><GUILabel Name='a' Text='t'/><GUIImage Name='b' Source='{Binding ElementName=X}'"
                             " Tooltip='ElementName=X'/></Engine>";
    // Each variant gets a document of its own, since the first one changes what it is given.
    XmlDocument renamedEverywhere = XmlDocument::Parse(text);
    // Title is added after Text instead of taking the place of Name. The rename also reaches into
    // braced values on other elements: ElementName inside the binding of GUIImage turns into
    // ElementTitle, although the rule names GUILabel. The Tooltip has the same words without
    // braces and stays, as does the Name attribute of GUIImage itself.
    AttributeRenaming::AttributeRenamingHelper::RenameAttributes(renamedEverywhere, {{"GUILabel", "Name", "Title"}});
    EXPECT_EQ(renamedEverywhere.ToString(),
              XmlDocument::Parse("<Engine><GUILabel Text='t' Title='a'/><GUIImage Name='b' "
                                 "Source='{Binding ElementTitle=X}' Tooltip='ElementName=X'/></Engine>")
                  .ToString());

    XmlDocument renamedInPlace = XmlDocument::Parse(text);
    // The step renames the attribute where it stands, so Title stays ahead of Text, and it leaves
    // the binding on GUIImage as it was. Execute answers true here, where one attribute was
    // renamed.
    EXPECT_TRUE(RenameElementAttribute({{"GUILabel", "Name", "Title"}}).Execute(renamedInPlace, "Lab.xml"));
    EXPECT_EQ(renamedInPlace.ToString(),
              XmlDocument::Parse("<Engine><GUILabel Title='a' Text='t'/><GUIImage Name='b' "
                                 "Source='{Binding ElementName=X}' Tooltip='ElementName=X'/></Engine>")
                  .ToString());
}

/// The elements of each name, or all of them for the empty name, as a walk over the document finds them now.
std::vector<const XmlElement*> WalkedElements(XmlElement& root, std::string_view name) {
    std::vector<const XmlElement*> found;
    root.ForEachElement([&](XmlElement& element) {
        // The local name is compared, so an element with a prefix counts under the part after it.
        if (name.empty() || element.GetLocalName() == name) {
            found.push_back(&element);
        }
    });
    return found;
}

// Reduces a result to plain addresses, so that a clone with the same markup is not mistaken for
// its original. The addresses keep nothing alive and are meant to be compared while the document
// still holds the elements.
std::vector<const XmlElement*> Addresses(const ElementList& elements) {
    std::vector<const XmlElement*> addresses;
    for (const XmlElementPtr& element : elements) {
        addresses.push_back(element.get());
    }
    return addresses;
}

/// While a migration runs, the elements of a name come from an index that must follow every change a step makes
/// to the tree, in whatever way the step makes it, and keep document order.
TEST(ElementIndex, ListsWhatAWalkOfTheChangedDocumentWouldFind) {
    // Names repeat at different depths on purpose: four Setter elements sit under three parents,
    // and both Element and Click occur twice. A list that has the right members in the wrong order
    // therefore fails.
    const std::string text = "<Engine><Scene><Element Id='a'><Click><Setter/><Setter/></Click></Element>"
                             "<Element Id='b'><Click><Setter/></Click></Element><Screen/></Scene>"
                             "<Tasks><Task><Setter/></Task></Tasks></Engine>";
    using Change = std::function<void(XmlElement & root)>;
    // Scene is looked up anew at each call, so the cases need no pointer into a document that is
    // parsed only later.
    const auto scene = [](XmlElement& root) -> XmlElement& { return *root.FindElement("Scene"); };
    const struct {
        const char* What;
        Change Make;
    } cases[] = {
        {"an element renamed", [&](XmlElement& root) { scene(root).FindElement("Screen")->SetName("Element"); }},
        {"the root renamed", [](XmlElement& root) { root.SetName("Setter"); }},
        {"a subtree removed", [&](XmlElement& root) { scene(root).FindElement("Element")->Remove(); }},
        {"a subtree moved ahead of its sibling",
         [&](XmlElement& root) { scene(root).Prepend(scene(root).FindElement("Element")->GetNextElement()->Share()); }},
        {"a subtree moved to another parent",
         [&](XmlElement& root) { root.FindElement("Tasks")->Append(scene(root).FindElement("Element")->Share()); }},
        {"a built subtree put in",
         [&](XmlElement& root) {
             // The subtree is built while it belongs to no document, then put in whole, so its
             // nested Click, Setter and Screen must be picked up along with it. The rename comes
             // after the insertion: Click has to leave its list again and appear under Task.
             const XmlElementPtr built = XmlElement::Create("Element");
             built->AppendElement("Click").AppendElement("Setter");
             built->FindElement("Click")->AppendElement("Screen");
             scene(root).FindElement("Element")->AddAfterSelf(built);
             built->FindElement("Click")->SetName("Task");
         }},
        {"a copy put beside its original",
         [&](XmlElement& root) {
             // The copy has the same names and the same Id as the original. It has to be listed
             // right after the original's subtree and before the second Element.
             XmlElement& first = *scene(root).FindElement("Element");
             first.AddAfterSelf(first.Clone());
         }},
        {"an element replaced",
         [&](XmlElement& root) { scene(root).FindElement("Element")->ReplaceWith(XmlElement::Create("Screen")); }},
        {"a parent emptied", [&](XmlElement& root) { scene(root).RemoveNodes(); }},
        {"a renamed element put in",
         [&](XmlElement& root) {
             // The shared pointer keeps the element alive between its removal and its return. It
             // is renamed while outside the tree, so it must come back as a Setter, ahead of the
             // other Setter elements, and no longer be listed as Screen.
             const XmlElementPtr taken = scene(root).FindElement("Screen")->Share();
             taken->Remove();
             taken->SetName("Setter");
             root.Prepend(taken);
         }},
        {"more names changed than the index keeps apart",
         [](XmlElement& root) {
             // Adds forty different names, N0 to N39, between two searches and then drops a whole
             // subtree, so that many new names and a removal have to be taken in together.
             for (int i = 0; i < 40; ++i) {
                 root.AppendElement("N" + std::to_string(i));
             }
             root.FindElement("Scene")->Remove();
         }},
        {"the root's content replaced by a copy of itself",
         [](XmlElement& root) {
             // The copy is made before the root is emptied. Its children are cloned once more on
             // the way in, so that the copy keeps its own children while they are being walked.
             // The names and their order end up as before, but the elements below the root are new
             // ones.
             const XmlElementPtr copy = root.Clone();
             root.RemoveNodes();
             for (const XmlElementPtr& child : copy->GetElements()) {
                 root.Append(child->Clone());
             }
         }},
    };
    // Engine covers the root itself. N3 exists only after the case that adds forty names; in the
    // others its list has to be empty, just like the walk.
    const std::string names[] = {"Engine", "Scene", "Element", "Click", "Setter", "Screen", "Task", "Tasks", "N3"};
    for (const auto& [what, change] : cases) {
        const XmlDocument document = XmlDocument::Parse(text);
        const ElementIndex index(document);
        // Queries also answers for a document without an index, so this makes sure that the
        // comparisons below are about the index.
        ASSERT_EQ(ElementIndex::For(document), &index);
        for (const std::string& name : names) {
            ASSERT_EQ(Addresses(Queries::Elements(document, name)), WalkedElements(document.GetRoot(), name)) << name;
        }
        ASSERT_EQ(Addresses(Queries::AllElements(document)), WalkedElements(document.GetRoot(), ""));
        change(document.GetRoot());
        for (const std::string& name : names) {
            EXPECT_EQ(Addresses(Queries::Elements(document, name)), WalkedElements(document.GetRoot(), name))
                << what << ": " << name;
        }
        EXPECT_EQ(Addresses(Queries::AllElements(document)), WalkedElements(document.GetRoot(), "")) << what;
        std::vector<const XmlElement*> named;
        // Setter is given twice, yet its elements must be visited once each. The elements of both
        // names have to come mixed in document order, not as one name after the other.
        Queries::ForEachElementNamed(document, {"Setter", "Screen", "Setter"},
                                     [&](XmlElement& element) { named.push_back(&element); });
        // The expected list is a walk over the whole tree with the other names struck out, which
        // keeps the order without a second walk function.
        std::vector<const XmlElement*> walkedNamed = WalkedElements(document.GetRoot(), "");
        std::erase_if(walkedNamed, [](const XmlElement* element) {
            return element->GetName() != "Setter" && element->GetName() != "Screen";
        });
        EXPECT_EQ(named, walkedNamed) << what;
        std::vector<const XmlElement*> holdersOfIds;
        // No element here holds more than one Id, so one found attribute corresponds to one holder
        // and the two lists can be compared directly.
        for (const AttributeRef& id : Queries::Attributes(document, "Id")) {
            holdersOfIds.push_back(id.Element.get());
        }
        std::vector<const XmlElement*> walkedHolders = WalkedElements(document.GetRoot(), "");
        std::erase_if(walkedHolders, [](const XmlElement* element) { return !element->HasAttribute("Id"); });
        EXPECT_EQ(holdersOfIds, walkedHolders) << what;
    }
}

/// Each attribute a search by name finds, as its element's address and the attribute's name.
std::vector<std::pair<const XmlElement*, std::string>> Found(const std::vector<AttributeRef>& attributes) {
    // The name is stored as the attribute spells it, prefix included, so a match on x:Id in a
    // search for Id is told apart from a plain Id.
    std::vector<std::pair<const XmlElement*, std::string>> found;
    for (const AttributeRef& attribute : attributes) {
        found.emplace_back(attribute.Element.get(), attribute.Name);
    }
    return found;
}

// The counterpart of Found, read from the tree itself. The predicate receives the full attribute
// name, so the caller decides whether a prefix counts.
std::vector<std::pair<const XmlElement*, std::string>> WalkedAttributes(
    XmlElement& root, const std::function<bool(std::string_view)>& takes) {
    std::vector<std::pair<const XmlElement*, std::string>> found;
    root.ForEachElement([&](XmlElement& element) {
        for (const XmlAttribute& attribute : element.GetAttributes()) {
            if (takes(attribute.Name)) {
                found.emplace_back(&element, attribute.Name);
            }
        }
    });
    return found;
}

/// The attributes of a name come from the index's lists of the elements that hold them, which must follow every
/// attribute a step adds, renames or removes and every element it puts in or takes out, once they have been read.
TEST(ElementIndex, ListsTheAttributesThatAWalkOfTheChangedDocumentWouldFind) {
    // Before any change a search for Id finds five attributes, one of them x:Id, while Key finds
    // two and Target one.
    const std::string text = "<Engine Id='e'><Scene Key='s'><Element Id='a' Key='k'><Click><Setter Target='a'/>"
                             "<Setter x:Id='n' xmlns:x='urn:x'/></Click></Element><Element Id='b'/><Screen/></Scene>"
                             "<Tasks><Task Id='t'/></Tasks></Engine>";
    using Change = std::function<void(XmlElement & root)>;
    const auto scene = [](XmlElement& root) -> XmlElement& { return *root.FindElement("Scene"); };
    const auto first = [&](XmlElement& root) -> XmlElement& { return *scene(root).FindElement("Element"); };
    const struct {
        const char* What;
        Change Make;
    } cases[] = {
        {"an attribute added", [&](XmlElement& root) { scene(root).FindElement("Screen")->AddAttribute("Id", "c"); }},
        {"an attribute set anew and one set again",
         [&](XmlElement& root) {
             // Tasks has no Key yet, so this call adds one and Tasks becomes a holder. The first
             // Element already has a Key, so the second call changes a value and must not list it
             // twice.
             root.FindElement("Tasks")->SetAttribute("Key", "tasks");
             first(root).SetAttribute("Key", "again");
         }},
        {"an attribute renamed to the name and one away from it",
         [&](XmlElement& root) {
             // The first rename takes the element from the holders of Key and gives it to those of
             // Target. The other attribute is added under Name and becomes an Id before the next
             // search.
             first(root).RenameAttribute("Key", "Target");
             scene(root).FindElement("Screen")->AddAttribute("Name", "screen");
             scene(root).FindElement("Screen")->RenameAttribute("Name", "Id");
         }},
        {"an attribute moved to the end",
         [&](XmlElement& root) {
             // The element leaves the holders of Id and joins them again, with Id now standing
             // after Key. It must be listed once, at its old place among the elements.
             const std::optional<std::string> id = first(root).RemoveAttribute("Id");
             first(root).AddAttribute("Id", *id);
         }},
        {"attributes removed",
         [&](XmlElement& root) {
             // One attribute goes by name from the root, then the second Element loses its whole
             // list in a single call.
             root.RemoveAttribute("Id");
             scene(root).FindElement("Element")->GetNextElement()->RemoveAttributes();
         }},
        {"an element with attributes removed", [&](XmlElement& root) { first(root).Remove(); }},
        {"a copy put ahead of its original", [&](XmlElement& root) { first(root).AddBeforeSelf(first(root).Clone()); }},
        {"an element moved ahead of the elements before it",
         [&](XmlElement& root) { root.Prepend(root.FindElement("Tasks")->Share()); }},
        {"an element given attributes before it is put in",
         [&](XmlElement& root) {
             // The attributes are given both at creation and afterwards, while the element is in
             // no document. Putting it in has to bring its Target and Id along, and also the Key
             // of the Click inside it.
             const XmlElementPtr built = XmlElement::Create("Setter", {{"Target", "b"}});
             built->AddAttribute("Id", "built");
             built->AppendElement("Click").AddAttribute("Key", "inner");
             scene(root).Prepend(built);
         }},
        {"an element put in and given attributes after",
         [&](XmlElement& root) {
             // The reverse order of the case above: the element enters without attributes, and
             // each one added later has to be noticed on its own.
             XmlElement& added = scene(root).AppendElement("Setter");
             added.AddAttribute("Key", "later");
             added.AddAttribute("Id", "later");
         }},
        {"an element taken out, given attributes and put back elsewhere",
         [&](XmlElement& root) {
             // Screen holds no attributes at the first reading and gets its Id while outside the
             // tree, so the new holder can be learnt of only when it is put back, now at the end
             // of the root.
             const XmlElementPtr taken = scene(root).FindElement("Screen")->Share();
             taken->Remove();
             taken->AddAttribute("Id", "moved");
             root.Append(taken);
         }},
        {"an element given an attribute and taken out",
         [&](XmlElement& root) {
             // The element becomes a holder of Id and then leaves the document, so nothing of it
             // may remain in the list.
             XmlElement& screen = *scene(root).FindElement("Screen");
             screen.AddAttribute("Id", "gone");
             screen.Remove();
         }},
    };
    // The inner lambda captures a view, not a copy, so the text behind the name must outlive the
    // predicate. The names used here are literals.
    const auto hasLocalName = [](std::string_view localName) {
        return [localName](std::string_view name) { return XmlLocalName(name) == localName; };
    };
    // Unlike the search by local name, this one goes by full names: x:Id is taken and a plain Id
    // is not.
    const auto isOneOf = [](std::string_view name) { return name == "Key" || name == "Target" || name == "x:Id"; };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        const XmlDocument document = XmlDocument::Parse(text);
        XmlElement& root = document.GetRoot();
        const ElementIndex index(document);
        for (int reading = 0; reading < 2; ++reading) {
            // Read once before the change and once after it, and again after a search that visits every element.
            if (reading == 1) {
                change(root);
            }
            // No Name attribute exists at either reading, so its list has to be empty even in the
            // case that adds one and renames it away in between.
            for (const std::string_view name : {"Id", "Key", "Target", "Name"}) {
                EXPECT_EQ(Found(Queries::Attributes(document, name)), WalkedAttributes(root, hasLocalName(name)))
                    << name;
            }
            // Key is asked for twice and must not be reported twice. Attributes of different names
            // come in document order.
            EXPECT_EQ(Found(Queries::AttributesNamed(document, {"Key", "Target", "x:Id", "Key"})),
                      WalkedAttributes(root, isOneOf));
            Queries::ForEachElement(document, [](XmlElement&) {});
            EXPECT_EQ(Found(Queries::Attributes(document, "Id")), WalkedAttributes(root, hasLocalName("Id")));
        }
    }
}

/// An attribute that a search found is read and changed where it stands now, after the attributes around it moved.
TEST(AttributeRef, ReachesItsAttributeAfterTheOthersMoved) {
    const XmlDocument document = XmlDocument::Parse("<Engine><Setter A='1' B='2' Target='t' /></Engine>");
    const ElementIndex index(document);
    const std::vector<AttributeRef> targets = Queries::Attributes(document, "Target");
    ASSERT_EQ(targets.size(), 1U);
    XmlElement& setter = *targets.front().Element;
    // Target starts as the third attribute, becomes the second when A goes, and stays there while
    // B is renamed and a new A joins the end.
    setter.RemoveAttribute("A");
    EXPECT_EQ(targets.front().Value(), "t");
    setter.RenameAttribute("B", "C");
    setter.AddAttribute("A", "3");
    // Value gives access to the string held by the element, so the assignment shows up when the
    // element is written out.
    targets.front().Value() = "changed";
    EXPECT_EQ(setter.ToString(), R"(<Setter C="2" Target="changed" A="3" />)");
    // The place it stood in is taken by another attribute once it has moved to the end.
    const std::optional<std::string> target = setter.RemoveAttribute("Target");
    setter.AddAttribute("B", "4");
    setter.AddAttribute("Target", *target);
    // The list now reads C, A, B, Target, so the second place, where Target stood, holds A. The
    // value must still be found by name.
    EXPECT_EQ(targets.front().Value(), "changed");
    setter.RemoveAttribute("Target");
    // With no Target left there is nothing to refer to, and reading throws instead of returning a
    // neighbour's value.
    EXPECT_THROW(targets.front().Value(), Exception);
}

/// An attribute that a search found is read where it was found for as long as no element's attributes have been
/// added to, taken from or renamed; after any such change, on its own element or another, it is looked up again.
TEST(AttributeRef, ReadsWhatTheElementHoldsNowAfterEachChangeOfItsAttributes) {
    using Change = std::function<void(XmlElement & setter, XmlElement & other)>;
    // Attributes taken away are kept, so that where they were still reads as they were.
    std::vector<XmlAttribute> taken;
    const struct {
        const char* What;
        Change Make;
    } cases[] = {
        {"values changed in place", [](XmlElement& setter, XmlElement&) { setter.SetAttribute("Target", "set"); }},
        {"an attribute added, which moves the list",
         [](XmlElement& setter, XmlElement&) { setter.AddAttribute("C", "3"); }},
        {"one set anew, which adds it", [](XmlElement& setter, XmlElement&) { setter.SetAttribute("C", "3"); }},
        {"one before it removed", [](XmlElement& setter, XmlElement&) { setter.RemoveAttribute("A"); }},
        {"it removed", [](XmlElement& setter, XmlElement&) { setter.RemoveAttribute("Target"); }},
        {"it renamed", [](XmlElement& setter, XmlElement&) { setter.RenameAttribute("Target", "Old"); }},
        {"it renamed and another renamed to its name",
         [](XmlElement& setter, XmlElement&) {
             // Target has to give up its name before B can take it. The reference goes by name, so
             // from now on it must read 2, the value that B had.
             setter.RenameAttribute("Target", "Old");
             setter.RenameAttribute("B", "Target");
         }},
        {"all taken away", [&taken](XmlElement& setter, XmlElement&) { taken = setter.RemoveAttributes(); }},
        {"all taken and given back in another order",
         [](XmlElement& setter, XmlElement&) {
             // Turning A, Target, B around gives B, Target, A, so Target returns to the same
             // middle place, but in a list that has been filled anew.
             std::vector<XmlAttribute> attributes = setter.RemoveAttributes();
             for (auto attribute = attributes.rbegin(); attribute != attributes.rend(); ++attribute) {
                 setter.AddAttribute(attribute->Name, attribute->Value);
             }
         }},
        {"another element's attribute renamed, then its own removed and put back elsewhere",
         [](XmlElement& setter, XmlElement& other) {
             // The change on the other element comes first, so the reference has to cope with
             // changes in two places before it is read again. The setter ends up as B, Target, and
             // the added exclamation mark tells the new value from the old one.
             other.RenameAttribute("Target", "Old");
             const std::optional<std::string> target = setter.RemoveAttribute("Target");
             setter.RemoveAttribute("A");
             setter.AddAttribute("Target", *target + "!");
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        const XmlDocument document =
            XmlDocument::Parse("<Engine><Setter A='1' Target='t' B='2' /><Other Target='o' /></Engine>");
        const ElementIndex index(document);
        // The search looks into values. The Target of Other holds o and so does not match,
        // although its name contains a t, which leaves exactly one result.
        const std::vector<AttributeRef> targets = Queries::AttributesContaining(document, "t");
        ASSERT_EQ(targets.size(), 1U);
        XmlElement& setter = *targets.front().Element;
        change(setter, *document.GetRoot().FindElement("Other"));
        // A fresh lookup on the element says what is right. It gives null in three cases: Target
        // removed, renamed to Old, or taken away with all the others.
        if (const std::string* now = setter.FindAttribute("Target")) {
            EXPECT_EQ(targets.front().Value(), *now);
            // Reading alone could succeed on the place where the attribute used to be. Writing and
            // asking the element again proves that the reference leads to the current one.
            targets.front().Value() = "written";
            EXPECT_EQ(setter.GetAttribute("Target"), "written");
        } else {
            EXPECT_THROW(targets.front().Value(), Exception);
        }
    }
}

/// An index answers for its own document only, and only while it lives.
TEST(ElementIndex, AnswersForItsOwnDocumentWhileItLives) {
    const XmlDocument indexed = XmlDocument::Parse("<Engine><Task/></Engine>");
    const XmlDocument other = XmlDocument::Parse("<Engine><Task/><Task/></Engine>");
    {
        const ElementIndex index(indexed);
        EXPECT_EQ(ElementIndex::For(other), nullptr);
        // A document without an index is still searched, and the index of the other document must
        // not be used for it.
        EXPECT_EQ(Queries::Elements(other, "Task").size(), 2U);
        // Both documents have the name Task, so a mix-up between them would show in the next
        // count.
        other.GetRoot().AppendElement("Task");
        EXPECT_EQ(Queries::Elements(indexed, "Task").size(), 1U);
        {
            // The document of an index made meanwhile is answered by that one; the first still hears its own.
            const ElementIndex inner(other);
            // The two parsed elements and the one appended before this index was made give three.
            EXPECT_EQ(Queries::Elements(other, "Task").size(), 3U);
            indexed.GetRoot().FindElement("Task")->SetName("Mission");
        }
        // A rename alone, with nothing put in that would have the names read again anyway.
        EXPECT_EQ(Queries::Elements(indexed, "Task").size(), 0U);
        EXPECT_EQ(Queries::Elements(indexed, "Mission").size(), 1U);
        {
            const ElementIndex inner(other);
            // AppendElement returns the new element, so the second Task ends up inside the first.
            // Both are added while the more recent index belongs to the other document.
            indexed.GetRoot().AppendElement("Task").AppendElement("Task");
        }
        EXPECT_EQ(Queries::Elements(indexed, "Task").size(), 2U);
        EXPECT_EQ(Queries::Elements(indexed, "Mission").size(), 1U);
        // Engine, Mission and the two nested Task elements make four, so the root is counted.
        EXPECT_EQ(Queries::AllElements(indexed).size(), 4U);
        // Emptied while the index still lives, so the count of one at the end can come only from
        // the element appended after the index is gone.
        indexed.GetRoot().RemoveNodes();
    }
    EXPECT_EQ(ElementIndex::For(indexed), nullptr);
    indexed.GetRoot().AppendElement("Task");
    EXPECT_EQ(Queries::Elements(indexed, "Task").size(), 1U);
}

} // namespace
} // namespace Zemra::Zarar::Converter::Helpers
