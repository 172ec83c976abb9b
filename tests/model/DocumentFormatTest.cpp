/*
 * Pins the XML form of the model classes. Read builds a model from the attributes and children of
 * a root, whose own name plays no part, which is why most samples just use M. Write turns the
 * model back into text, either as a save or, with Writing::Plain, without the trimming that a save
 * does. Most tests pass through ExpectSavedAs or ExpectKept, which compare the saved text exactly,
 * including attribute order. Much of what they guard is the choice between writing a value and
 * leaving it out, since a value left out comes back as the default on the next read.
 */
#include "ModelXml.h"
#include "model/ElementNames.h"

namespace Zemra::Zarar::Model {
namespace {

using namespace Actions;

std::string ChildNames(std::string_view xml) {
    std::string names;
    const XmlDocument document = XmlDocument::Parse(xml);
    for (const XmlElementPtr& child : document.GetRoot().GetElements()) {
        names += (names.empty() ? "" : " ") + child->GetName();
    }
    return names;
}

// Builds one element for each item, with the item's name plus "1" as its Id. The test that uses it
// cuts off that last character to get the element name back.
std::string OneOfEach(XmlItems items) {
    std::string xml;
    for (const XmlMapping::Item& item : items) {
        xml += Format("<{0} Id='{0}1' />", item.Name);
    }
    return xml;
}

/// Reads the attributes and children as a `T`, and expects a save to write the second text.
template <class T>
void ExpectSavedAs(std::string_view xml, std::string_view saved) {
    EXPECT_EQ(Write(*Read<T>(xml)), saved);
    // The saved text must read and save unchanged, so whatever a save normalizes has to settle
    // after one pass.
    EXPECT_EQ(Write(*Read<T>(saved)), saved);
}

template <class T>
void ExpectKept(std::string_view xml) {
    ExpectSavedAs<T>(xml, xml);
}

TEST(EngineDocument, FreshOneSavesOnlyWhatIsAlwaysThere) {
    EXPECT_EQ(Write(*Make<EngineModel>(), Writing::Saving, ""),
              R"(<Engine><Time TotalMinutesPlayed="0" /><MediaCenter /><AudioCenter /><VoiceManagerData /><Items />)"
              R"(<GUIScreenItems /><Rules /><Conversations /><Quests /><Resources /><ExplorationMode /><Scenes />)"
              R"(<DataSets /></Engine>)");
}

TEST(EngineDocument, OutsideASaveHasEmptyWrappersButNoGui) {
    // A plain write lists wrappers such as Triggers and Fields even when they are empty, and omits
    // GUI although this document has a panel. The save further down does write the panel.
    const auto engine = Read<EngineModel>("<Engine><GUI><GUIPanel /></GUI></Engine>");
    EXPECT_EQ(ChildNames(Write(*engine, Writing::Plain)),
              "Triggers MessageHandlers Fields Time Simulations Assets MediaCenter AudioCenter VoiceManagerData Images "
              "Wikis Items GUIScreenItems Rules ContentTypes SubstanceTypes Attributes ShownConversations "
              "Conversations Quests Resources ExplorationMode Scenes DataSets");
    EXPECT_NE(Write(*engine).find("<GUI><GUIPanel /></GUI>"), std::string::npos);
}

TEST(EngineDocument, SavesNoAssetThatIsOnlyADependency) {
    const auto engine = Read<EngineModel>("<M><Assets><Asset AssetPath='a' /><Asset AssetPath='b' /></Assets></M>");
    (*engine->Assets)[0]->IsDependency = true;
    // The flag affects saves only. With a flagged, b alone is saved; once both are flagged the
    // Assets wrapper disappears too, while a plain write still shows a.
    EXPECT_NE(Write(*engine).find(R"(<Assets><Asset AssetPath="b" /></Assets>)"), std::string::npos);
    (*engine->Assets)[1]->IsDependency = true;
    EXPECT_EQ(Write(*engine).find("<Assets"), std::string::npos);
    EXPECT_NE(Write(*engine, Writing::Plain).find(R"(AssetPath="a")"), std::string::npos);
}

TEST(EngineDocument, WithEveryActionConditionAndWidgetIsStableAcrossSaves) {
    const auto engine = Read<EngineModel>(
        Format("<Engine><Triggers><Trigger><Conditions>{0}</Conditions><Actions>{1}</Actions></Trigger></Triggers>"
               "<GUI><GUIPanel>{2}<GUIScreen /><GUIPage /></GUIPanel></GUI></Engine>",
               OneOfEach(ConditionElements()), OneOfEach(ActionElements()), OneOfEach(PanelChildElements())));
    const std::string saved = Write(*engine);
    const auto resumed = Read<EngineModel>(saved);

    // The counts below are taken from the model read back from the save, so an element lost in
    // either direction shows up as a wrong number.
    EXPECT_EQ(Write(*resumed), saved);
    const auto& trigger = *(*resumed->Triggers)[0];
    EXPECT_EQ(trigger.Conditions->Conditions->GetCount(), 12);
    EXPECT_EQ(trigger.Actions->Actions->GetCount(), 72);
    EXPECT_EQ((*resumed->GUI->List)[0]->GUIChildren->GetCount(), 21);
    for (const auto& action : *trigger.Actions->Actions) {
        const std::string name = action->Id->substr(0, action->Id->size() - 1);
        // The class name is normally the element name plus Model, as in "WaitModel: Wait1". Save
        // is the exception, because its class is SaveActionModel.
        EXPECT_EQ(action->ToString(), Format("{0}Model: {1}1", name == "Save" ? "SaveAction" : name, name));
    }
}

TEST(EngineDocument, KeepsListsOfTextsAndDates) {
    ExpectKept<ExplorationModeModel>("<M><ExplorationHistory><Id>a &amp; b</Id><Id /></ExplorationHistory></M>");
    ExpectKept<ExplorationModeModel>("<M><ExplorationHistory /></M>");
    // 0.30000000000000004 is what 0.1 + 0.2 gives in double precision. It needs 17 significant
    // digits, so a shorter number format would change the stored time on each load and save.
    ExpectKept<TimeModel>(R"(<M CurrentTime="2016-03-05T14:30:00" TotalMinutesPlayed="0.30000000000000004" />)");
    ExpectKept<MissionModel>(R"(<M CompletedTime="2024-03-05T14:07:09" />)");
    // A moment between two seconds keeps its fraction, down to the clock's tick, and writes no zeros after it.
    for (const char* moment : {"2016-03-05T14:30:00.5", "2016-03-05T14:30:01.38", "2016-03-05T23:59:59.999",
                               "2016-03-05T14:30:00.0000001", "2016-03-05T14:30:00.1234567"}) {
        ExpectKept<TimeModel>(Format(R"(<M CurrentTime="{0}" TotalMinutesPlayed="0" />)", moment));
    }
}

/// Reads the text as a `T` and saves it again.
template <class T>
std::function<std::string()> Saved(std::string_view xml) {
    // The returned function holds only a view of the text, so the text must outlive it. String
    // literals do; a temporary std::string, such as a result of Format, would not.
    return [xml] { return Write(*Read<T>(xml)); };
}

TEST(SavedDocument, WritesWhatIsAlwaysWrittenAndLeavesOutWhatEqualsItsDefault) {
    // Each row belongs to one of two groups: values written even at their default, such as
    // HandType, and values dropped when they equal it. Some defaults are compared as text: the
    // graph's TitleColor is dropped as "255, 255, 255, 255" but kept without the blanks, although
    // both name the same colour. Others are compared after parsing, so IsMusicEnabled='1' is
    // dropped just like 'true'. Changing how a row compares alters which documents change on a
    // save.
    const std::pair<std::function<std::string()>, std::string_view> cases[] = {
        {Saved<HandModel>("<M />"), R"(<M HandType="Unknown" />)"},
        {Saved<StreakElementModel>("<M />"),
         R"(<M Hand="Primary" FlatContainerSurfaceRadius="0" HeldContainerSurfaceRadius="0" />)"},
        {Saved<WaitForNotificationModel>("<M />"), R"(<M Notification="None" />)"},
        {Saved<AnswerQuizModel>("<M />"), R"(<M IsCorrectAnswer="false" />)"},
        {Saved<ChooseOptionModel>("<M Target='' />"), R"(<M OptionIndex="0" />)"},
        {Saved<IterateSimulationModel>("<M IterationTime='0' />"), R"(<M IterationsToWait="0" />)"},
        {Saved<QuizBlockModel>("<M />"), R"(<M TimeLimit="0" CanSkip="false" />)"},
        {Saved<PlayHistoryModel>("<M><Replays /><Asserts /></M>"), R"(<M RandomSeed="0" />)"},
        {Saved<AutoActionStartModel>("<M />"), R"(<M Iteration="0" Time="0" IsAsync="false" Ignored="false" />)"},
        {Saved<AutoActionEndModel>("<M Time='0.5' />"),
         R"(<M Iteration="0" Time="0.5" IsAsync="false" Cancelled="false" />)"},
        {Saved<Triggers::EventTriggerModel>("<M IsUsingDropTarget='false' />"), R"(<M Event="NotSpecified" />)"},
        {Saved<GUI::GUIGraphSeriesModel>("<M />"),
         R"(<M LineColor="255, 255, 255, 255" PointColor="255, 255, 255, 255" LineWidth="0.1" PointWidth="10" />)"},
        {Saved<GUI::GUIGraphModel>("<M TitleColor='255, 255, 255, 255' />"), "<M />"},
        {Saved<GUI::GUIGraphModel>("<M TitleColor='255,255,255,255' />"), R"(<M TitleColor="255,255,255,255" />)"},
        {Saved<GUI::GUIButtonModel>("<M Hover='217,217,217,255' Normal='255,255,255,254' />"),
         R"(<M Normal="255,255,255,254" />)"},
        {Saved<GUI::GUIPopupModel>("<M TimesOpened='3' TimesClosed='0' IsNotificationPopup='true' />"),
         R"(<M TimesOpened="3" />)"},
        {Saved<GUI::GUILabelModel>("<M Overflow='ShrinkContent' />"), "<M />"},
        {Saved<Conditions::CompositeConditionModel>("<M Match='All' />"), "<M />"},
        {Saved<Conditions::CompositeConditionModel>("<M Match=' Any ' />"), R"(<M Match=" Any " />)"},
        {Saved<Conditions::ConversationShownModel>("<M Invert='false' />"), "<M />"},
        {Saved<MoveToModel>("<M Position='Infinity,Infinity' Element='' />"), "<M />"},
        {Saved<SetFieldModel>("<M Value='' />"), "<M />"},
        {Saved<ActionModel>("<M HashedPath='' IsRunning='false' IgnoreInPH='0' IsTransientInstance='false' />"),
         "<M />"},
        {Saved<CompositeActionModel>("<M ExecutionIndex='-1' CurrentActionInvoked='false' />"), "<M />"},
        {Saved<Model::Substances::SubstanceTypeModel>("<M Id='Water' DensityExpression='0.997' />"),
         R"(<M Id="Water" />)"},
        {Saved<TooltipFormatters::RegularTooltipFormatterModel>("<M Id='r' SignificantDigits='3' />"),
         R"(<M Id="r" />)"},
        {Saved<VoiceModel>("<M Pitch='1' Gender='Undefined' />"), "<M />"},
        {Saved<AudioCenterModel>("<M IsSoundEnabled='true' IsMusicEnabled='1' />"), "<M />"},
    };
    for (const auto& [saved, expected] : cases) {
        // Reading and saving happen only here, when the stored function is called; building the
        // table has touched no model yet.
        EXPECT_EQ(saved(), expected);
    }
}

TEST(ActionDocument, RecordedInteractionsAreTransient) {
    // Click and ChooseOption are transient by their class, whatever the document says. A Setter
    // becomes transient only through its own attribute.
    EXPECT_TRUE(Read<ClickModel>("<M />")->IsTransient());
    EXPECT_TRUE(Read<ChooseOptionModel>("<M />")->IsTransient());
    EXPECT_FALSE(Read<SetterModel>("<M />")->IsTransient());
    EXPECT_TRUE(Read<SetterModel>("<M IsTransientInstance='true' />")->IsTransient());
    EXPECT_EQ(ActionsModel::GetDefaultActionElementNames().GetCount(), 72);
}

TEST(EngineDocument, ReadsEachItemAsTheClassThatItsNameStandsFor) {
    const auto engine = Read<EngineModel>(
        "<Engine><Scenes><Scene /><ExplorationScene /></Scenes><Fields><Field /><LocalField /></Fields>"
        "<Items><Container /><Element /><Placeholder /><Unknown /><Scene /></Items></Engine>");
    const auto& scenes = *engine->Scenes->List;
    ASSERT_EQ(scenes.GetCount(), 2);
    EXPECT_EQ(scenes[0]->RuntimeType(), TypeOf<SceneModel>());
    EXPECT_EQ(scenes[1]->RuntimeType(), TypeOf<ExplorationSceneModel>());
    EXPECT_EQ((*engine->Fields)[0]->RuntimeType(), TypeOf<FieldModel>());
    EXPECT_EQ((*engine->Fields)[1]->RuntimeType(), TypeOf<LocalFieldModel>());
    const auto& items = *engine->Items->List;
    // Five children are given and three are read. Unknown is dropped, and so is Scene, which is a
    // valid name under Scenes but not under Items.
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_EQ(items[0]->RuntimeType(), TypeOf<ContainerModel>());
    EXPECT_EQ(items[2]->RuntimeType(), TypeOf<PlaceholderModel>());
    ExpectKept<PlayHistoryModel>(R"(<M RandomSeed="-2"><Replays><Replay Task="t"><Setter Id="a" /><Setter Id="b" />)"
                                 R"(</Replay></Replays></M>)");
}

TEST(ElementDocument, WritesBaseMembersFirstAndLeavesDefaultsOut) {
    // Id comes last in the input and first in the output, because the order is that of the members
    // and not of the document. Values are normalized on the way: red becomes 255,0,0,255 and ' 0 '
    // becomes false. Names the model does not know vanish. An empty Tooltip is kept while an empty
    // DataContext is not, so empty text is not a default everywhere.
    ExpectSavedAs<ElementModel>(
        "<M TintColor='red' Tooltip='' Rotation='90' Position='1.5, -2' DragSpeed='1,0,1.00000001' DataContext='' "
        "IsFreeLook=' 0 ' Mass='0' Id='a' Unknown='x'><Unknown /></M>",
        R"(<M Id="a" IsFreeLook="false" Position="1.5,-2" Rotation="90" Tooltip="" TintColor="255,0,0,255" Mass="0" />)");
    EXPECT_EQ(ChildNames(Write(*Make<ContainerModel>(), Writing::Plain)),
              "Triggers MessageHandlers Fields Elements StateGroups Screens Decals Parameters");
    ExpectKept<ElementModel>("<M><Elements><Container /><Element /><Placeholder /></Elements></M>");
}

TEST(ElementDocument, CapacityMayBeUnlimited) {
    // Infinite and any negative number both end up as -1, the one written form of no limit. A
    // comma is accepted as a thousands separator, so '1,000' is read as 1000, and an empty value
    // leaves the attribute unset.
    ExpectSavedAs<ContainerModel>("<M MaxAmount='Infinite ' />", R"(<M MaxAmount="-1" />)");
    ExpectSavedAs<ContainerModel>("<M MaxAmount='-7' />", R"(<M MaxAmount="-1" />)");
    ExpectSavedAs<ContainerModel>("<M MaxAmount='1,000' />", R"(<M MaxAmount="1000" />)");
    ExpectSavedAs<ContainerModel>("<M MaxAmount=''><Contents /><Mixtures /></M>", "<M />");

    const auto container =
        Read<ContainerModel>("<M MaxAmount='5' Impacts='Stirred'><Contents><Content /></Contents></M>");
    // Called on a container that has already been read, this resets the amount, the impacts and
    // the contents, so nothing is left to save.
    container->PostConstructor();
    EXPECT_EQ(Write(*container), "<M />");
}

TEST(ElementDocument, KeepsTheSurfaceOfAFlatContainer) {
    // Unlike a plain container, a flat one writes its radius, capacity and surface points even
    // when the document gave none.
    ExpectSavedAs<FlatContainerModel>("<M />", R"(<M Radius="0" MaxAmount="200000"><SurfacePoints /></M>)");
    ExpectKept<SurfacePointsModel>(R"(<M Points="0.5,0.25;1,1"><SurfaceContents>)"
                                   R"(<SurfaceContent PointAmounts="1,1:10;0.5,0.25:3.5;" /></SurfaceContents></M>)");
    // The closing semicolon may be missing on reading but is written. The long number is 0.1 held
    // in single precision and printed with 15 significant digits.
    ExpectSavedAs<SurfaceContentModel>("<M PointAmounts='0,0:0.1' />",
                                       R"(<M PointAmounts="0,0:0.100000001490116;" />)");
}

TEST(ElementDocument, PlaceholderRemembersTheClassOfItsElement) {
    const auto placeholder = Make<PlaceholderModel>();
    placeholder->CurrentElement = Make<ContainerModel>();
    // The element name CurrentElement does not tell which class it holds, so xsi:type has to.
    // Without it a reader could not rebuild the container.
    EXPECT_EQ(Write(*placeholder), R"(<M><CurrentElement xsi:type="ContainerModel" /></M>)");

    const auto serializer = XmlSerializer::For<PlaceholderModel>();
    const auto read = Cast<PlaceholderModel>(serializer.Deserialize(serializer.Serialize(*placeholder)));
    EXPECT_TRUE(Cast<ContainerModel>(read->CurrentElement));
}

TEST(SceneDocument, SceneThatIsNotFocusableStaysSo) {
    // A scene defaults to focusable and an element does not. The scene therefore writes the
    // attribute in both cases: if false were left out, as it is for an element, the scene would
    // come back focusable.
    ExpectSavedAs<SceneModel>("<M />", R"(<M IsFocusable="true" />)");
    ExpectKept<SceneModel>(R"(<M IsFocusable="false" />)");
    ExpectKept<ExplorationSceneModel>(R"(<M IsFocusable="false" RootPosition="0,1,2" Background="Light" />)");
    ExpectSavedAs<ElementModel>("<M IsFocusable='false' />", "<M />");
}

TEST(ActionDocument, MusicHasItsOwnDefault) {
    // The two classes have opposite defaults for the same attribute, so each writes it only when
    // it differs from its own: false for music, true for a sound.
    EXPECT_TRUE(Read<ControlMusicModel>("<M />")->DontPlayIfThereIsAnotherAudioPlaying);
    EXPECT_FALSE(Read<PlaySoundModel>("<M />")->DontPlayIfThereIsAnotherAudioPlaying);
    ExpectKept<ControlMusicModel>("<M />");
    ExpectKept<ControlMusicModel>(R"(<M DontPlayIfThereIsAnotherAudioPlaying="false" />)");
    ExpectKept<PlaySoundModel>(R"(<M DontPlayIfThereIsAnotherAudioPlaying="true" />)");
}

// A composite without conditions is replaced by its single child, and an empty one disappears. Two
// children or a condition keep it, because unwrapping would then lose the grouping or the check.
// Only a save does this; the plain write returns the wrapper as it was read.
TEST(ActionDocument, SaveUnwrapsOnlyACompositeThatAddsNothing) {
    constexpr std::string_view Wrapped = "<M><CompositeAction><Setter /></CompositeAction></M>";
    ExpectSavedAs<ActionsModel>(Wrapped, "<M><Setter /></M>");
    EXPECT_EQ(Write(*Read<ActionsModel>(Wrapped), Writing::Plain), Wrapped);
    ExpectSavedAs<ActionsModel>("<M><CompositeAction /></M>", "<M />");
    ExpectKept<ActionsModel>("<M><CompositeAction><Setter /><Wait /></CompositeAction></M>");
    ExpectKept<ActionsModel>("<M><CompositeAction><Conditions><TrueCondition /></Conditions><Setter />"
                             "</CompositeAction></M>");
    ExpectKept<ActionsModel>("<M><CompositeAction><Conditions><TrueCondition /></Conditions></CompositeAction></M>");
    ExpectSavedAs<ConditionsModel>("<M><CompositeCondition><TrueCondition /></CompositeCondition></M>",
                                   "<M><TrueCondition /></M>");
}

TEST(TriggerDocument, ButtonsAreASetOfNames) {
    ExpectSavedAs<Triggers::DialogTriggerModel>("<M />", R"(<M Button="" />)");
    ExpectSavedAs<Triggers::DialogTriggerModel>("<M Button='Yes No' />", R"(<M Button="No Yes" />)");
    // The names combine as bits: 6 is 4 + 2. The order in the document is therefore lost, and a
    // save writes No before Yes.
    EXPECT_EQ(static_cast<int>(Read<Triggers::DialogTriggerModel>("<M Button='Yes No' />")->Button), 6);
    ExpectSavedAs<Triggers::NotificationTriggerModel>("<M Notification='None' />", R"(<M Event="NotSpecified" />)");
}

TEST(ProgressionDocument, WeightIsClamped) {
    // Weights outside 0 to 5 move to the nearer end, and the clamped number is what gets saved. 3
    // is the default, so it is left out.
    ExpectSavedAs<TaskModel>("<M Weight='-2' />", R"(<M Weight="0" />)");
    ExpectSavedAs<TaskModel>("<M Weight='7' />", R"(<M Weight="5" />)");
    ExpectSavedAs<TaskModel>("<M Weight='3' />", "<M />");
}

TEST(PlayHistoryDocument, SavesTheLearnersAction) {
    ExpectKept<ActionBasedPlayHistoryModel>(
        R"(<M RandomSeed="-4"><Actions><UserActionStart Iteration="0" Time="0.02" IsAsync="false">)"
        R"(<Click Target="Flask" /></UserActionStart></Actions></M>)");
    // The child is not taken as the learner's action, so Action stays null and callers have to
    // allow for that.
    EXPECT_FALSE(Read<UserActionStartModel>("<M><ReadOutText /></M>")->Action);
}

TEST(AbsentList, DiffersFromAnEmptyOne) {
    // A list that is missing from the document is null, while one that is present but empty is an
    // object, so code must test the pointer before counting. The difference does not always
    // outlive a save: an empty Asserts is dropped, an empty GraphData is kept.
    EXPECT_FALSE(Read<PlayHistoryModel>("<M />")->Asserts);
    EXPECT_TRUE(Read<PlayHistoryModel>("<M><Asserts /></M>")->Asserts);
    EXPECT_FALSE(Read<DataSetModel>("<M />")->DataPoints);
    ExpectKept<DataSetModel>(R"(<M><DataPoint History="0.5;2;1E-05" /><DataPoint /></M>)");
    ExpectKept<GUI::GUIGraphModel>("<M />");
    ExpectKept<GUI::GUIGraphModel>("<M><GraphData /></M>");
}

TEST(GuiDocument, UsesTheShortAttributeNames) {
    // InitialText and InitialSize are not attribute names here, so they are ignored like any
    // unknown attribute and their values are lost on saving.
    ExpectSavedAs<GUI::GUILabelModel>("<M InitialText='x' InitialSize='1,1' />", "<M />");
    // The line break has to be written as a character reference, since an XML parser turns a raw
    // one inside an attribute into a space.
    ExpectKept<GUI::GUILabelModel>(R"(<M Size="50%,20" Text="a&#xA;&lt;b&gt;" />)");
    EXPECT_FALSE(Read<GUI::GUIButtonModel>("<M TextColor='0, 1, 2, 3' />")->HasTextColor());
    EXPECT_TRUE(Read<GUI::GUIButtonModel>("<M TextColor='black' />")->HasTextColor());
}

TEST(GuiDocument, TabletLabelGetsFixedOffsetsOnceItsIdIsKnown) {
    const auto label = Read<GUI::GUIButtonModel>(
        "<M Id='GUI_KivtabScreen_New_NextConvoA' AutoResizeOffset='10,5' TextOffset='3,3' />");
    // Reading this Id overrides offsets that came before or after it only as the order allows:
    // here both follow the Id, and 10,5 becomes 10,40 while 3,3 becomes -340,0.
    EXPECT_EQ(label->AutoResizeOffset, (Vector2{10, 40}));
    EXPECT_EQ(label->TextOffset, (Vector2{-340, 0}));
    // Attributes are applied in document order. TextOffset is set before the Id is known, so the
    // 3,3 from the document stands.
    EXPECT_EQ(Read<GUI::GUILabelModel>("<M TextOffset='3,3' Id='GUI_KivtabScreen_New_NextConvoA' />")->TextOffset,
              (Vector2{3, 3}));
}

TEST(ChemistryDocument, ComparesQuantitiesAsText) {
    // Zero moles is dropped only when spelled '0.0', since the default is matched by its text. '0'
    // is the same quantity but is written out.
    ExpectSavedAs<Model::Substances::MixtureModel>(
        "<M><Substances><Substance Moles='0' /><Substance Moles='0.0' /></Substances></M>",
        R"(<M><Substances><Substance Moles="0" /><Substance /></Substances></M>)");
    ExpectSavedAs<Model::Rules::ReactionRuleModel>("<M />", "<M><Action /></M>");
}

TEST(TemplateDocument, HasItsOwnSetsOfItems) {
    const auto gui =
        Read<Templates::GUITemplateModel>("<GUITemplate><Rules><ReactionRule /><SolutionRule /></Rules>"
                                          "<GUIElements><GUIPage /><GUIScreen /></GUIElements></GUITemplate>");
    // SolutionRule is not among the rules a template accepts, so one of the two is left.
    EXPECT_EQ(gui->Rules->GetCount(), 1);
    EXPECT_EQ(gui->GUIElements->GetCount(), 2);
    EXPECT_TRUE(Cast<LocalFieldModel>(Read<Templates::FieldTemplateModel>("<M><LocalField /></M>")->Field));
    EXPECT_EQ(Read<Templates::TaskTemplateModel>("<M><Task Id='t' /></M>")->GetAssignment()->Id, "t");
}

TEST(UnreadableDocument, NamesElementAttributeAndLine) {
    // Each value is close to a valid one but breaks the form of its attribute: a fraction or a
    // number beyond 32 bits for an integer, a capitalized boolean, a decimal comma, a vector or
    // colour with the wrong number of parts.
    const std::pair<const char*, const char*> faults[] = {
        {"Visit", "1.5"},     {"IsDraggable", "True"}, {"Temperature", "0,5"}, {"Position", "1,2,3"},
        {"TintColor", "1,2"}, {"Rotation", ""},        {"MaxAmount", "lots"},  {"Visit", "99999999999"},
    };
    for (const auto& [attribute, value] : faults) {
        try {
            // The line breaks put Container on the third line, which is the line the exception
            // must report.
            Read<EngineModel>(Format("<Engine>\n<Items>\n<Container {0}='{1}' /></Items></Engine>", attribute, value));
            // Reached only if the read did not throw, so a value that is wrongly accepted fails
            // the test instead of passing unnoticed.
            ADD_FAILURE() << attribute << " accepted " << value;
        } catch (const XmlException& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.GetLine(), 3);
            EXPECT_NE(message.find("'Container'"), std::string::npos) << message;
            EXPECT_NE(message.find(attribute), std::string::npos) << message;
        }
    }
    EXPECT_THROW(Read<StateModel>("<M WrapMode='pingpong' />"), XmlException);
    EXPECT_THROW(Read<StateModel>("<M WrapMode='5' />"), XmlException);
    // A closing semicolon is refused in History, though PointAmounts is written with one; each
    // list has its own grammar. A point needs two coordinates, and in PointAmounts an amount after
    // the colon as well.
    EXPECT_THROW(Read<DataPointModel>("<M History='1;' />"), XmlException);
    EXPECT_THROW(Read<SurfacePointsModel>("<M Points='1' />"), XmlException);
    EXPECT_THROW(Read<SurfaceContentModel>("<M PointAmounts='1,1' />"), XmlException);
}

} // namespace
} // namespace Zemra::Zarar::Model
