/*
 * Runs single migration steps, chosen by version number, on small documents and checks the
 * converted document, the messages reported on the way and, for input that cannot be converted,
 * the error. Most tests pass a list of cases to ExpectMigrated: version, document before, document
 * after and, where they matter, the expected report and the file name. ExpectRefused takes a
 * version, a document and a text from the error. The HTML repairs call RunVersion directly on a
 * document built in code. Many cases put an element that must change beside a similar one that
 * must not, so both halves of the expected document carry meaning.
 */
#include "StepCases.h"

namespace Zemra::Zarar::Converter::Testing {
namespace {

// In step 48 the first part of a dotted Target becomes the ElementId and the rest the path:
// LeftHand.A.B gives the path A.B on LeftHand. A binding without its closing brace is completed,
// and a target that cannot be resolved is kept and reported. The second case of that step depends
// on the file name, given as the last value.
TEST(MigrationSteps, Versions48To63) {
    // Small differences decide several of these cases. Step 53 matches Left but not left. Step 55
    // looks for the presence of Notification, even when it is empty. Step 57 needs a child
    // element, so a Wait holding just a space stays. Steps 58 and 61 change text inside the
    // matching braces and leave the same word alone elsewhere. Step 59 acts on a binding with both
    // ItemId and Path.
    ExpectMigrated({
        {48, "<r Target='LeftHand.A.B'><a Target='Flask.A'/><b Target='{Binding X.Y'/><c Target='{Plots.A}'/></r>",
         "<r Target='{Binding A.B, ElementId=LeftHand}'><a Target='Flask.A'/><b Target='{Binding X.Y}'/>"
         "<c Target='{Plots.A}'/></r>",
         "Non-resolvable error: Fix Target=\"Flask.A\" manually!\n"},
        {48, "<a Target='Beaker.+2.Amount'/>", "<a Target='{Binding Elements.2.CurrentElement, ElementId=Beaker}'/>",
         "", "Lab_PlayHistory.xml"},
        {49, "<GUI DefaultConversationTarget='d'/>", "<GUI DefaultConversationsGUIDialogueId='d'/>"},
        {51, "<QuizBlockReference ExternalXML='Q'/>", "<QuizBlockReference ExternalQuizBlockPath='QuizBlocks/Q.xml'/>"},
        {52, "<Click Hand='Left'/>", "<Click/>"},
        {53, "<Hand HandType='Left'><StreakElement Hand='Right'/><Hand HandType='left'/></Hand>",
         "<Hand HandType='Secondary'><StreakElement Hand='Primary'/><Hand HandType='left'/></Hand>"},
        {54, "<Assistant ClickBehaviour='x'/>", "<Assistant/>"},
        {55, "<r><Wait Notification=''/><Wait/></r>", "<r><WaitForNotification Notification=''/><Wait/></r>"},
        {56, "<Click Target='Lamp'><Click Target='{Binding X}'/></Click>",
         "<Click Target='{Binding ElementId=Lamp}'><Click Target='{Binding X}'/></Click>"},
        {57, "<Wait><Wait> </Wait></Wait>", "<WaitForCondition><Wait> </Wait></WaitForCondition>"},
        {58, "<a A='{Binding X.ItemsCount}' B='ItemsCount'/>", "<a A='{Binding X.Count}' B='ItemsCount'/>"},
        {59, "<a A='{Binding ItemId=Probe, Path=Temperature}' B='{Binding ItemId=Probe}'/>",
         "<a A='{MultiBinding Source={Binding ItemId=Probe}, Temperature}' B='{Binding ItemId=Probe}'/>"},
        {60, "<SendMessage TargetScopeable='s'/>", "<SendMessage Target='s'/>"},
        {61, "<a A='{BooleanSelector Truef=1, Falsef=2}' B='{Binding Truef}'/>",
         "<a A='{ConditionalSelector Trued=1, Falsed=2}' B='{Binding Truef}'/>"},
        {62, "<a A='{Binding ParentElement.CurrentElement}'/>", "<a A='{Binding Parent.CurrentElement}'/>"},
        {63, "<Screen GUIScreenId='g' Id='S'/>", "<Screen Id='S' GUIScreen='g'/>"},
    });
}

// An item's ItemId moves into its Tags, and the references have to follow the Id that the item
// ends up with. Item A has no Id, so it gets a generated one and both CreateItem elements point to
// it. Item B gives up Old for B, which leaves the reference to Old without an item: it is kept and
// reported. The empty entry in the list x;;y is dropped when B is added.
TEST(MigrationSteps, ItemIdsBecomeTags) {
    // In the later cases a comparison with one ItemId turns into a question about a list of tags:
    // NotEquals becomes NullOrNotContains, and an Assert without Comparison receives Contains.
    // ItemId=Y selects by a single Tag, while a path ending in ItemId reads Tags. A placeholder
    // that accepts any item loses its attribute instead of getting a TargetTag.
    ExpectMigrated({
        {64,
         "<r><Items><a ItemId='A'/><b Id='Old' ItemId='B' Tags='x;;y'/></Items>"
         "<CreateItem ItemId='A'/><CreateItem ItemId='A'/><CreateItem ItemId='B'/><CreateItem ItemId='Old'/></r>",
         "<r><Items><a Id='ItemId_G1' Tags='A;ItemId_G1'/><b Id='B' Tags='x;y;B'/></Items>"
         "<CreateItem ItemId='ItemId_G1'/><CreateItem ItemId='ItemId_G1'/><CreateItem ItemId='B'/>"
         "<CreateItem ItemId='Old'/></r>",
         "Lab.xml: Can't check ItemId refernce for <CreateItem ItemId=\"Old\" /> because there is no correspond "
         "Item\n"},
        {64,
         "<Player KivtabItemId='K' A='{Binding KivtabItemId}'><DestroyPlaceholderItem ItemId='{Any}'/>"
         "<DestroyPlaceholderItem ItemId='D'/><Hand ItemId='H' AcceptsItems='x'/></Player>",
         "<Player A='{Binding KivtabTag}' KivtabTag='K'><DestroyPlaceholderItem/>"
         "<DestroyPlaceholderItem TargetTag='D'/><Hand ItemId='H' AcceptsTags='x'/></Player>"},
        {64,
         "<r A='{Binding ItemId=Y}'><DataCondition Target='{Binding X.ItemId}' Comparison='NotEquals'/>"
         "<Assert Target='{Binding ItemId}'/><Label Text='{Binding CurrentElement.ItemId}'/></r>",
         "<r A='{Binding Tag=Y}'><DataCondition Target='{Binding X.Tags}' Comparison='NullOrNotContains'/>"
         "<Assert Target='{Binding Tags}' Comparison='Contains'/><Label Text='{Binding CurrentElement.Tags}'/></r>"},
    });
}

// A Voice is tied to an element only if exactly one element has its GameObjectId. B has two owners
// and C none, so both are kept and reported; the Voice elements, which carry the attribute too, do
// not count as owners.
TEST(MigrationSteps, VoicesFindTheirSpeakers) {
    // An empty Id counts as missing and is replaced by a generated one. In step 73 the tag is
    // added once for each Voice that refers to the element, so two of them give T;T. A Voice with
    // an empty Element loses that attribute and keeps its GameObjectId, while one without Element
    // has its GameObjectId turned into ElementTag.
    ExpectMigrated({
        {66,
         "<r><a Id='' GameObjectId='A'/><b GameObjectId='B'/><c GameObjectId='B'/>"
         "<Voice GameObjectId='A'/><Voice GameObjectId='B'/><Voice GameObjectId='C'/></r>",
         "<r><a Id='Voice-G1' GameObjectId='A'/><b GameObjectId='B'/><c GameObjectId='B'/>"
         "<Voice Element='Voice-G1'/><Voice GameObjectId='B'/><Voice GameObjectId='C'/></r>",
         "Lab.xml: There are more than one Elements for  GameObjectId \"B\":\n\t<b GameObjectId=\"B\" />\n"
         "\t<c GameObjectId=\"B\" />\nLab.xml: Can't find correspond Element by GameObjectId \"C\"\n"},
        {72, "<VoiceManager><a/></VoiceManager>", "<VoiceManagerData><a/></VoiceManagerData>"},
        {73,
         "<r><a Id='T'/><Voice Element='T'/><Voice Element='T'/><Voice Element='' GameObjectId='x'/>"
         "<Voice GameObjectId='y'/></r>",
         "<r><a Id='T' Tags='T;T'/><Voice ElementTag='T'/><Voice ElementTag='T'/><Voice GameObjectId='x'/>"
         "<Voice ElementTag='y'/></r>"},
    });
}

// Lists that gain a level push their content further from its ancestors, so the numbers have to
// grow with the depth. In step 67 the inner element lies in StartActions and in Actions and goes
// from 1 to 3, StartActions itself goes from 0 to 1, and Task keeps its 1. Spaces around the name
// and the number are accepted.
TEST(MigrationSteps, AncestorLevelsGrowOncePerEnclosingList) {
    // Builds the whole attribute with a leading space, so it can be put straight after an element
    // name.
    const auto level = [](int number) { return " A='{RelativeSource AncestorLevel=" + std::to_string(number) + "}'"; };
    // In step 76 the element below CompletedWhen and Conditions goes from 1 to 3 as well. The
    // empty Conditions is removed, but the spaces on both sides of it stay, which is why two of
    // them stand together in the expected text.
    ExpectMigrated({
        {67,
         "<Task" + level(1) + "><StartActions A='{RelativeSource  AncestorLevel = 0 }'><Trigger><Actions><a" +
             level(1) + "/></Actions></Trigger></StartActions></Task>",
         "<Task" + level(1) + "><StartActions" + level(1) + "><Trigger><Actions><a" + level(3) +
             "/></Actions></Trigger></StartActions></Task>"},
        {76,
         "<CompletedWhen" + level(1) + "><Conditions><a" + level(1) + "/></Conditions> <Conditions/> </CompletedWhen>",
         "<CompletedWhen" + level(1) + "><Conditions><a" + level(3) + "/></Conditions>  </CompletedWhen>"},
    });
}

// If the Element already has a trigger for Click, that one is used: its IsUsingDropTarget is
// turned to true and the old actions are added after those already there, a before b. Otherwise
// the Triggers, EventTrigger and Actions around them are created.
TEST(MigrationSteps, ClickListsBecomeTriggersAndMixturesLists) {
    // The first case uses one space for each level and the last one tabs, so the new elements have
    // to take their indentation from the document around them.
    ExpectMigrated({
        {68, "<r>\n <Element>\n  <Click>\n   <a/>\n  </Click>\n </Element>\n</r>",
         "<r>\n <Element>\n  <Triggers>\n   <EventTrigger Event='Click' IsUsingDropTarget='true'>\n    <Actions>\n"
         "     <a/>\n   </Actions>\n  </EventTrigger>\n </Triggers>\n</Element>\n</r>"},
        {68,
         "<Element><Click><b/></Click><Triggers><EventTrigger Event='Click' IsUsingDropTarget='false'>"
         "<Actions><a/></Actions></EventTrigger></Triggers></Element>",
         "<Element><Triggers><EventTrigger Event='Click' IsUsingDropTarget='true'>"
         "<Actions><a/>\n<b/>\n</Actions></EventTrigger></Triggers></Element>"},
        {69,
         "<r>\n\t<Container>\n\t\t<Mixture><a/></Mixture>\n\t</Container><CurrentElement><Mixture/></CurrentElement></"
         "r>",
         "<r>\n\t<Container>\n\t\t<Mixtures>\n\t\t\t<Mixture>\n\t\t\t\t<a/>\n\t\t\t</Mixture>\n\t\t</Mixtures>\n"
         "\t</Container><CurrentElement><Mixture/></CurrentElement></r>"},
    });
}

// Which attributes hold displayed text depends on the element and, for a Setter, on its target.
// The Title of a Task is converted but not the Title of a Trigger, and a Setter counts when its
// binding ends in Title, not when it ends in Position. A document of QuizBlocks is left as it is.
TEST(MigrationSteps, DisplayedTextsBecomeHtml) {
    ExpectMigrated({
        {70,
         "<Task Title='[b]' Id='[b]'><Trigger Title='[b]'/><Setter Target='{Binding A.Title}' Adjustment='[i]'/>"
         "<Setter Target='{Binding Position}' Value='[i]'/></Task>",
         "<Task Title='&lt;strong>' Id='[b]'><Trigger Title='[b]'/>"
         "<Setter Target='{Binding A.Title}' Adjustment='&lt;em>'/><Setter Target='{Binding Position}' "
         "Value='[i]'/></Task>"},
        {70, "<QuizBlocks><Quiz Title='[b]'/></QuizBlocks>", "<QuizBlocks><Quiz Title='[b]'/></QuizBlocks>"},
        {75, "<Label Text='a &amp; b'/>", "<Label Text='a &amp; b'/>"},
    });

    // Pairs of attribute values before and after. A tag left open is closed at the end, crossed
    // closing tags are put in the order that matches their opening, and a second opening strong at
    // the end is taken as the closing one. A bracket that starts no tag is escaped, as in 5 ml. An
    // ampersand that begins an entity or ends the text is kept.
    const std::pair<std::string, std::string> repairs[] = {
        {"< >", "&lt; &gt;"},
        {"<strong>1.é", "<strong>1.é</strong>"},
        {"<mute><strong>a:</mute></strong>", "<mute><strong>a:</strong></mute>"},
        {"<strong><mute>a</strong></mute>", "<strong><mute>a</mute></strong>"},
        {"<em><strong>a b</em></strong>", "<em><strong>a b</strong></em>"},
        {"<strong>a b<strong>", "<strong>a b</strong>"},
        {"<5 ml", "&lt;5 ml"},
        {"a & b && &lt; &", "a &amp; b &amp;&amp; &lt; &"},
        {"<color value=\"f00\">a", "<color value=\"f00\">a</color>"},
    };
    for (const auto& [before, after] : repairs) {
        // The element is built in code instead of parsed, so the strings above are the plain
        // attribute values and need no XML escaping.
        XmlDocument document(XmlElement::Create("GUILabel", {{"Text", before}}));
        RunVersion(75, document, "Lab.xml");
        EXPECT_EQ(document.GetRoot().GetAttribute("Text"), after);
    }
}

// A ConversationId without spaces is taken as an Id, one with spaces as a sentence. A Conversation
// nested in its StartConversation moves to a Conversations list, which is created at the end if
// there is none; without an Id it gets one formed from that of its StartConversation, here S.
TEST(MigrationSteps, ConversationsAreStartedById) {
    // When another element already uses the Id of a conversation, the conversation is the one
    // renamed, and all its references must receive the same new Id. If there is no such
    // conversation, the reference stays as it is and the clash is reported.
    ExpectMigrated({
        {78, "<r><StartConversation ConversationId='X'/><StartConversation ConversationId='Hi there'/></r>",
         "<r><StartConversation Conversation='X'/><StartConversation ConversationSentence='Hi there'/></r>"},
        {78,
         "<r><StartConversation Id='S'> <Conversation/> </StartConversation>"
         "<StartConversation><Conditions/><Conversation Id='C'/></StartConversation></r>",
         "<r><StartConversation Id='S' Conversation='S_G1'/>"
         "<StartConversation Conversation='C'><Conditions/></StartConversation>"
         "<Conversations>\n<Conversation Id='S_G1'/>\n<Conversation Id='C'/>\n</Conversations></r>"},
        {78,
         "<r Id='X'><StartConversation ConversationId='X'/><StartConversation ConversationId='X'/>"
         "<Conversations><Conversation Id='X'/></Conversations></r>",
         "<r Id='X'><StartConversation Conversation='X_G1'/><StartConversation Conversation='X_G1'/>"
         "<Conversations><Conversation Id='X_G1'/></Conversations></r>"},
        {78, "<r Id='X'><StartConversation Id='X' ConversationId='X'/></r>",
         "<r Id='X'><StartConversation Id='X' Conversation='X'/></r>",
         "Lab.xml: Can't uniqueize Id \"X\" (can't find correspond conversation)\n"},
    });
}

TEST(MigrationSteps, DataConditionsBecomeDedicatedConditions) {
    // The conditions below refer to B, while the conversation's Id is B followed by an underscore
    // and a long identifier. The step has to connect the two, and both appear as B_G1 in the
    // expected document.
    const std::string before = "<r><Conversation Id='A'/><Conversation Id='B_01234567-0123-0123-0123-0123456789ab'/>";
    const std::string after = "<r><Conversation Id='A'/><Conversation Id='B_G1'/>";
    // Left open inside the Target value, so that each case can add further binding parts before
    // closing the quote.
    const std::string shown =
        "<DataCondition Target=\"{Binding ConversationManager.ShownConversations, ElementId=Engine";
    // Mode=OneWay is a part the step does not expect, so the condition has to come out unchanged.
    // It is spelled with double quotes and a space before the slash because the report quotes the
    // element in that form.
    const std::string unreadable =
        shown + ", Converter=Contains, ConverterParameter=A, Mode=OneWay}\" Value=\"true\" />";
    // Also left open: the cases add Value and Comparison and close the element themselves.
    const std::string completed = "<DataCondition Target='{Binding IsCompleted, ElementId=Q}' ";
    // Invert is the outcome of two possible negations. Contains with False inverts, while
    // NotContains with False cancels out and gives a plain condition. The same holds for
    // IsCompleted: false inverts, true with NotEquals inverts, and false with NotEquals does not.
    // ContainsAll yields one condition for each Id inside a CompositeCondition, and an Id without
    // a conversation, such as Z, is reported but still converted.
    ExpectMigrated({
        {79, before + shown + "}\" Comparison='NotContains' Value='B'/></r>",
         after + "<ConversationShown Conversation='B_G1' Invert='true'/></r>"},
        {79, before + shown + "}\" Comparison='ContainsAll' Value='A;Z'/></r>",
         after +
             "\n<CompositeCondition>\n<ConversationShown Conversation='A'/>\n<ConversationShown Conversation='Z'/>\n"
             "</CompositeCondition>\n</r>",
         "Lab.xml: Can't find Conversation by Id Z\n"},
        {79, before + shown + ", Converter=Contains, ConverterParameter=A}\" Value='False'/></r>",
         after + "<ConversationShown Conversation='A' Invert='true'/></r>"},
        {79, before + shown + ", Converter=NotContains, ConverterParameter=A}\" Value='False'/></r>",
         after + "<ConversationShown Conversation='A'/></r>"},
        {79, before + unreadable + "</r>", after + unreadable + "</r>",
         "Lab.xml: Unexpected part(s) of Target attribute for: " + unreadable + "\n"},
        {79,
         "<r><QuizBlockReference Id='Q'/>" + completed + "Value='False'/>" + completed +
             "Value='true' Comparison='NotEquals'/>" + completed + "Value='false' Comparison='NotEquals'/></r>",
         "<r><QuizBlockReference Id='Q'/><QuizBlockCompleted QuizBlock='Q' Invert='true'/>"
         "<QuizBlockCompleted QuizBlock='Q' Invert='true'/><QuizBlockCompleted QuizBlock='Q'/></r>"},
        {79, completed + "/>", completed + "/>"},
    });
}

// Each case breaks one requirement and names the message it must lead to. The message is the only
// trace, since the document has to stay the same.
TEST(MigrationSteps, UnreadableShownConditionsAreReportedAndKept) {
    const std::string shown = "Target=\"{Binding ConversationManager.ShownConversations, ElementId=Engine";
    // Comparison is read without regard to case: notcontains gets past that check, and the
    // complaint is about its Value, because an empty one counts as missing.
    const std::pair<std::string, std::string> cases[] = {
        {shown + "}\" Value=\"A\"", "Missed Comparison attribute"},
        {shown + "}\" Comparison=\"Equals\" Value=\"A\"", "Unexpected value of Comparison attribute"},
        {shown + "}\" Comparison=\"ContainsAll\"", "Missed Value attribute"},
        {shown + "}\" Comparison=\"notcontains\" Value=\"\"", "Missed Value attribute"},
        {shown + ", Converter=Equals, ConverterParameter=A}\" Value=\"true\"",
         "Unexpected value or missed Converter part of Target attribute"},
        {shown + ", Converter=Contains, ConverterParameter=A}\" Value=\"yes\"", "Unexpected or missed Value attribute"},
        {shown + ", Converter=Contains}\" Value=\"true\"", "Missed ConverterParameter part of Target attribute"},
    };
    std::vector<StepCase> steps;
    for (const auto& [attributes, problem] : cases) {
        // Written the way elements are quoted in reports, so the same string can serve as input,
        // as expected output and inside the message.
        const std::string condition = "<DataCondition " + attributes + " />";
        steps.push_back({79, "<r>" + condition + "</r>", "<r>" + condition + "</r>",
                         "Lab.xml: " + problem + " for: " + condition + "\n"});
    }
    ExpectMigrated(steps);
}

// Step 65 replaces the word inside braces even as part of a longer name, so MyParentDialogue
// changes while the same word without braces stays. Step 80 swaps two event names, so an element
// already converted must not be converted back. In step 81 the screen A shares its Id with a
// Screen, so it is renamed together with the reference to it.
TEST(MigrationSteps, Versions65To85) {
    // Step 84 moves the relative source into the path: X with DropTarget becomes DropTarget.X.
    // Commas inside nested braces or quotes must not split the binding, which C and P check. Steps
    // 82 and 85 fill in an attribute only where it is absent; an empty Overflow counts as present.
    ExpectMigrated({
        {65, "<Quiz ParentDialogue='d' A='{Binding MyParentDialogue}' B='ParentDialogue'/>",
         "<Quiz A='{Binding MyCurrentGUIDialogue}' B='ParentDialogue' CurrentGUIDialogue='d'/>"},
        {71, "<a A='{Binding Mixture.Volume}' B='Mixture.'/>", "<a A='{Binding Mixtures.0.Volume}' B='Mixture.'/>"},
        {74, "<r><Button/><GUI><Setup><Button/></Setup></GUI><GUI><Label/></GUI></r>",
         "<r><Button/><GUI><Setup><GUIButton/></Setup></GUI><GUI><Label/></GUI></r>"},
        {77, "<State IsShown='x' Id='S'><Task IsShown='x'/></State>",
         "<State WasShown='x' Id='S'><Task IsShown='x'/></State>"},
        {80, "<EventTrigger Event='BeginItemPickup'><EventTrigger Event='PreviewItemPickup'/></EventTrigger>",
         "<EventTrigger Event='PreviewItemPickup'><EventTrigger Event='BeginItemPickup'/></EventTrigger>"},
        {81,
         "<r><Screen Id='A' GUIScreen='A'/><GUI><GUIScreen Id='A'><a Id='B'/></GUIScreen><GUIScreen Id='B'/></GUI></r>",
         "<r><Screen Id='A' GUIScreenItem='A_G1'/><GUI/>\n<GUIScreenItems>\n<GUIScreen Id='A_G1'>\n<a Id='B'/>\n"
         "</GUIScreen>\n<GUIScreen Id='B'/>\n</GUIScreenItems>\n</r>"},
        {82, "<GUIButton Normal='n'><GUIButton Normal='n' Disabled='d'/></GUIButton>",
         "<GUIButton Normal='n' Disabled='n'><GUIButton Normal='n' Disabled='d'/></GUIButton>"},
        {83, "<a Direction='Vertical'><b Direction='LeftToRight'/></a>",
         "<a Direction='BottomToTop'><b Direction='LeftToRight'/></a>"},
        {84,
         "<a A='{Binding RelativeSource=CurrentHand}' B='{Binding X, Source={Binding RelativeSource=DropTarget}}'/>",
         "<a A='{Binding CurrentHand, Source={RelativeSource AncestorType=EventTrigger}}'"
         " B='{Binding X, Source={Binding RelativeSource=DropTarget}}'/>"},
        {84, "<a A=\"{Binding X,RelativeSource=DropTarget, C={Calc a,b}, P='c,d'}\"/>",
         "<a A=\"{Binding DropTarget.X, Source={RelativeSource AncestorType=EventTrigger}, C={Calc a,b}, P='c,d'}\"/>"},
        {85, "<GUILabel><GUILabel Overflow=''/></GUILabel>",
         "<GUILabel Overflow='ShrinkContent'><GUILabel Overflow=''/></GUILabel>"},
    });
}

// In these cases a conversion would lose or overwrite something, so the step has to fail instead
// of reporting and going on. Step 73 would turn both Element and GameObjectId into ElementTag, and
// step 78 would turn ConversationId into a Conversation attribute that already exists.
TEST(MigrationSteps, LateVersionsRefuseWhatTheyCannotConvert) {
    // The level in step 67 is the largest signed 32-bit number, so growing it by one no longer
    // fits. In step 81 GUI is the root, which leaves no parent to hold the GUIScreenItems list
    // that belongs beside it.
    ExpectRefused({
        {58, "<a A='{Binding {X}'/>", "Curly brackets aren't matching"},
        {64, "<Table ItemSource='{Binding ItemId=X}'><a/></Table>",
         "Lab.xml: Invalid binding for Table.ItemSource: <Table ItemSource=\"{Binding ItemId=X}\" /> (should contain "
         "ItemId)"},
        {64, "<Assert Target='{Binding ItemId}' Comparison='Less'/>", "'. Unexpected Comparison attribute: Less"},
        {64, "<a B='{Binding X.ItemId}'/>", "' (attribute B=\"{Binding X.ItemId}\"). Unexpected case."},
        {67, "<Element><Click A='{RelativeSource AncestorLevel=2147483647}'/></Element>", "out of range"},
        {73, "<Voice Element='a' GameObjectId='b'/>", "ElementTag"},
        {78, "<r><StartConversation Conversation='a' ConversationId='b'/></r>", "attribute: Conversation"},
        {81, "<GUI><GUIScreen/></GUI>", "no parent"},
    });
}

} // namespace
} // namespace Zemra::Zarar::Converter::Testing
