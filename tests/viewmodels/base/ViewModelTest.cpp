/*
 * Starts an engine or a small lab, works its view models directly, and checks what they then hold,
 * announce and save: activation, ids and scopes, tags, focus and dragging, fields with handlers,
 * collections, actions, targets and a type converter. Handlers append words to the shared Notes,
 * and tests compare that whole list, so both a missing and an extra announcement fail. The
 * randomised collection tests draw from fixed seeds, apply each change to the collection and to
 * plain containers beside it, and compare the two after the step. Where a test saves and resumes,
 * it looks its view models up again by id, since the earlier references belong to the lab before
 * the resume.
 */
#include <map>
#include <random>
#include <set>

#include "core/collections/ObservableDictionary.h"
#include "core/converters/ConverterFactory.h"
#include "core/properties/PropertyText.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/PopupManager.h"
#include "model/Models.h"
#include "model/actions/ConditionsDependantModel.h"
#include "model/conditions/ConditionModels.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/ConditionsDependant.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so Notes starts empty in each; a test that
// compares Notes in several rounds has to clear it itself or count on it growing.
class ViewModelTest : public Testing::EngineFixture {
protected:
    // Builds a field from a model that carries nothing but its id, so type, value and handler stay
    // unset. The parent decides the scope in which the id is registered: two fields may both be
    // "Twin" when their parents are in different scopes. A null parent is passed through on
    // purpose, as one test expects the constructor to refuse it.
    Ref<Field> MakeField(const std::string& id, Ptr<IViewModel> parent) {
        const auto model = Make<Model::FieldModel>();
        model->Id = id;
        return Make<Field>(*model, parent);
    }

    // The text is captured by value, so callers may pass a temporary. The callback writes through
    // this, so it must not run after the fixture is gone.
    Callback Note(std::string text) {
        return {Testing::Owner(), [this, text] { Notes.push_back(text); }};
    }

    // What the handlers said, in the order in which they were called. The order is part of what is
    // checked, so a handler attached earlier or later in a test can change the expected list.
    std::vector<std::string> Notes;
};

// The handlers are attached after the field is made and still hear "loaded", so loading belongs to
// the first activation and not to construction. The second activation gives "activated" without
// another "loaded".
TEST_F(ViewModelTest, LoadsOnceAndGuardsEachStepOfItsLife) {
    Start("");
    const Ref<Field> field = MakeField("F", GetEngine());
    field->Loaded += {field, [&] { Notes.push_back("loaded"); }};
    field->Activated += {field, [&] { Notes.push_back("activated"); }};
    field->Deactivated += {field, [&] { Notes.push_back("deactivated"); }};

    // Writing IsActive acts as Activate and Deactivate do: this line loads and activates, so the
    // Activate that follows is one too many and throws. The refused calls leave no note and no
    // change, which is why the plain Deactivate after them still works.
    field->Set(Base::IsActiveProperty, true);
    EXPECT_THAT(Testing::FailureOf([&] { field->Activate(); }), HasSubstr("Field 'F' error: Tried to activate"));
    EXPECT_THAT(Testing::FailureOf([&] { field->Destroy(); }), HasSubstr("has not been deactivated first"));
    field->Deactivate();
    EXPECT_THROW(field->Deactivate(), ElementException);
    field->Activate();
    field->Set(Base::IsActiveProperty, false);
    EXPECT_THAT(Notes, ElementsAre("loaded", "activated", "deactivated", "activated", "deactivated"));

    // Destroying twice is allowed, unlike activating or deactivating twice. After the first call
    // the parent is gone and the id is free in the lookup.
    field->Destroy();
    field->Destroy();
    EXPECT_FALSE(field->GetParent());
    EXPECT_FALSE(FindOrNull("F"));
    // A slash joins the ids of a full id, as in "Lab/Right/Knob", so it cannot stand inside one.
    // The refusals come from the constructor, before there is a field to destroy.
    EXPECT_THROW(MakeField("no/slash", GetEngine()), ElementException);
    EXPECT_THROW(MakeField("Orphan", nullptr), ElementException);
}

TEST_F(ViewModelTest, AnIdHoldsOnlyLettersDigitsConnectorsHyphensAndBlanksOfAnyScript) {
    Start("");
    // The accepted ids reach past ASCII: Cyrillic letters, a Thai letter with its vowel mark, and
    // a connector other than the underscore as the first character. Each field is destroyed at
    // once, so none stays registered.
    for (const std::string id : {"Flask 2", "under_score-and-hyphen", "Kolbenü", "Фласк", "กิ", "‿joined"}) {
        EXPECT_NO_THROW(MakeField(id, GetEngine())->Destroy()) << id;
    }
    // Near misses of the accepted ids: a tab is refused though a blank passes, "café!" fails for
    // its exclamation mark and not for its accented letter, and "½" is a number character but not
    // a digit.
    for (const std::string id : {"a.b", "no/slash", "tab\there", "semi;colon", "café!", "½"}) {
        EXPECT_THAT(Testing::FailureOf([&] { MakeField(id, GetEngine()); }), HasSubstr("Invalid Id ('" + id + "')"))
            << id;
    }
}

TEST_F(ViewModelTest, ScopesKeepEqualIdsApartAndTheFirstOfADuplicateWins) {
    StartScene(R"(<Element Id="Left" IsScope="true"><Elements><Element Id="Knob"/></Elements></Element>
                  <Element Id="Right" IsScope="true"><Elements><Element Id="Knob"/></Elements></Element>)");
    // Looks Knob up through the scope of the named element, since both knobs have the same id and
    // no lookup from the engine reaches them.
    const auto knobOf = [&](const std::string& id) { return Find<Element>(id).GetLookup()->GetValue<Element>("Knob"); };
    EXPECT_EQ(knobOf("Right")->GetFullId(), "EngineRoot/" + GetEngine().GetId() + "/Lab/Right/Knob");
    EXPECT_TRUE(knobOf("Left") != knobOf("Right"));
    // A lookup goes outwards: from inside Left it finds Right, which stands in the enclosing
    // scope. The next check shows that it does not go inwards, so Knob is not found from outside
    // its scope.
    EXPECT_TRUE(knobOf("Left")->GetLookup()->Find("Right"));
    EXPECT_FALSE(FindOrNull("Knob"));

    const Ref<Field> first = MakeField("Twin", GetEngine());
    // The second Twin is made all the same, but is not registered and the log says so. Destroying
    // it must not take the first one's registration away, which the last check of this test
    // confirms.
    MakeField("Twin", GetEngine())->Destroy();
    EXPECT_TRUE(Log.Contains("Cannot register object with Id 'Twin' because object with same Id already exists"));
    EXPECT_TRUE(FindOrNull("Twin") == first);
}

// The shelf is hidden and the jar is not, so the jar's visibility in the hierarchy can only come
// from its parent. The jar is listed among the focusables while hidden, once.
TEST_F(ViewModelTest, VisibilityTagsAndFocusabilityFollowTheTree) {
    StartScene(R"(<Element Id="Shelf" IsVisible="false"><Elements>
                    <Element Id="Jar" Tags="a;b;b" IsFocusable="true"/></Elements></Element>)");
    Element& jar = Find<Element>("Jar");
    EXPECT_EQ(std::ranges::count(*GetEngine().GetFocusables(), Ptr<Focusable>(jar)), 1);
    // The count of elements under one tag. It is also asked for tags that no element has any more,
    // where the answer is a collection of zero and not an error.
    const auto tagged = [&](const std::string& tag) { return GetEngine().GetTagLookup()->At(tag)->GetCount(); };
    EXPECT_FALSE(jar.IsVisibleInHierarchy());
    Find<Element>("Shelf").SetIsVisible(true);
    EXPECT_TRUE(jar.IsVisibleInHierarchy());

    // The new tags replace the old ones: "a" loses the jar, "c" gains it, and "b", which the
    // document gave twice, counts the jar once. With duplicates counted, "b" would be 2.
    jar.SetTags({"b", "c"});
    EXPECT_THAT((std::vector{tagged("a"), tagged("b"), tagged("c")}), ElementsAre(0, 1, 1));
    EXPECT_THROW(jar.Show(), ElementException);

    // Deactivation comes before Destroy because destroying an active view model throws. Destroy
    // then has to take the jar out of the tag lookup and of the focusables, or both would go on
    // listing a dead element.
    jar.Deactivate();
    EXPECT_FALSE(jar.IsShowing());
    jar.Destroy();
    EXPECT_EQ(tagged("b"), 0);
    EXPECT_FALSE(GetEngine().GetFocusables()->Contains(jar));
}

TEST_F(ViewModelTest, EachElementReadsItsOwnTextsWhereOthersOfItsClassHoldTheDefault) {
    // The first element's texts are not the defaults; the ones after it mix the model's own texts, other texts
    // that read as the defaults, and the first element's texts again.
    StartScene(R"(<Element Id="B" IsFocusable="true" AllowTrashing="false" EmphasisDuration="0"/>
                  <Element Id="A"/>
                  <Element Id="C" IsFocusable=" false " AllowTrashing="True" EmphasisDuration="00"/>
                  <Element Id="D" IsFocusable="true" AllowTrashing="false" EmphasisDuration="2"/>)");
    const auto texts = [&](const std::string& id) {
        const Element& element = Find<Element>(id);
        return Format("{0} {1} {2}", element.IsFocusable(), element.GetAllowTrashing(), element.GetEmphasisDuration());
    };
    // A has no attributes and so shows the defaults, False True 0. C spells the same values
    // otherwise: " false " with blanks reads as False, "True" as True and "00" as 0. B and D
    // differ from the defaults, so an element that took another's texts would show it.
    EXPECT_THAT((std::vector{texts("B"), texts("A"), texts("C"), texts("D")}),
                ElementsAre("True False 0", "False True 0", "False True 0", "True False 2"));
    // A text that reads as the default is kept as the author wrote it.
    EXPECT_THAT(Save(), HasSubstr(R"(IsFocusable=" false ")"));
    EXPECT_THAT(Save(), HasSubstr(R"(AllowTrashing="True" )"));
    EXPECT_THAT(Save(), HasSubstr(R"(EmphasisDuration="00")"));
}

/// What an element writes into its model is the text of its value, whatever the model held before; where that is the
/// very text the model holds, as it is for most elements just read from their document, the model keeps its own copy.
TEST_F(ViewModelTest, AModelTakesTheTextOfEachValueWrittenAndKeepsItsOwnCopyOfTheSameText) {
    // One scene with the element E, the property to write, and another text for it. The other text
    // must stand for a different value than the scene's, because the test requires the two model
    // texts to differ.
    struct Case {
        const char* Element;
        const char* Property;
        const char* Other;
    };
    // Truth values, lists of tags and a list of one, each as the writer of the text spells it and otherwise.
    const Case cases[] = {
        {R"(<Element Id="E" AllowTrashing="false"/>)", "AllowTrashing", "true"},
        {R"(<Element Id="E" AllowTrashing="False"/>)", "AllowTrashing", "true"},
        {R"(<Element Id="E" IsFocusable="true"/>)", "IsFocusable", "false"},
        {R"(<Element Id="E" Tags="Spot"/>)", "Tags", "Spot;Jar"},
        {R"(<Element Id="E" Tags="Spot;Jar"/>)", "Tags", "Jar"},
        {R"(<Element Id="E" Tags="Spot ; Jar;"/>)", "Tags", "Spot"},
        {R"(<Placeholder Id="E" AcceptsTags="Jar"/>)", "AcceptsTags", "Cup;Jar"},
        {R"(<Container Id="E" IsPickUpAllowed="false" MaxAmount="0.08"/>)", "IsPickUpAllowed", "true"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Element);
        StartScene(test.Element);
        Base& element = Find<Base>("E");
        const DependencyProperty& property = element.GetProperty(test.Property);
        // The model's member has the same name as the property but holds text, so the test can
        // read and write it without going through the element.
        const Member& member = *element.GetModel().RuntimeType().FindMember(test.Property);
        const auto modelText = [&] { return member.Get(element.GetModel()); };
        const auto textOfValue = [&] {
            return Core::PropertyText::ToModelText(property, element.GetValueAnyType(property)).GetText();
        };
        // The model may have been respelled at the start. The first two cases are the same truth
        // value, written "false" and "False", and in both the model must hold the one text that
        // ToModelText gives for it.
        EXPECT_EQ(modelText().GetText(), textOfValue());
        const std::string first = modelText().GetText();

        // Another value, then the first one again, each as its own text.
        element.SetValueFromString(property, std::string(test.Other));
        const std::string other = textOfValue();
        EXPECT_EQ(modelText().GetText(), other);
        EXPECT_NE(other, first);
        element.SetValueFromString(property, first);
        EXPECT_EQ(modelText().GetText(), textOfValue());
        EXPECT_EQ(modelText().GetText(), first);

        // A model that already holds the text of the value written keeps its own copy of it.
        member.Set(element.GetModel(), Value(std::string(other)));
        // The model was just given the other text behind the element's back, while the element
        // still holds the first value. The write below is therefore a real change of the element's
        // value that finds its text already in the model. The address, and not only the content,
        // is compared: an equal text put in its place would pass the content check and fail this
        // one.
        const std::string* const kept = &modelText().GetText();
        element.SetValueFromString(property, std::string(test.Other));
        EXPECT_EQ(modelText().GetText(), other);
        EXPECT_EQ(&modelText().GetText(), kept);
        Stop();
    }
}

TEST_F(ViewModelTest, DraggingIsAllowedOnlyWhereTheLearnerCanReachTheObject) {
    // Each row starts its own lab, does what Then says, and gives the answer expected. In Walking
    // a draggable cup that is also focusable cannot be dragged, and one that is not focusable can.
    // In Classic a cup on a focusable shelf waits until that shelf is focused. A hidden parent, a
    // surface that is not clickable, a full-screen popup and a deactivated cup each prevent the
    // drag.
    const struct {
        std::string Navigation, Scene, Then;
        bool IsDragEnabled;
    } cases[] = {
        {"Pointing", R"(<Element Id="Cup" IsDraggable="true"/>)", "", true},
        {"Pointing", R"(<Element Id="Cup"/>)", "", false},
        {"Pointing", R"(<Element Id="Shelf" IsVisible="false"><Elements><Element Id="Cup" IsDraggable="true"/>
                        </Elements></Element>)",
         "", false},
        {"Walking", R"(<Element Id="Cup" IsDraggable="true" IsFocusable="true"/>)", "", false},
        {"Walking", R"(<Element Id="Cup" IsDraggable="true"/>)", "", true},
        {"Classic", R"(<Element Id="Shelf" IsFocusable="true"><Elements><Element Id="Cup" IsDraggable="true"/>
                       </Elements></Element>)",
         "", false},
        {"Classic", R"(<Element Id="Shelf" IsFocusable="true"><Elements><Element Id="Cup" IsDraggable="true"/>
                       </Elements></Element>)",
         "focus the shelf", true},
        {"Pointing", R"(<Surface Id="Bench" IsClickable="false"><Elements><Element Id="Cup" IsDraggable="true"/>
                        </Elements></Surface>)",
         "", false},
        {"Pointing", R"(<Element Id="Cup" IsDraggable="true"/>)", "open a full-screen popup", false},
        {"Pointing", R"(<Element Id="Cup" IsDraggable="true"/>)", "deactivate", false},
    };
    for (const auto& [navigation, scene, then, isDragEnabled] : cases) {
        SCOPED_TRACE(navigation + " " + scene + " " + then);
        // Set before the start, because the navigation mode belongs to the settings with which the
        // lab starts. It is written again for each row, so no row inherits the mode of the one
        // before.
        SettingsAttributes = "NavigationMode=\"" + navigation + "\"";
        StartScene(scene);
        Element& cup = Find<Element>("Cup");
        // A row whose Then is empty matches no branch and is checked as it started. After the
        // focus a step is run before the check; the popup and the deactivation are checked at
        // once.
        if (then == "focus the shelf") {
            Find<Element>("Shelf").Focus(true);
            Step();
        } else if (then == "open a full-screen popup") {
            GetEngine().GetPopupManager()->SetFullScreenPopupVisible("Map", true);
        } else if (then == "deactivate") {
            cup.Deactivate();
        }
        // The first is the state that the element keeps, the second is worked out at the call.
        // Their agreement shows that the kept state followed the change made above.
        EXPECT_EQ(cup.IsDragEnabled(), isDragEnabled);
        EXPECT_EQ(cup.CalculateDragEnabledState(), isDragEnabled);
        Stop();
    }
}

TEST_F(ViewModelTest, ADragMovesThePlayersItemAndTheCursorOnlyWhileActive) {
    StartScene(R"(<Element Id="Cup" IsDraggable="true"/><Element Id="Jar" IsFocusable="true"/>)");
    Element& cup = Find<Element>("Cup");
    Player& player = *GetEngine().GetPlayer();
    // Starting a drag changes three things together: the player's dragging item, the player's own
    // cursor flag and the platform's cursor. Ending it moves the item to the last dragged one and
    // brings both cursors back.
    cup.SetIsOnDragging(true);
    EXPECT_TRUE(player.GetDraggingItem() == &cup);
    EXPECT_FALSE(player.IsCursorVisible());
    EXPECT_FALSE(Kelvo::Input::IsCursorVisible());
    cup.SetIsOnDragging(false);
    EXPECT_FALSE(player.GetDraggingItem());
    EXPECT_TRUE(player.GetLastDraggedItem() == &cup);
    EXPECT_TRUE(player.IsCursorVisible());
    EXPECT_TRUE(Kelvo::Input::IsCursorVisible());

    Element& jar = Find<Element>("Jar");
    jar.Focused += {Testing::Owner(), [this] { Notes.push_back("focused"); }};
    jar.Defocused += {Testing::Owner(), [this] { Notes.push_back("defocused"); }};
    // Made examinable before the focus comes and goes, so that the false below shows that losing
    // the focus ended it.
    jar.SetIsExaminable(true);
    jar.SetIsFocused(true);
    jar.SetIsFocused(false);
    EXPECT_FALSE(jar.IsExaminable());
    EXPECT_THAT(Notes, ElementsAre("focused", "defocused"));

    // Once inactive, the same setters must leave the player, the cursor and the focus events
    // alone, so Notes still holds the two words from before.
    cup.Deactivate();
    jar.Deactivate();
    cup.SetIsOnDragging(true);
    jar.SetIsFocused(true);
    EXPECT_FALSE(player.GetDraggingItem());
    EXPECT_TRUE(player.IsCursorVisible());
    EXPECT_THAT(Notes, ElementsAre("focused", "defocused"));
}

TEST_F(ViewModelTest, AFieldConvertsItsValueAndRunsItsHandler) {
    // Declared before the failing write, so that the log entry is expected by the time it comes.
    Testing::ExpectLogged("Could not parse value [many] as type [System.Int32].");
    Start(R"(<Fields><Field Id="Copy" Type="string"/>
               <Field Id="Count" Type="int" Value="7"><ChangedHandler>
                 <Setter Target="{Binding Value, ElementId=Copy}" Value="{Binding Value, ElementId=Count}"/>
               </ChangedHandler></Field></Fields>)");
    Field& count = Find<Field>("Count");
    // The text "7" was converted to the field's type at the start. Copy is still empty, so taking
    // the initial value does not run the changed handler.
    EXPECT_EQ(count.GetValue(), Value(7));
    EXPECT_EQ(Find<Field>("Copy").GetValue(), Value());

    // The int field keeps 2 of 2.5, and its handler then writes that 2 to Copy, whose type is
    // string, so it arrives as "2". The handler thus sees the converted value, not the one that
    // was passed.
    count.SetValue(2.5);
    EXPECT_EQ(Find<Field>("Copy").GetValue(), Value("2"));
    // A value that cannot be parsed throws and leaves the field as it was, at 2.
    EXPECT_ANY_THROW(count.SetValue("many"));
    EXPECT_EQ(count.GetTranslatedValue(), Value(2));
}

// A field that the document gave no handler, as most are, is given one later, as the authoring link does: it runs
// the handler from then on, and the save keeps it.
TEST_F(ViewModelTest, AFieldGivenAHandlerAfterItsStartRunsItAndSavesIt) {
    // Other only carries a handler to borrow: it reads Count and writes Copy, and so works for
    // Count without change. Count itself starts without one, and the first change below must leave
    // Copy empty.
    Start(R"(<Fields><Field Id="Copy" Type="string"/><Field Id="Count" Type="int" Value="7"/>
               <Field Id="Other"><ChangedHandler>
                 <Setter Target="{Binding Value, ElementId=Copy}" Value="{Binding Value, ElementId=Count}"/>
               </ChangedHandler></Field></Fields>)");
    Find<Field>("Count").SetValue(1);
    EXPECT_EQ(Find<Field>("Copy").GetValue(), Value());
    Find<Field>("Count").SetChangedHandler(Find<Field>("Other").GetChangedHandler());
    Find<Field>("Count").SetValue(2);
    EXPECT_EQ(Find<Field>("Copy").GetValue(), Value("2"));

    // The new handler has to come back from the save, so Count and Copy are looked up anew. The
    // value 3 differs from the saved 2, so the write is a change and runs the handler.
    Resume();
    ASSERT_TRUE(Find<Field>("Count").GetChangedHandler());
    Find<Field>("Count").SetValue(3);
    EXPECT_EQ(Find<Field>("Copy").GetValue(), Value("3"));
}

TEST_F(ViewModelTest, ChangesOfACollectionReachTheSaveInOrder) {
    Start(R"(<Fields><Field Id="A"/><Field Id="B"/><Field Id="C"/></Fields>)");
    BaseCollection<Field>& fields = *GetEngine().GetFields();
    fields.Activate();
    // The item is already active when the insertion is announced, as the collection itself is
    // active. A follower may use it at once.
    fields.OnItemInsert += {Testing::Owner(), [](auto&, int, Ptr<DependencyObject> item) {
                                EXPECT_TRUE(CastOrThrow<Field>(item).IsActive());
                            }};
    // From A B C, inserting D at 1 gives A D B C, moving 3 to 0 gives C A D B, and removing B
    // leaves C A D. The save has to show that same order, so the changes must reach the model one
    // by one and at the right places.
    const Ptr<Field> removed = fields["B"];
    fields.Insert(1, MakeField("D", fields));
    fields.MoveItem(3, 0);
    fields.Remove(removed);
    EXPECT_FALSE(removed->IsActive());
    fields.Deactivate();

    std::string order;
    for (const Ptr<Field> field : *Resume().GetFields()) {
        order += field->GetId();
    }
    EXPECT_EQ(order, "CAD");
}

TEST_F(ViewModelTest, ACollectionRefusesForGoodAnIdThatTwoItemsShared) {
    StartScene(R"(<Element Id="Left" IsScope="true"/><Element Id="Right" IsScope="true"/>)");
    const auto items = Make<Tirnel::Collection<Field>>();
    const auto lookUp = [&](const std::string& id) { return items->GetValue(id); };
    // The two fields come from different scopes, because in one scope the second Twin would not be
    // registered. The collection is made apart from any scope and is the only place where the two
    // ids meet.
    const Ref<Field> first = MakeField("Twin", Find<Element>("Left"));
    const Ref<Field> second = MakeField("Twin", Find<Element>("Right"));
    items->Add(first);
    // The same item added twice is no conflict: after one removal the other entry still answers to
    // the id.
    items->Add(first);
    items->Remove(first);
    EXPECT_EQ(lookUp("Twin"), Value(first));
    items->Add(second);
    EXPECT_EQ(Testing::FailureOf([&] { lookUp("Twin"); }),
              "PlatformException: Multiple items were added for key: Twin");
    // Neither taking both items out nor clearing lifts the refusal: once two different items
    // shared an id, asking for it throws for as long as the collection lives. A lookup for an id
    // that was merely never added gives an empty value instead.
    items->Remove(first);
    items->Remove(second);
    EXPECT_THROW(lookUp("Twin"), PlatformException);
    items->Clear();
    EXPECT_THROW(lookUp("Twin"), PlatformException);

    // An item is found by the id with which it came in. Renamed to "New" it still answers to
    // "Old", and its removal has to clear "Old", or the collection would go on finding an item
    // that it no longer holds.
    const Ref<Field> renamed = MakeField("Old", GetEngine());
    items->Add(renamed);
    renamed->SetId("New");
    EXPECT_EQ(lookUp("Old"), Value(renamed));
    EXPECT_EQ(lookUp("New"), Value());
    items->Remove(renamed);
    EXPECT_EQ(lookUp("Old"), Value());
}

// A collection's index of its items starts as a short list, moves into tables once more items come than the list
// holds, and those grow as items come and move entries back when one goes: however few or many items, added twice,
// taken out, renamed or cleared, it finds each as a plain model of the index does. Twelve fields share three ids in
// four scopes; in the larger lab, more fields of ids of their own come and go in turns of mostly adding and mostly
// taking out, past the short list's items and back.
TEST_F(ViewModelTest, ACollectionFindsItsItemsByIdHoweverFewOrManyComeAndGo) {
    StartScene(R"(<Element Id="S0" IsScope="true"/><Element Id="S1" IsScope="true"/>
                  <Element Id="S2" IsScope="true"/><Element Id="S3" IsScope="true"/>)");
    const std::array<std::string, 3> ids{"A", "B", "C"};
    // Twelve fields give only shared ids; three times the short list's size takes the index well
    // past it. Each size runs with three seeds, so a failure can be repeated from the trace.
    for (const std::size_t fieldCount : {std::size_t{12}, 3 * Tirnel::ItemIndex::FewItems})
        for (const unsigned seed : {1U, 2U, 3U}) {
            SCOPED_TRACE(Format("{0} fields, seed {1}", fieldCount, seed));
            std::mt19937 random(seed);
            const auto below = [&](std::size_t count) {
                return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
            };
            const auto items = Make<Tirnel::Collection<Field>>();
            std::vector<Ref<Field>> fields;
            for (std::size_t number = 0; number < fieldCount; ++number) {
                // Field 7, for example, gets ids[7 % 3], which is "B", in scope S2, as 7 / 3 is 2.
                // The first twelve so pair each id with each scope once. From 12 on, ids such as
                // "F12" are unique and can live directly under the engine.
                fields.push_back(number < 12 ? MakeField(ids[number % ids.size()],
                                                         Find<Element>(Format("S{0}", number / ids.size())))
                                             : MakeField(Format("F{0}", number), GetEngine()));
            }
            std::size_t mostPresent = 0;
            // The plain model. counts tells how often each field is in the collection, names which
            // field an id finds, and heldNames the id under which a field was entered, which may
            // no longer be its own. duplicated only ever grows during a seed, as a shared id stays
            // refused.
            std::map<const Field*, int> counts;
            std::map<const Field*, std::string> heldNames;
            std::map<std::string, const Field*> names;
            std::set<std::string> duplicated;
            std::vector<std::string> looked(ids.begin(), ids.end());
            for (std::size_t number = 12; number < fieldCount; ++number) {
                looked.push_back(Format("F{0}", number));
            }
            // 1200 steps make eight turns of 150, four of mostly adding and four of mostly taking
            // out, beginning with adding.
            const int steps = fieldCount > 12 ? 1200 : 300;
            for (int step = 0; step < steps; ++step) {
                SCOPED_TRACE(step);
                Field& field = *fields[below(fields.size())];
                // Turns of 150 steps that mostly add and mostly take out, in the larger lab.
                const bool isAdding = fieldCount == 12 || (step / 150) % 2 == 0;
                std::size_t choice = below(8);
                // Keeps the turn's direction for five of the six choices. While adding, 0 to 4
                // become 0, 1 or 2 and add, and 5 becomes 5 and removes. While taking out, 0 to 4
                // become 3, 4 or 5 and remove, and 5 becomes 2 and adds. Choices 6 and 7 are left
                // as they are.
                if (fieldCount > 12 && choice < 6) {
                    choice = isAdding == (choice < 5) ? choice % 3 : 3 + choice % 3;
                }
                switch (choice) {
                case 0:
                case 1:
                case 2:
                    items->Add(field);
                    // Only the first entry of a field touches the index; further ones just raise
                    // the count. If another field already has the id, the id is marked as
                    // duplicated, and this field gets no held name, so its later removal leaves
                    // the other's entry alone.
                    if (counts[&field]++ == 0 && !field.GetId().empty()) {
                        if (const auto named = names.find(field.GetId()); named == names.end()) {
                            names[field.GetId()] = &field;
                            heldNames[&field] = field.GetId();
                        } else if (named->second != &field) {
                            duplicated.insert(field.GetId());
                        }
                    }
                    break;
                case 3:
                case 4:
                case 5:
                    // The name goes only with the last entry, and it is the held one that goes,
                    // not the field's present id, which may have changed since. A field that is
                    // not in the collection is skipped here.
                    if (counts[&field] > 0) {
                        items->Remove(field);
                        if (--counts[&field] == 0 && heldNames.contains(&field)) {
                            names.erase(heldNames[&field]);
                            heldNames.erase(&field);
                        }
                    }
                    break;
                // names is left as it is, because a rename does not move an item in the index. The
                // new id is looked up from now on, and must find nothing until the field has left
                // and come in again.
                case 6: {
                    // A name of its own, which no other field takes.
                    const std::string renamed = Format("R{0}-{1}-{2}", fieldCount, seed, step);
                    field.SetId(renamed);
                    looked.push_back(renamed);
                    break;
                }
                // Clears in one of ten such draws, about once in eighty steps. duplicated stays
                // filled, since clearing does not make a shared id usable again.
                default:
                    if (below(10) == 0) {
                        items->Clear();
                        counts.clear();
                        heldNames.clear();
                        names.clear();
                    }
                    break;
                }
                int total = 0;
                std::size_t present = 0;
                for (const Ref<Field>& each : fields) {
                    total += counts[each.Get()];
                    present += counts[each.Get()] > 0 ? 1 : 0;
                    ASSERT_EQ(items->Contains(each), counts[each.Get()] > 0);
                    ASSERT_EQ(items->IndexOf(each) >= 0, counts[each.Get()] > 0);
                }
                mostPresent = std::max(mostPresent, present);
                ASSERT_EQ(items->GetCount(), total);
                // Asks for each id used so far and not only the one just changed, so an entry lost
                // while others move within the index is noticed at the step that lost it. An id
                // that finds nothing gives a null pointer, which matches the null expected here.
                for (const std::string& id : looked) {
                    if (duplicated.contains(id)) {
                        ASSERT_THROW(items->GetValue(id), PlatformException) << id;
                    } else {
                        const auto named = names.find(id);
                        const Field* expected = named == names.end() ? nullptr : named->second;
                        ASSERT_EQ(items->GetValue(id).As<Ptr<Field>>().Get(), expected) << id;
                    }
                }
            }
            // Without this the larger run could pass while it held too few items at a time to
            // leave the short list, and would test nothing that the smaller one does not.
            if (fieldCount > 12) {
                EXPECT_GT(mostPresent, Tirnel::ItemIndex::FewItems) << "the index never left its short list";
            }
            items->Clear();
        }
}

// Each collection that a view model holds makes its expressions with the engine's factory, whatever made it: the
// document, a read of a collection left to be made, or a container's own layers; one of no view model has none.
TEST_F(ViewModelTest, EachCollectionOfAViewModelResolvesItsExpressionsWithTheEnginesFactory) {
    StartScene(R"(<Element Id="Lamp">
                    <Elements><Element Id="Bulb"/></Elements>
                    <Triggers><EventTrigger Event="Click"/></Triggers>
                    <StateGroups><StateGroup Id="Light"><States><State Id="On"/></States></StateGroup></StateGroups>
                  </Element>
                  <Element Id="Bare"/><Container Id="Jar"/>)");
    const auto lamp = [&] { return &Find<Element>("Lamp"); };
    // Functions and not the collections themselves: each is read only when its row comes. The rows
    // for Bare depend on it, because its collections are made by that read.
    const std::pair<const char*, std::function<Ptr<DependencyObject>()>> collections[] = {
        {"child elements", [&] { return lamp()->GetElements(); }},
        {"triggers", [&] { return lamp()->GetTriggers(); }},
        {"state groups", [&] { return lamp()->GetStateGroups(); }},
        {"states", [&] { return (*lamp()->GetStateGroups())[0]->GetStates(); }},
        {"state groups made when read", [&] { return Find<Element>("Bare").GetStateGroups(); }},
        {"child elements made when read", [&] { return Find<Element>("Bare").GetElements(); }},
        {"layers", [&] { return Find<Container>("Jar").GetMixtures(); }},
        {"substances of a layer",
         [&] { return Find<Container>("Jar").GetMixtures()->GetDefaultMixture()->GetSubstances(); }},
        {"contents", [&] { return Find<Container>("Jar").GetContents(); }},
    };
    using Tirnel::CollectionBase;
    for (const auto& [kind, collection] : collections) {
        DependencyObject& items = *collection();
        // SelectedItem serves here as a property that all these collections have. The binding
        // names no path and so gives the element itself. The second expression replaces the first,
        // which shows that the answer follows the expression and is not left over.
        items.SetValueFromString(CollectionBase::SelectedItemProperty, "{Binding ElementId=Bare}");
        EXPECT_EQ(items.GetValueAnyType(CollectionBase::SelectedItemProperty), Value(&Find<Element>("Bare"))) << kind;
        items.SetValueFromString(CollectionBase::SelectedItemProperty, "{Binding ElementId=Bulb}");
        EXPECT_EQ(items.GetValueAnyType(CollectionBase::SelectedItemProperty), Value(&Find<Element>("Bulb"))) << kind;
    }
    // Made without a view model, so nothing gives it a factory. An expression must then fail
    // aloud, in the log and by an exception.
    const auto alone = Make<Tirnel::Collection<Field>>();
    Testing::ExpectLogged("MarkupExtensionFactory was not provided for DependencyObject.");
    EXPECT_THAT(Testing::FailureOf([&] {
                    alone->SetValueFromString(CollectionBase::SelectedItemProperty, "{Binding ElementId=Bare}");
                }),
                testing::HasSubstr("MarkupExtensionFactory was not provided"));
}

TEST_F(ViewModelTest, ACollectionTellsTheRightPositionsAndKeepsItsSelection) {
    Start("");
    // The flag lets the collection select by itself: with nothing selected by hand, the first item
    // is selected.
    const auto items = Make<Tirnel::Collection<Field>>(true);
    for (const char* id : {"A", "B", "C"}) {
        items->Add(MakeField(id, GetEngine()));
        // Each follower comes after its own item is in, and adding at the end only calls positions
        // from the new one on. So filling the collection leaves no notes.
        items->Subscribe(items->GetCount() - 1, Note(std::to_string(items->GetCount() - 1)));
    }
    items->Changed += Note("changed");
    EXPECT_EQ(items->GetSelectedIndex(), 0);
    items->SelectItem(2);

    // While Changed is paused the followers of positions are still called. Removing at 1 calls 1
    // and 2, since what stood behind moves up; removing at 7 is out of range and does nothing;
    // moving 1 to 0 calls 0 and 1. Resuming then gives a single "changed" for all of it.
    items->PauseChangedEvent();
    items->RemoveAt(1);
    items->RemoveAt(7);
    items->MoveItem(1, 0);
    items->ResumeChangedEvent();
    EXPECT_THAT(Notes, ElementsAre("1", "2", "0", "1", "changed"));
    EXPECT_EQ(items->GetSelectedItem()->GetId(), "C");
}

TEST_F(ViewModelTest, ARemovalKeepsTheSelectionOnItsNumber) {
    struct Case {
        bool AutoSelect;
        int Selected;
        std::string Removal; // "at N" by position, else the id of the item removed
        std::string SelectedAfter;
        int SelectionChanges;
    };
    // By position, the selection stays on its number: with B selected at 1, removing at 1 selects
    // C, in one change. By item, removing the selected B ends the selection. With A removed, the
    // number 2 lies past the two items left, so nothing is selected. With auto-select, removing
    // the last item falls back to B, and removing B by item first deselects and then selects A,
    // hence two changes.
    const std::vector<Case> cases{
        {false, 2, "A", "", 1},    {false, 0, "at 1", "A", 0}, {false, 1, "at 1", "C", 1}, {false, 1, "B", "", 1},
        {true, 2, "at 2", "B", 1}, {true, 1, "B", "A", 2},     {true, 0, "at 9", "A", 0},
    };
    Start("");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Removal + " with " + std::to_string(test.Selected) + " selected");
        const auto items = Make<Tirnel::Collection<Field>>(test.AutoSelect);
        const std::vector<Ref<Field>> fields{MakeField("A", GetEngine()), MakeField("B", GetEngine()),
                                             MakeField("C", GetEngine())};
        for (const Ref<Field>& field : fields) {
            items->Add(field);
        }
        items->SelectItem(test.Selected);
        int changes = 0;
        items->OnSelectionChange += {Testing::Owner(), [&] { ++changes; }};
        // Selecting what is already selected must announce nothing. The counter is attached after
        // the first selection, so it starts at zero for the removal itself.
        items->SelectItem(test.Selected);
        if (test.Removal.starts_with("at ")) {
            items->RemoveAt(std::stoi(test.Removal.substr(3)));
        } else {
            items->Remove(items->GetItem(test.Removal));
        }
        const Ptr<Field> selected = items->GetSelectedItem();
        EXPECT_EQ(selected ? selected->GetId() : "", test.SelectedAfter);
        EXPECT_EQ(items->HasSelection(), !test.SelectedAfter.empty());
        EXPECT_EQ(changes, test.SelectionChanges);
        // The ids A, B and C come again in the next row under the same engine, so these fields
        // have to give them up.
        for (const Ref<Field>& field : fields) {
            field->Destroy();
        }
    }

    // Auto-select has nothing to fall back to in an empty collection: the index is -1 and there is
    // no selection.
    const auto only = Make<Tirnel::Collection<Field>>(true);
    only->Add(MakeField("Only", GetEngine()));
    only->RemoveAt(0);
    EXPECT_FALSE(only->HasSelection());
    EXPECT_EQ(only->GetSelectedIndex(), -1);
}

// A collection's count and its flags of items and selection, against what its items and selected index say, after
// each of random insertions, removals, moves, selections and clears, with and without a selection made for it: each
// is told only where it changes, from what it was to what it is, and never goes untold.
TEST_F(ViewModelTest, ACollectionTellsItsCountAndSelectionFlagsExactlyWhenTheyChange) {
    Start("");
    using Tirnel::CollectionBase;
    const std::vector<const DependencyProperty*> published{
        &CollectionBase::CountProperty, &CollectionBase::HasItemsProperty, &CollectionBase::HasSelectionProperty,
        &CollectionBase::FirstItemSelectedProperty, &CollectionBase::LastItemSelectedProperty};
    for (const bool autoSelect : {false, true}) {
        for (const unsigned seed : {1U, 2U, 3U}) {
            SCOPED_TRACE(Format("auto-select {0}, seed {1}", autoSelect, seed));
            std::mt19937 random(seed);
            const auto below = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
            const auto items = Make<Tirnel::Collection<Field>>(autoSelect);
            // One list of old and new values for each published property, at the same place as in
            // published. Handlers capture that place by value, since the loop variable changes.
            std::vector<std::vector<std::pair<Value, Value>>> told(published.size());
            for (std::size_t at = 0; at < published.size(); ++at) {
                items->AddHandler(*published[at],
                                  {Testing::Owner(), [&told, at](Core::DependencyObject&,
                                                                 const Core::DependencyPropertyChangedEventArgs& args) {
                                       told[at].emplace_back(args.OldValue, args.NewValue);
                                   }});
            }
            // Works the five values out from count and selected index, in the order of published;
            // the two must be kept alike. A single selected item is both first and last. The tests
            // for a count above zero keep both flags false in an empty collection.
            const auto expected = [&] {
                const int count = items->GetCount();
                const int selected = items->GetSelectedIndex();
                return std::vector<Value>{count, count > 0, selected >= 0, count > 0 && selected == 0,
                                          count > 0 && selected == count - 1};
            };
            std::vector<Value> before = expected();
            int made = 0;
            for (int step = 0; step < 300; ++step) {
                for (auto& list : told) {
                    list.clear();
                }
                const int count = items->GetCount();
                // An empty collection can only be inserted into, and one with a single item is
                // treated the same below. The other actions so have at least two items to work on.
                const int action = below(count == 0 ? 1 : 6);
                std::string what;
                if (action == 0 || count < 2) {
                    const int at = below(count + 1);
                    what = Format("insert at {0}", at);
                    items->Insert(at, MakeField(Format("F{0}", made++), GetEngine()));
                } else if (action == 1) {
                    // May equal the count, one past the last item. Such a removal must change
                    // nothing and tell nothing.
                    const int at = below(count + 1);
                    what = Format("remove at {0}", at);
                    items->RemoveAt(at);
                } else if (action == 2) {
                    const int from = below(count);
                    const int to = below(count);
                    what = Format("move {0} to {1}", from, to);
                    items->MoveItem(from, to);
                } else if (action == 3 || action == 4) {
                    // Runs from -1 to the last index; -1 takes the selection away.
                    const int at = below(count + 1) - 1;
                    what = Format("select {0}", at);
                    items->SelectItem(at);
                } else if (below(8) == 0) {
                    what = "clear";
                    items->Clear();
                } else {
                    what = "insert at the end";
                    items->Add(MakeField(Format("F{0}", made++), GetEngine()));
                }
                const std::vector<Value> after = expected();
                for (std::size_t at = 0; at < published.size(); ++at) {
                    const std::string name = published[at]->GetName();
                    ASSERT_EQ(items->GetValueAnyType(*published[at]), after[at]) << name << " after " << what;
                    // One change may tell a property several times, for instance a selection lost
                    // and made again. Each telling must be a real change, the first must start
                    // from the value before the step and the last must end at the value after it.
                    // Where nothing was told, the two values must be equal.
                    const auto& changes = told[at];
                    for (const auto& [oldValue, newValue] : changes) {
                        EXPECT_NE(oldValue, newValue) << name << " told unchanged after " << what;
                    }
                    if (changes.empty()) {
                        EXPECT_EQ(before[at], after[at]) << name << " untold after " << what;
                    } else {
                        EXPECT_EQ(changes.front().first, before[at]) << name << " after " << what;
                        EXPECT_EQ(changes.back().second, after[at]) << name << " after " << what;
                    }
                }
                before = after;
            }
        }
    }
}

// A collection keeps its list of models in step itself: however its items come, go, move or are cleared, the list
// holds each item's model at the item's place, already when those who follow the change hear of it. Three kinds: one
// that keeps its own list, the engine's fields that the engine keeps in step with its model, and a second list on the
// first collection, which only its events can keep.
TEST_F(ViewModelTest, ACollectionKeepsItsModelsAtThePlacesOfItsItemsHoweverTheyChange) {
    Start(R"(<Fields><Field Id="F0"/><Field Id="F1"/></Fields>)");
    const auto makeFrom = [](Model::FieldModel& model, IViewModel& parent) { return Make<Field>(model, &parent); };
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const auto ownModels = Make<List<Model::FieldModel>>();
        for (int index = 0; index < 2; ++index) {
            ownModels->Add(Make<Model::FieldModel>());
        }
        // Makes one field for each of the two models already in the list, so the collection and
        // its own list start in step.
        const Ref<BaseCollection<Field>> own = BaseCollection<Field>::Create(ownModels, makeFrom, GetEngine(), false);
        const auto secondModels = Make<List<Model::FieldModel>>();
        for (const Ptr<Field> field : *own) {
            // The second list must start with the same models: the synchronizer is checked for
            // carrying changes over, against a list that already agrees.
            secondModels->Add(&CastOrThrow<Model::FieldModel>(field->GetModel()));
        }
        const auto second = Make<ModelRemoval::BaseCollectionModelSynchronizer>(*own, *secondModels, nullptr, true);
        BaseCollection<Field>& fields = *GetEngine().GetFields();
        ListBase& fieldModels = *CastOrThrow<Model::EngineModel>(GetEngine().GetModel()).Fields;
        struct Kept {
            Tirnel::CollectionBase& Items;
            ListBase& Models;
        };
        // The places matter below: 0 is the collection with its own list, 1 the second list on the
        // same collection, 2 the engine's fields. The struct holds references, so copies of it
        // still name the same lists.
        const std::array<Kept, 3> kept{{{*own, *ownModels}, {*own, *secondModels}, {fields, fieldModels}}};
        const auto modelAt = [](const Kept& each, int index) { return each.Models.GetValueAt(index).GetObject(); };
        const auto modelOf = [](Ptr<DependencyObject> item) { return &CastOrThrow<Base>(item).GetModel(); };
        const Ref<Object> follower = Make<Object>();
        for (const Kept& each : kept) {
            // The second list is itself kept up by the collection's events, so it is not checked
            // from within one. Following it would also attach a second set of handlers to the
            // collection of list 0.
            if (&each.Models == secondModels.Get()) {
                continue;
            }
            each.Items.OnItemInsert += {follower, [&, each](auto&, int position, Ptr<DependencyObject> item) {
                                            EXPECT_EQ(modelAt(each, position), modelOf(item));
                                        }};
            // At this event the item is still in the collection while its model has already left
            // the list, hence one model fewer than items.
            each.Items.OnItemRemove +=
                {follower, [&, each](auto&, int) { EXPECT_EQ(each.Models.GetCount(), each.Items.GetCount() - 1); }};
            each.Items.OnItemsClear += {follower, [each](auto&) { EXPECT_TRUE(each.Models.IsEmpty()); }};
            each.Items.OnItemsReorder += {follower, [&, each](auto&, int, int to) {
                                              EXPECT_EQ(modelAt(each, to), modelOf(each.Items.GetBaseItem(to)));
                                          }};
        }
        std::array<std::vector<Ptr<Object>>, 3> expected;
        for (int which = 0; which < 3; ++which) {
            for (int index = 0; index < kept[which].Models.GetCount(); ++index) {
                expected[which].push_back(modelAt(kept[which], index));
            }
        }
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            // Picks the collection to change, 0 or 2. List 1 has no collection of its own to pick,
            // and follows whatever is done to 0.
            const int which = below(2) == 0 ? 0 : 2;
            Tirnel::CollectionBase& items = kept[which].Items;
            const int count = items.GetCount();
            // Applies the edit to the expected models, and to those of list 1 too when the shared
            // collection changes. It takes an edit and not a result because the same edit must run
            // on two lists.
            const auto change = [&](auto edit) {
                edit(expected[which]);
                if (which == 0) {
                    edit(expected[1]);
                }
            };
            switch (below(6)) {
            case 0:
            case 1: {
                // Goes up to one past the end. With 3 items a place of 4 is taken as 3, which the
                // min below repeats for the expected list.
                const int place = below(count + 2);
                const Ref<Field> field = MakeField("N" + std::to_string(step), GetEngine());
                change([&](auto& models) { models.insert(models.begin() + std::min(place, count), modelOf(field)); });
                items.InsertBaseItem(place, field);
                break;
            }
            // Draws from -1 to the count, so both ends lie outside. The expected list changes only
            // for an index inside, while the collection is always called and must ignore the rest.
            case 2: {
                const int index = below(count + 2) - 1;
                if (index >= 0 && index < count) {
                    change([&](auto& models) { models.erase(models.begin() + index); });
                }
                items.RemoveAt(index);
                break;
            }
            // An end outside the collection, or a move to the same place, changes nothing.
            // Otherwise the target counts after the item was taken out: moving 0 to 2 turns a, b,
            // c into b, c, a.
            case 3: {
                const int from = below(count + 2) - 1;
                const int to = below(count + 2) - 1;
                if (from >= 0 && from < count && to >= 0 && to < count && from != to) {
                    change([&](auto& models) {
                        const Ptr<Object> model = models[from];
                        models.erase(models.begin() + from);
                        models.insert(models.begin() + to, model);
                    });
                }
                items.MoveItem(from, to);
                break;
            }
            case 4:
                if (count > 0) {
                    const Ptr<DependencyObject> item = items.GetBaseItem(below(count));
                    const int index = items.IndexOfBaseItem(item);
                    change([&](auto& models) { models.erase(models.begin() + index); });
                    items.RemoveBaseItem(item);
                }
                break;
            default:
                if (below(4) == 0) {
                    change([](auto& models) { models.clear(); });
                    items.Clear();
                }
                break;
            }
            // Compares all three lists at each step, also those not just changed, so a change that
            // leaks into another collection's models is seen at once.
            for (int each = 0; each < 3; ++each) {
                std::vector<Ptr<Object>> models;
                for (int index = 0; index < kept[each].Models.GetCount(); ++index) {
                    models.push_back(modelAt(kept[each], index));
                    EXPECT_EQ(models.back(), modelOf(kept[each].Items.GetBaseItem(index)));
                }
                ASSERT_EQ(models, expected[each]) << "list " << each;
            }
        }
        // The handlers refer to locals of this turn of the loop, while the engine's fields live on
        // into the next seed. Left attached, they would run with references to what is gone.
        for (const Kept& each : kept) {
            each.Items.OnItemInsert.RemoveAllOf(*follower);
            each.Items.OnItemRemove.RemoveAllOf(*follower);
            each.Items.OnItemsClear.RemoveAllOf(*follower);
            each.Items.OnItemsReorder.RemoveAllOf(*follower);
        }
        // The synchronizer goes before the collection that it follows. Clearing the engine's
        // fields lets the next seed start with none; only the first finds F0 and F1.
        second->Dispose();
        own->Destroy();
        fields.Clear();
        EXPECT_TRUE(fieldModels.IsEmpty());
        // Neither list may grow now: the sizes must still be those after the last random step.
        own->Add(MakeField("After", GetEngine()));
        EXPECT_EQ(ownModels->GetCount(), expected[0].size()) << "a destroyed collection keeps its models no more";
        EXPECT_EQ(secondModels->GetCount(), expected[1].size());
    }
}

TEST_F(ViewModelTest, ClearingACollectionAnnouncesEachItemItHeld) {
    Start("");
    const auto items = Make<Tirnel::Collection<Field>>(true);
    const Ref<Field> first = MakeField("A", GetEngine());
    items->Add(first);
    items->Add(MakeField("B", GetEngine()));
    items->Subscribe(0, Note("key 0"));
    items->Subscribe(1, Note("key 1"));
    items->Subscribe(std::string("A"), Note("id A"));
    // The clearing is told before anything is taken out, so the sender still counts both items.
    items->OnItemsClear += {Testing::Owner(), [this](Tirnel::CollectionBase& sender) {
                                Notes.push_back("clearing " + std::to_string(sender.GetCount()));
                            }};
    items->OnChanged += {Testing::Owner(), [this](auto&, Tirnel::ChangedItems added, Tirnel::ChangedItems removed) {
                             Notes.push_back(added.empty() ? "removed " + removed[0]->GetId() : "added");
                         }};
    items->OnSelectionChange += Note("deselected");
    items->Changed += Note("changed");
    // After "clearing 2" and the loss of the selection, each item is told as removed at the place
    // it had. A, at 0, calls the followers of 0, of 1 and of its id. B, at 1, calls only those of
    // 1, as nobody follows its id.
    items->Clear();
    EXPECT_THAT(Notes, ElementsAre("clearing 2", "deselected", "removed A", "changed", "key 0", "key 1", "id A",
                                   "removed B", "changed", "key 1"));
    EXPECT_EQ(items->GetValue(std::string("A")), Value());
    // Frees the id in the engine's scope, so that another field may have it. The collection must
    // have forgotten the first A: were its entry left behind, the new field would count as a
    // second item of the same id.
    first->Destroy();
    const Ref<Field> again = MakeField("A", GetEngine());
    items->Add(again);
    EXPECT_EQ(items->GetValue(std::string("A")), Value(again));
}

// Enough items that the index grows several times and removals meet long runs of neighbours; some items come in
// twice, some are renamed after coming in, and they leave in an order unlike the one they came in.
TEST_F(ViewModelTest, ACollectionFindsEachItemByObjectAndIdAsItGrowsAndEmptiesInAnyOrder) {
    Start("");
    constexpr int Count = 300;
    const auto items = Make<Tirnel::Collection<Field>>();
    std::vector<Ref<Field>> fields;
    std::vector<Ptr<Field>> expected;
    // The id that each field had when it came in, under which the collection finds it whatever it
    // is called later.
    std::vector<std::string> cameInAs;
    for (int i = 0; i < Count; ++i) {
        cameInAs.push_back("F" + std::to_string(i));
        fields.push_back(MakeField(cameInAs.back(), GetEngine()));
        items->Add(fields.back());
        expected.push_back(fields.back());
        // Each fifth field comes in twice, so 60 of the 300 do and the collection holds 360.
        // IndexOf has to give the first of the two places.
        if (i % 5 == 0) {
            items->Add(fields.back());
            expected.push_back(fields.back());
        }
        if (i % 7 == 0) {
            fields.back()->SetId("Renamed" + std::to_string(i));
        }
    }
    const auto check = [&] {
        ASSERT_EQ(items->GetCount(), std::ssize(expected));
        for (int i = 0; i < Count; ++i) {
            SCOPED_TRACE("F" + std::to_string(i));
            const auto first = std::ranges::find(expected, fields[i].Get(), &Ptr<Field>::Get);
            const bool isHeld = first != expected.end();
            EXPECT_EQ(items->Contains(fields[i]), isHeld);
            EXPECT_EQ(items->IndexOf(fields[i]), isHeld ? first - expected.begin() : -1);
            EXPECT_EQ(items->GetValue(cameInAs[i]), isHeld ? Value(fields[i]) : Value());
            // For a renamed field the new id must find nothing, even while the field is held.
            if (const std::string now = fields[i]->GetId(); now != cameInAs[i]) {
                EXPECT_EQ(items->GetValue(now), Value());
            }
        }
    };
    check();
    // 360 steps. 37 shares no factor with 300, so the first 300 steps take each field out once, in
    // scattered order. The last 60 repeat the first 60 fields of that order: 12 of these were held
    // twice and now leave, the other 48 are already gone and the call must do nothing. So 48
    // fields remain, each held once.
    for (int step = 0; step < Count * 6 / 5; ++step) {
        const Ptr<Field> leaving = fields[step * 37 % Count];
        if (const auto place = std::ranges::find(expected, leaving.Get(), &Ptr<Field>::Get); place != expected.end()) {
            expected.erase(place);
        }
        items->Remove(leaving);
        // The full comparison is made at each twentieth step, enough to place a failure without
        // comparing all fields 360 times.
        if (step % 20 == 0) {
            check();
        }
    }
    check();
    // What left comes back, where what is still held keeps its place.
    for (int i = Count; i-- > 0;) {
        // The 252 that are gone come back at the end, from the last field to the first. They enter
        // under the id they have now, so cameInAs is updated, while a renamed field that never
        // left keeps its old one.
        if (!items->Contains(fields[i])) {
            cameInAs[i] = fields[i]->GetId();
            items->Add(fields[i]);
            expected.push_back(fields[i]);
        }
    }
    check();
    for (const Ref<Field>& field : fields) {
        field->Destroy();
    }
}

// Those who follow a position or an id of a collection (a binding's step such as `States[0]`) are called as a plain
// model of the collection says, whenever the first of them comes: after changes and selections without any, while
// they come and go, and for keys never followed, which cannot be left. Items come in at any place, leave by
// position, move and are cleared, with ids that several share.
TEST_F(ViewModelTest, ACollectionCallsWhoFollowAPositionOrAnIdAsAPlainModelSays) {
    StartScene(R"(<Element Id="S0" IsScope="true"/><Element Id="S1" IsScope="true"/>
                  <Element Id="S2" IsScope="true"/><Element Id="S3" IsScope="true"/>)");
    const std::array<std::string, 3> ids{"A", "B", "C"};
    // The label is what the follower's callback writes to Notes, so a list of labels is a list of
    // expected notes.
    struct Follower {
        std::string Label;
        Callback Call;
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const auto items = Make<Tirnel::Collection<Field>>(seed % 2 == 0);
        std::vector<Ref<Field>> held;
        // The model: the positions followed in the order in which each was first followed, and who follows each key.
        std::vector<int> positions;
        // An entry stays when its last follower leaves. A position followed again later therefore
        // keeps its old place in the order of calls.
        std::map<int, std::vector<Follower>> byPosition;
        std::map<std::string, std::vector<Follower>> byId;
        std::vector<std::pair<Value, Callback>> following;
        std::vector<std::string> expected;
        int made = 0;
        const auto call = [&](const std::vector<Follower>& followers) {
            for (const Follower& follower : followers) {
                expected.push_back(follower.Label);
            }
        };
        // Walks the positions in the order in which they were first followed, not by number: with
        // 3 followed before 1, a change at 0 calls 3 first.
        const auto atOrAfter = [&](int first, int last) {
            for (const int position : positions) {
                if (position >= first && position <= last) {
                    call(byPosition[position]);
                }
            }
        };
        const auto ofId = [&](const std::string& id) {
            if (const auto entry = byId.find(id); entry != byId.end()) {
                call(entry->second);
            }
        };
        constexpr int AllAfter = std::numeric_limits<int>::max();
        // The first steps change the collection alone, so that the first follower comes to one already in use.
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE(step);
            // The first 12 steps draw from 3 to 7 only: leaving keys never followed, inserting,
            // removing and moving. Following, unfollowing and clearing begin at step 12. A draw
            // that finds nothing to do, such as unfollowing with no followers, passes without a
            // change.
            const int choice = step < 12 ? 3 + below(5) : below(9);
            const int count = static_cast<int>(held.size());
            if (choice <= 1) {
                const std::string label = std::to_string(made++);
                const Callback callback = Note(label);
                if (choice == 0) {
                    const int position = below(5);
                    if (!byPosition.contains(position)) {
                        positions.push_back(position);
                    }
                    byPosition[position].push_back({label, callback});
                    items->Subscribe(position, callback);
                    following.emplace_back(position, callback);
                } else {
                    const std::string& id = ids[below(3)];
                    byId[id].push_back({label, callback});
                    items->Subscribe(id, callback);
                    following.emplace_back(id, callback);
                }
            } else if (choice == 2 && !following.empty()) {
                // Any earlier follower may leave, not just the latest. The key's type tells
                // whether it followed a position or an id.
                const int which = below(static_cast<int>(following.size()));
                const auto [key, callback] = following[which];
                following.erase(following.begin() + which);
                // As a list of handlers does: the first that is equal goes.
                std::vector<Follower>& list = key.Is<int>() ? byPosition[key.As<int>()] : byId[key.As<std::string>()];
                list.erase(
                    std::ranges::find_if(list, [&](const Follower& follower) { return follower.Call == callback; }));
                if (key.Is<int>()) {
                    items->Unsubscribe(key.As<int>(), callback);
                } else {
                    items->Unsubscribe(key.As<std::string>(), callback);
                }
            } else if (choice == 3) {
                // Positions 0 to 4 and the ids A, B and C are the ones followed in this test, so 5
                // to 7 and "D" never were. Leaving them must throw, also before the first follower
                // has come.
                EXPECT_THROW(items->Unsubscribe(5 + below(3), Note("never")), PlatformException);
                EXPECT_THROW(items->Unsubscribe(std::string("D"), Note("never")), PlatformException);
            } else if (choice == 4 || choice == 5) {
                const int place = below(count + 2);
                const Ref<Field> field = MakeField(ids[below(3)], Find<Element>("S" + std::to_string(below(4))));
                held.insert(held.begin() + std::min(place, count), field);
                // An insertion moves all that stands behind it, so positions from the place on are
                // called, then the followers of the new item's id. The expectation is written
                // before the call; only the lists after it are compared.
                atOrAfter(std::min(place, count), AllAfter);
                ofId(field->GetId());
                items->Insert(place, field);
            } else if (choice == 6) {
                const int index = below(count + 2) - 1;
                if (index >= 0 && index < count) {
                    atOrAfter(index, AllAfter);
                    ofId(held[index]->GetId());
                    held.erase(held.begin() + index);
                }
                items->RemoveAt(index);
            } else if (choice == 7 && count >= 2) {
                const int from = below(count);
                // Never equal to from, so each draw is a real move. With 4 items and from at 2,
                // the draws 0, 1 and 2 give 3, 0 and 1.
                const int to = (from + 1 + below(count - 1)) % count;
                // Only the positions between the two ends, both included, get another item. No
                // follower of an id is called, since no item came or went.
                atOrAfter(std::min(from, to), std::max(from, to));
                const Ref<Field> moving = held[from];
                held.erase(held.begin() + from);
                held.insert(held.begin() + to, moving);
                items->MoveItem(from, to);
            } else if (choice == 8 && below(4) == 0) {
                // Each item is told at the index it had before the clearing, so a follower of
                // position 2 is called three times when three or more items are cleared.
                for (int index = 0; index < count; ++index) {
                    atOrAfter(index, AllAfter);
                    ofId(held[index]->GetId());
                }
                held.clear();
                items->Clear();
            }
            // Both lists grow over the whole seed and are compared in full, so the order between
            // steps is checked too, and a call made late would show.
            ASSERT_EQ(Notes, expected);
            ASSERT_EQ(items->ToVector(), std::vector<Ptr<Field>>(held.begin(), held.end()));
        }
        for (const Ref<Field>& field : held) {
            field->Destroy();
        }
        // The expected list is made anew for each seed, so the notes have to start empty as well.
        Notes.clear();
    }
}

// An action that counts its runs and fails on request, so that tests can tell whether an
// invocation got past the conditions and what a failure leads to.
class Flaky : public Action {
public:
    bool Fails = false;
    int Runs = 0;

private:
    // The run is counted before it throws, so a failing run counts too.
    void DoInvoke() override {
        Action::DoInvoke();
        ++Runs;
        if (Fails) {
            throw PlatformException("broken");
        }
    }
};

TEST_F(ViewModelTest, AnActionRunsAgainstItsConditionsOnlyAfterItsTimeout) {
    Start("");
    const auto model = Make<Model::Actions::ActionModel>();
    model->Conditions = Make<Model::Conditions::CompositeConditionModel>();
    model->Conditions->Conditions->Add(Make<Model::Conditions::FalseConditionModel>());
    const auto action = Make<Flaky>(*model, GetEngine());

    // The condition never holds, so only the waiting time can let the action run. The limit itself
    // is not enough: 300 does not run it and 301 does. The last call waited for nothing and runs
    // because its second argument forces it.
    action->Invoke(300);
    EXPECT_EQ(action->Runs, 0);
    action->Invoke(301);
    action->Invoke(0, true);
    EXPECT_EQ(action->Runs, 2);
    // The minimum is five times the time-out that was set: 100 gives 500.
    action->SetConditionTimeout(100);
    EXPECT_EQ(action->GetMinimumTimeout(), 500);
}

// An invocation of a running action is ignored and reported; a run stopped by deactivation ends without completing,
// and says so only for an action that has never completed.
TEST_F(ViewModelTest, ARunningActionReportsAnIgnoredInvokeAndADeactivationBeforeItsFirstEnd) {
    Start("");
    const auto action = Make<Flaky>(*Make<Model::Actions::ActionModel>(), GetEngine());
    // Keeps the action running after its invocation until Complete is called. Without it the
    // second Invoke would find nothing running and would not be ignored.
    action->SetContainsAsyncAction(true);
    // These events belong to the class and not to one action. Each handler therefore notes whether
    // the action told is this one, and has it as its owner.
    const std::pair<Event<const ActionEventArgs&>*, const char*> events[] = {
        {&Action::WhenInvoked(), "invoked"},
        {&Action::WhenCompleted(), "completed"},
        {&Action::WhenDeactivated(), "deactivated"},
        {&Action::WhenInvocationIgnored(), "ignored"}};
    for (const auto& [event, name] : events) {
        *event += {action, [this, &action, name](const ActionEventArgs& args) {
                       Notes.push_back(Format("{0} {1}", name, &args.Action == action.Get()));
                   }};
    }
    Action::WhenFailed() += {action, [&] { Notes.push_back("failed"); }};
    action->Completed = Note("ended");
    action->Activate();
    action->Invoke();
    action->Invoke();
    EXPECT_EQ(action->Runs, 1);
    EXPECT_TRUE(action->IsRunning());
    // Ends the run without "completed" or "ended"; the completion callback belongs to runs that
    // reach their end.
    action->Deactivate();
    EXPECT_FALSE(action->IsRunning());
    EXPECT_THAT(Notes, ElementsAre("invoked True", "ignored True", "deactivated True"));

    Notes.clear();
    action->Activate();
    action->Invoke();
    // This run completes, so the action has completed once. The next run is then stopped in the
    // same way as the first round's, yet no "deactivated" follows.
    action->Complete();
    action->Invoke();
    action->Deactivate();
    EXPECT_THAT(Notes, ElementsAre("invoked True", "completed True", "ended", "invoked True"));
    EXPECT_FALSE(action->IsRunning());
}

// In a replay an action that waits past its own time-out runs only when its conditions may be skipped; one without
// a time-out of its own, and any outside a replay, runs once timed out.
TEST_F(ViewModelTest, InAReplayATimedOutActionRunsOnlyWhenItsConditionsMayBeSkipped) {
    const struct {
        bool IsReplay;
        int ConditionTimeout;
        bool IsSkippable;
        bool Runs;
    } cases[] = {
        {true, 60, true, true},   {true, 60, false, false}, {true, 0, false, true},
        {false, 60, false, true}, {false, 0, true, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(
            Format("replay {0}, time-out {1}, skippable {2}", row.IsReplay, row.ConditionTimeout, row.IsSkippable));
        SettingsAttributes = row.IsReplay ? R"(IsPlayHistoryReplayMode="true")" : "";
        Start("");
        const auto model = Make<Model::Actions::ActionModel>();
        model->Conditions = Make<Model::Conditions::CompositeConditionModel>();
        // A condition that is plainly false may be skipped in a replay; one that compares a
        // binding with a value may not. Both stay unmet here, as the binding finds nothing, so the
        // action cannot run before its time-out in either case.
        if (row.IsSkippable) {
            model->Conditions->Conditions->Add(Make<Model::Conditions::FalseConditionModel>());
        } else {
            const auto data = Make<Model::Conditions::DataConditionModel>();
            data->Target = "{Binding Nothing}";
            data->Value = "true";
            model->Conditions->Conditions->Add(data);
        }
        const auto action = Make<Flaky>(*model, GetEngine());
        action->SetConditionTimeout(row.ConditionTimeout);
        action->Invoke(300);
        EXPECT_EQ(action->Runs, 0) << "not yet timed out";
        action->Invoke(301);
        EXPECT_EQ(action->Runs, row.Runs ? 1 : 0);
        // Holds in the row that did not run as well: the action did time out, and it was the
        // replay that kept it from running.
        EXPECT_TRUE(action->IsTimeout());
        Stop();
    }
}

// A target is an element id or a binding: brackets that do not pair and plain paths are refused with their reasons.
TEST_F(ViewModelTest, ATargetWithUnpairedBracketsOrAPlainPathIsRefused) {
    Start("");
    // The constructor checks the brackets, so a wrong one fails while the target is made. A path
    // passes here and is refused only at activation, which is why the test holds on to it below.
    // Round brackets are refused even where they pair with each other.
    const auto targeted = [&](const std::string& target) {
        const auto model = Make<Model::TargetedModel>();
        model->Target = target;
        return Make<Targeted>(*model, GetEngine());
    };
    for (const char* target : {"(Binding Value}", "{Binding Value)", "(Binding Value)"}) {
        EXPECT_THAT(Testing::FailureOf([&] { targeted(target); }), HasSubstr("Wrong bracket is used in Setter"))
            << target;
    }
    const auto path = targeted("Box.Visit");
    EXPECT_THAT(Testing::FailureOf([&] { path->Activate(); }),
                HasSubstr("Paths are not supported in target attributes without extensions. Use {Binding .. instead."));
    // An empty target is allowed, and so is an id that no element of this empty lab has:
    // activation does not demand that the target exists.
    for (const char* target : {"", "{Binding}", "Box"}) {
        EXPECT_NO_THROW(targeted(target)->Activate()) << target;
    }
}

TEST_F(ViewModelTest, AFailedActionSaysSoAndItsNextRunIsClean) {
    Start("");
    const auto action = Make<Flaky>(*Make<Model::Actions::ActionModel>(), GetEngine());
    Action::WhenInvoked() += {action, [&] { Notes.push_back("invoked"); }};
    Action::WhenFailed() += {action, [&] { Notes.push_back("failed"); }};
    Action::WhenCompleted() += {action, [&] { Notes.push_back("succeeded"); }};
    action->Completed = Note("ended");

    action->Fails = true;
    // The exception still reaches the caller after "failed" has been told. The action's own
    // Completed callback runs after a failure as after a success, while the class's WhenCompleted
    // is told only of the success.
    EXPECT_THROW(action->Invoke(), PlatformException);
    action->Fails = false;
    action->Invoke();
    EXPECT_THAT(Notes, ElementsAre("invoked", "failed", "ended", "invoked", "succeeded", "ended"));
}

/// Content asks whether one view-model class is another by their simple names, the second relative to the view
/// models' namespace, and learns which name it got wrong.
TEST_F(ViewModelTest, TypeInheritsFromAnswersForTheViewModelClassesOfTheLab) {
    Start("");
    const auto inherits = [](const Kit::Value& value, const Kit::Value& parameter) {
        return Core::MarkupExtensions::Bindings::Converters::ConverterFactory::GetConverter("TypeInheritsFrom")
            ->Convert(value, parameter);
    };
    // The relation goes one way, so Element is no Container, and a class counts as inheriting from
    // itself. A base may be named simply, as GUIBase, or with its inner namespace, as
    // GUI.GUIButton.
    const struct {
        const char* Class;
        const char* Base;
        bool Expected;
    } cases[] = {
        {"Container", "Element", true},      {"Container", "Container", true}, {"Element", "Container", false},
        {"GUIButton", "GUIBase", true},      {"Element", "GUIBase", false},    {"GUIButton", "GUI.GUIButton", true},
        {"Element", "GUI.GUIButton", false}, {"Element", "Base", true},        {"Mixture", "Element", false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(inherits(row.Class, row.Base), Kit::Value(row.Expected)) << row.Class << " " << row.Base;
    }
    // No value at all is answered with false, where the name of an unknown class is an error.
    EXPECT_EQ(inherits(Kit::Value(), "Element"), Kit::Value(false));
    // Functions, so that each conversion throws inside FailureOf and not while the table is built.
    // The messages tell the value from the parameter, and an unknown name from something that is
    // no name.
    const std::pair<std::function<Kit::Value()>, const char*> failures[] = {
        {[&] { return inherits("Nothing", "Element"); },
         "TypeInheritsFrom converter could not convert first parameter to type."},
        {[&] { return inherits("Container", "Nowhere"); }, "TypeInheritsFrom converter could not find type 'Nowhere'."},
        {[&] { return inherits("Container", 3); }, "TypeInheritsFrom converter doesn't support type"},
        {[&] { return inherits(3, "Element"); }, "TypeInheritsFrom converter expected to get type name"},
    };
    for (const auto& [call, message] : failures) {
        EXPECT_THAT(Testing::FailureOf([&] { call(); }), HasSubstr(message));
    }
}

// A field that the document gave no handler is given one after its start in each way the authoring link may: set,
// bound, set and cleared, set twice, read before, or saved before any change: it runs the handler when it has one, and
// the lab resumed from its save has it too.
TEST_F(ViewModelTest, AFieldGivenAHandlerInEachWayAfterItsStartRunsItAndSavesIt) {
    const std::string doc = R"(<Fields><Field Id="Copy" Type="string"/><Field Id="Count" Type="int" Value="7"/>
               <Field Id="Other"><ChangedHandler>
                 <Setter Target="{Binding Value, ElementId=Copy}" Value="{Binding Value, ElementId=Count}"/>
               </ChangedHandler></Field></Fields>)";
    for (const std::string how : {"set", "bound", "cleared", "saved at once", "set twice", "read first"}) {
        SCOPED_TRACE(how);
        Start(doc);
        Field& count = Find<Field>("Count");
        if (how == "read first") {
            EXPECT_FALSE(count.GetChangedHandler());
        }
        // In the bound case the handler comes through an expression, and each later step treats it
        // as a handler that was set.
        if (how == "bound") {
            count.SetValueFromString(Field::ChangedHandlerProperty, "{Binding ChangedHandler, ElementId=Other}");
        } else {
            count.SetChangedHandler(Find<Field>("Other").GetChangedHandler());
        }
        // Clearing in between must not leave the field without the handler that it is given
        // afterwards.
        if (how == "set twice") {
            count.SetChangedHandler(nullptr);
            count.SetChangedHandler(Find<Field>("Other").GetChangedHandler());
        }
        if (how == "cleared") {
            count.SetChangedHandler(nullptr);
        }
        // Only the cleared field ends without a handler. It must then neither run one nor come
        // back with one from the save.
        const bool runs = how != "cleared";
        if (how != "saved at once") {
            count.SetValue(2);
            EXPECT_EQ(Find<Field>("Copy").GetValue(), runs ? Value("2") : Value());
        }
        Resume();
        EXPECT_EQ(static_cast<bool>(Find<Field>("Count").GetChangedHandler()), runs);
        // Looked up again, as count belongs to the lab before the resume. The value 3 is a change
        // in each case, also where the lab was saved at once and the field still holds 7.
        Find<Field>("Count").SetValue(3);
        EXPECT_EQ(Find<Field>("Copy").GetValue(), runs ? Value("3") : Value());
        Stop();
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
