/*
 * Pins down the migration steps of versions 1 to 47 with small before-and-after documents. A row
 * names the version, the document going in and the one coming out; it may add the text the step
 * prints and the file name, which some steps read. The refusal table at the end pairs input that a
 * step cannot convert with the error text it must give. Whitespace and attribute order are part of
 * the expected text, so a step that moves an attribute or loses an indent shows up here.
 */
#include "StepCases.h"

namespace Zemra::Zarar::Converter::Testing {
namespace {

// The asset path comes from the file name without its last extension, so lab.one.xml gives
// lab.one. It goes to the first Asset whose AssetPath is present but empty; the Asset without the
// attribute and the second empty one stay as they are.
TEST(MigrationSteps, Version1NormalizesTheEngineAndItsBindings) {
    // A leading ! turns into Converter=Invert. Where that converter is already there the two
    // cancel out, so {Binding !IsOpen, Converter=Invert} ends as {Binding IsOpen}. Format is left
    // alone even when it looks like a binding. Property='EventConversation' on an element makes
    // its bare engine bindings go on to ConversationManager.
    ExpectMigrated({
        {1,
         "<Engine Id='Quintor'><Asset/><Asset AssetPath=''/><Asset AssetPath=''/>"
         "<a A='{Binding EngineRoot.ShownConversations}' B='{Binding Path=IsAnyFullScreenPopup,ElementId=Engine}'/>"
         "<b Property='EventConversation' A='{Binding EngineRoot}' B='{Binding ElementId=Engine}'/>"
         "<c A='{Binding !IsOpen}' B='{Binding !IsOpen, Converter=Invert}' Format='{Binding !x}'/></Engine>",
         "<Engine Id='Engine'><Asset/><Asset AssetPath='lab.one'/><Asset AssetPath=''/>"
         "<a A='{Binding EngineRoot.ConversationManager.ShownConversations}'"
         " B='{Binding PopupManager.IsAnyFullScreenPopup, ElementId=Engine}'/>"
         "<b Property='EventConversation' A='{Binding EngineRoot.ConversationManager}'"
         " B='{Binding ElementId=Engine, ConversationManager}'/>"
         "<c A='{Binding IsOpen, Converter=Invert}' B='{Binding IsOpen}' Format='{Binding !x}'/></Engine>",
         "Setting asset path to lab.one\n", "lab.one.xml"},
        {1, "<Engine/>", "<Engine/>", "No Asset elements found in Lab.xml\n"},
    });
}

// Version 2 moves Match from the list to the new composite and indents the children one level
// further. In version 8 a nested list becomes a composite itself instead of getting one inside it,
// and a list with a single condition is left without one.
TEST(MigrationSteps, ConditionListsGetOneComposite) {
    ExpectMigrated({
        {2, "<Task>\n <CompletedWhen Match='Any'>\n  <a/>\n  <b/>\n </CompletedWhen>\n</Task>",
         "<Task>\n <CompletedWhen>\n  <CompositeCondition Match='Any'>\n   <a/>\n   <b/>\n  </CompositeCondition>\n"
         " </CompletedWhen>\n</Task>"},
        {8,
         "<r><!--c--><Conditions><a/><Conditions><b/><c/></Conditions></Conditions><Conditions><a/></Conditions></r>",
         "<r><!--c--><Conditions><CompositeCondition><a/><CompositeCondition><b/><c/></CompositeCondition>"
         "</CompositeCondition></Conditions><Conditions><a/></Conditions></r>"},
    });
}

// Version 3 cuts a three-part position to its first and last parts. For the adjustment '1, 0,2'
// the middle part ' 0' moves, space included, to an added SurfaceOffset setter that repeats the
// Id; a value of two parts passes unchanged. Version 9 folds Format and Adjustment into the
// binding, trimming the format and escaping its apostrophe. A Text that is no binding has nowhere
// to hold them, so both are dropped and the lost Adjustment is reported.
TEST(MigrationSteps, Versions3To20) {
    // A renamed attribute may move: in version 7 IsClickableBinding lands after Id. Version 6
    // keeps the last RequestData and leaves the spaces around the removed one. In version 14 the
    // ImageViewer gets a made-up Id because the buttons' new bindings must name it, so the same
    // _G1 has to appear in all three places. Version 15 writes true as -1, false as 0 and a number
    // of seconds as itself. In version 20 Visibility wins over IsVisible, except when it is merely
    // bound to IsVisible, and then it is dropped.
    ExpectMigrated({
        {3,
         "<r><Setter Property='Position' Value='1,0,2'/><Setter Id='S' Property='Position' Adjustment='1, 0,2'/>"
         "<Setter Property='Position' Value='1,2'/></r>",
         "<r><Setter Property='Position' Value='1,2'/><Setter Id='S' Property='Position' Adjustment='1,2'/>"
         "<Setter Id='S' Property='SurfaceOffset' Adjustment=' 0'/><Setter Property='Position' Value='1,2'/></r>"},
        {4, "<r><GUITooltip3D Depth='5'/><Option TrackUsage='x'/></r>",
         "<r><GUITooltip3D Depth='5' Align='Top'/><Option/></r>"},
        {5, "<Chart IsYAxisReversed='true'/>", "<Chart/>"},
        {6, "<OpenURL> <RequestData/> <RequestData/></OpenURL>", "<OpenURL>  <RequestData/></OpenURL>"},
        {7, "<GUIScreen IsClickable='x' Id='S'/>", "<GUIScreen Id='S' IsClickableBinding='x'/>"},
        {9,
         "<r><Label Text='{Binding A}' Format=\" it's, {0} \" Adjustment='{0}*2'/>"
         "<Label Text='Hi' Format='{0}' Adjustment='1'/></r>",
         "<r><Label Text=\"{Binding A, StringFormat='it\\'s, {0}', Converter=Evaluate, ConverterParameter={0}*2}\"/>"
         "<Label Text='Hi'/></r>",
         "Lab.xml: Found Label with non-binding Text (Text=\"Hi\") but it has attribute Adjustment.\n"},
        {10, "<r><Asset AssetPath='a/b/c'/><ShowMedia Source='d'/></r>",
         "<r><Asset AssetPath='c'/><ShowMedia Source='d'/></r>"},
        {11, "<TaskSkipped Property='p' Target='t' Value='v'/>", "<TaskSkipped Target='t'/>"},
        {12, "<Panel IsVisible='false'><Page/></Panel>", "<Panel><Page IsVisible='false'/></Panel>"},
        {13, "<a T='x.GameSettings.y'/>", "<a T='x.Setup.y'/>"},
        {14,
         "<ImageViewer><Button Command='Play'/><Button Command='Select' CommandParameter='1'/>"
         "<Button Command='#a.ViewSingleItem'/><Button Command='#ViewSingleItem'/></ImageViewer>",
         "<ImageViewer Id='ImageViewer_G1'><Button Command='PlayCommand'/><Button/>"
         "<Button Command='{Binding ViewSingleItemCommand, ElementId=ImageViewer_G1}'/>"
         "<Button Command='{Binding ViewSingleItemCommand, ElementId=ImageViewer_G1}'/></ImageViewer>"},
        {15, "<r IsEmphasized='True' Id='R'><a EmphasizeForSeconds='3'/><b Property='IsEmphasized' Value='false'/></r>",
         "<r Id='R' EmphasisDuration='-1'><a EmphasisDuration='3'/><b Property='EmphasisDuration' Value='0'/></r>"},
        {16, "<Image Name='n' A='{Binding ImageName}' B='{Binding Name, X=1}'/>",
         "<Image Title='n' A='{Binding ImageTitle}' B='{Binding Name, X=1}'/>"},
        {17, "<ItemTemplate/>", "<ItemTemplate Id='ItemTemplate_G1'/>"},
        {18, "<Template><Elements/></Template>", "<ElementTemplate><Elements/></ElementTemplate>"},
        {19, "<Setter Target='{{Binding A}'/>", "<Setter Target='{Binding A}'/>"},
        {20, "<r Visibility='{Binding IsVisible}'><a IsVisible='x' Id='A' Visibility='y'/><b Visibility='z'/></r>",
         "<r><a IsVisible='y' Id='A'/><b IsVisible='z'/></r>",
         "Remove Visibility: {Binding IsVisible}\nReplacing IsVisible value x with y\nVisibility to IsVisible: z\n"},
    });
}

// Versions 23 and 25 are not exact opposites: 23 writes Focusable or None, while 25 also turns
// Examinable into true, so that distinction is lost. Version 27 takes the engine's Id from the
// document, here Sim, and keeps a leading ! in front of the shortened path. Version 29 renames the
// elements inside a GUITemplate, but in a document whose root is QuizBlocks it changes the
// bindings alone.
TEST(MigrationSteps, Versions21To30) {
    // Version 30 merges Property into Target, entry by entry: 'Lamp;Bulb' with IsVisible gives two
    // bindings joined by a semicolon. An existing path is extended, so X with Y becomes X.Y, and a
    // binding without a path gets Y as its path. With no Target the property is bound alone, and
    // an empty Property is left in place.
    ExpectMigrated({
        {21, "<DestroyCursorElement A='1'/>", "<DiscardItemInHand A='1'/>"},
        {22, "<a Target='{Binding RightHandItem, RelativeSource=RightHand}' Text='LeftHand'/>",
         "<a Target='{Binding PrimaryHandItem, RelativeSource=PrimaryHand}' Text='LeftHand'/>"},
        {23, "<r IsFocusable='True' Id='R'><a Property='IsFocusable' Value='no'/></r>",
         "<r Id='R' FocusMode='Focusable'><a Property='FocusMode' Value='None'/></r>"},
        {24,
         "<Table ItemSource='{Binding Options}'><ItemTemplate T='{Binding Sentence}'>"
         "<a T='{Binding Sentence.Text}' U='{Binding SentenceDisplay}'/></ItemTemplate></Table>",
         "<Table ItemSource='{Binding Options}'><ItemTemplate T='{Binding Sentence}'>"
         "<a T='{Binding SentenceDisplay.Text}' U='{Binding SentenceDisplay}'/></ItemTemplate></Table>"},
        {25, "<a Target='{Binding FocusMode}' Value='Examinable'/>",
         "<a Target='{Binding IsFocusable}' Value='true'/>"},
        {27, "<Engine Id='Sim' A='{Binding !EngineRoot.IsPaused}' B='{Binding EngineRoot}' C='{Binding Path=X}'/>",
         "<Engine Id='Sim' A='{Binding !IsPaused, ElementId=Sim}' B='{Binding ElementId=Sim}' C='{Binding Path=X}'/>"},
        {28, "<a Event='ItemPickedUp'/>", "<a Event='PreviewItemPickup'/>"},
        {29, "<GUITemplate><QuizBlocks><QuizBlock/></QuizBlocks></GUITemplate>",
         "<GUITemplate><QuizBlockReferences><QuizBlockReference/></QuizBlockReferences></GUITemplate>"},
        {29, "<QuizBlocks><QuizBlock A='{Binding QuizBlocks.0}'/></QuizBlocks>",
         "<QuizBlocks><QuizBlock A='{Binding QuizBlockReferences.0}'/></QuizBlocks>"},
        {30,
         "<r Property=''><a Property='IsVisible' Target='Lamp;Bulb'/><b Property='P' Id='B'/>"
         "<c Property='Y' Target='{Binding X, ElementId=A};{Binding ElementId=B}'/></r>",
         "<r Property=''><a Target='{Binding IsVisible, ElementId=Lamp};{Binding IsVisible, ElementId=Bulb}'/>"
         "<b Id='B' Target='{Binding P}'/><c Target='{Binding X.Y, ElementId=A};{Binding ElementId=B, Y}'/></r>"},
    });
}

// Version 26 turns Source into an explicit DataContext, except on ShowMedia, whose Source stays.
// Version 33 fills in contexts that are still absent and leaves a present one untouched, as the
// rows with DataContext='x' show.
TEST(MigrationSteps, DataContextsBecomeExplicit) {
    // Begins with a space so that it can be spliced in straight after an element's name.
    const std::string parent = " DataContext='{Binding RelativeSource={RelativeSource AncestorLevel=1}}'";
    const std::string grandparent = " DataContext='{Binding RelativeSource={RelativeSource AncestorLevel=2}}'";
    // Goes through both versions separately. Version 26 marks the Click itself with level 1;
    // version 33 marks the actions instead, with level 1 inside Actions and level 2 inside Click.
    const std::string placeholder = "<Placeholder><Actions><a/></Actions><Click><b/></Click></Placeholder>";
    // The root's type is given by i:type and not by its element name, and its children still get
    // level 1.
    const std::string saved =
        "<CurrentElement xmlns:i='http://www.w3.org/2001/XMLSchema-instance' i:type='ContainerModel'>";
    ExpectMigrated({
        {26, "<r Source='{This}' Id='R'><ShowMedia Source='m'/><a Source='Lamp'/><GUITooltip3D Source='x'/></r>",
         "<r Id='R' DataContext='{Binding RelativeSource={RelativeSource Self}}'><ShowMedia Source='m'/>"
         "<a DataContext='{Binding ElementId=Lamp}'/>"
         "<GUITooltip3D DataContext='{Binding Parent.Parent, RelativeSource={RelativeSource Self}}'/></r>"},
        {26, "<GUIPanel Id='Navigation'/>", "<GUIPanel Id='Navigation' DataContext='{Binding ElementId=Engine}'/>", "",
         "GUI_Navigation.xml"},
        {33, "<GUIPanel Id='Navigation' DataContext='x'/>", "<GUIPanel Id='Navigation' DataContext='x'/>", "",
         "GUI_Navigation.xml"},
        {26, placeholder, "<Placeholder><Actions><a/></Actions><Click" + parent + "><b/></Click></Placeholder>"},
        {33, placeholder,
         "<Placeholder><Actions><a" + parent + "/></Actions><Click><b" + grandparent + "/></Click></Placeholder>"},
        {33, saved + "<a/><b DataContext='x'/></CurrentElement>",
         saved + "<a" + parent + "/><b DataContext='x'/></CurrentElement>"},
    });
}

// Version 34 picks the converter from the binding: ActiveStates gives Contains, and an Invert
// converter becomes NotEqualsTo. ComparisonValue becomes the parameter, and the literal
// IsVisible='True' gives way to the new binding. Version 35 rewrites a RelativeSource in braces
// but not a plain name such as PrimaryHand.
TEST(MigrationSteps, Versions31To38) {
    // Version 38 gathers the time-lapse setters under one parent. The multiplier 5 and its
    // DataContext are carried into both Minutes setters, giving 5 with 10 and 5 with 20, and both
    // results stand where the last setter was, after <a/>. Without minutes, a multiplier of 1
    // becomes StopTimeLapse and 2 becomes StartTimeLapse. The second row has two parents, so
    // neither multiplier affects the other.
    ExpectMigrated({
        {31, "<ElementTemplate><Elements><a Id='A'/></Elements></ElementTemplate>",
         "<ElementTemplate RootObjectId='A'><Elements><a Id='A'/></Elements></ElementTemplate>"},
        {32, "<OpenURL Target='t' Id='O'/>", "<OpenURL BrowserTarget='t' Id='O'/>"},
        {34,
         "<r IsVisible='True' ComparisonVisibility='{Binding ActiveStates, ElementId=Door}' ComparisonValue='Open'>"
         "<a ComparisonVisibility='{Binding Converter=Invert, Amount}' ComparisonValue='0'/></r>",
         "<r IsVisible='{Binding ActiveStates, ElementId=Door, Converter=Contains, ConverterParameter=Open}'>"
         "<a IsVisible='{Binding Converter=NotEqualsTo, Amount, ConverterParameter=0}'/></r>"},
        {35, "<a A='{Binding RelativeSource={RelativeSource Self},Path=X}' B='{Binding RelativeSource=PrimaryHand}'/>",
         "<a A='{Binding Source={RelativeSource Self}, X}' B='{Binding RelativeSource=PrimaryHand}'/>"},
        {36, "<a Target='{RelativeSource=DropTarget}'/>", "<a Target='{Binding RelativeSource=DropTarget}'/>"},
        {37, "<a A='{Binding QuizHasBeenAnswered}' B='QuizHasBeenAnswered'/>", "<a B='QuizHasBeenAnswered'/>"},
        {38,
         "<r><Setter Target='TimeLapse.Multiplier' Value='5' DataContext='X'/>"
         "<Setter Target='TimeLapse.Minutes' Value='10'/><a/>"
         "<Setter Target='TimeLapse.Minutes' Value='20'><c/></Setter><b/></r>",
         "<r><a/><StartTimeLapse Multiplier='5' Minutes='10' DataContext='X'/>"
         "<StartTimeLapse Multiplier='5' Minutes='20' DataContext='X'><c/></StartTimeLapse><b/></r>"},
        {38,
         "<r><a><Setter Id='S' Target='TimeLapse.Multiplier' Value='1'/></a>"
         "<b><Setter Target='TimeLapse.Multiplier' Value='2'/></b></r>",
         "<r><a><StopTimeLapse Id='S'/></a><b><StartTimeLapse Multiplier='2' DataContext=''/></b></r>"},
    });
}

// A whole interface file is wrapped in a template that takes over XmlVersion. The popup's template
// name comes from the file: GUI_Popup_Save.xml loses its prefix and extension and becomes 'Popup
// Save'. The audio template is called 'Audio Center' although its file is AudioList.xml.
TEST(MigrationSteps, InterfacesBecomeTemplates) {
    // An element that refers to an external file gives up its own content, since that file
    // supplies it. GUIExternal takes its new name from Type, and Save becomes Interface/Save.xml.
    // Version 41 swaps the folder Templates for Interface and drops the other attributes.
    ExpectMigrated({
        {39, "<Popup Id='P' XmlVersion='38'><a/></Popup>",
         "<GUITemplate Name='Popup Save' XmlVersion='38' RootObjectId='P'><GUIElements>"
         "<GUIPopup Id='P' XmlVersion='38'><a/></GUIPopup></GUIElements></GUITemplate>",
         "", "GUI_Popup_Save.xml"},
        {39, "<AudioCenter XmlVersion='38'/>",
         "<AudioCenterTemplate Name='Audio Center' XmlVersion='38'><AudioCenter/></AudioCenterTemplate>", "",
         "AudioList.xml"},
        {39,
         "<r><GUIExternal Type='GUIPanel' XmlPath='Save' Id='x'/>"
         "<AudioCenter Id='A' ExternalPath='AudioList'><a/></AudioCenter></r>",
         "<r><GUIPanel ExternalXmlPath='Interface/Save.xml'/>"
         "<AudioCenter ExternalXmlPath='Interface/AudioList.xml' Id='A'/></r>"},
        {41,
         "<Template XmlVersion='40'><Player XmlVersion='1' Xp='1' OptionBullet='b' ExternalXmlPath='Templates/P'/>"
         "</Template>",
         "<Template XmlVersion='40'><Player ExternalXmlPath='Interface/P'/></Template>"},
    });
}

// Wrapping puts one more element between an action and its ancestors, so AncestorLevel must rise
// from 1 to 2, and unwrapping must lower it again; otherwise the binding would point at a
// different element.
TEST(MigrationSteps, ActionListsAreWrappedAndUnwrapped) {
    // Serves with the next string in both directions: version 40 turns this one into that one, and
    // version 46 turns it back.
    const std::string bare = "<Trigger>\n <Actions>\n  <PlaySound DataContext='{Binding Source={RelativeSource "
                             "AncestorLevel=1}}'/>\n </Actions>\n</Trigger>";
    const std::string wrapped =
        "<Trigger>\n <Actions>\n  <CompositeAction>\n   <PlaySound DataContext='{Binding "
        "Source={RelativeSource AncestorLevel=2}}'/>\n  </CompositeAction>\n </Actions>\n</Trigger>";
    // Version 46 must leave both composites alone: the first holds a Wait, and the second has an
    // Id that unwrapping would lose. The MoveTo row below shows the same wrapper without an Id
    // being removed.
    const std::string kept = "<r><CompositeAction><Wait/></CompositeAction>"
                             "<CompositeAction Id='C'><MoveTo/></CompositeAction></r>";
    // The number of actions alone does not decide on wrapping: a single PlaySound is wrapped in
    // version 40, while a single Setter under FailedActions is not. The list's Id moves to the
    // composite, comments inside the list go with it, and a nested Actions becomes a composite
    // itself.
    ExpectMigrated({
        {40, bare, wrapped},
        {46, wrapped, bare},
        {40,
         "<Task><!--a--><StartActions Id='L'><!--b--><Setter/><Actions/></StartActions>"
         "<FailedActions><Setter/></FailedActions></Task>",
         "<Task><!--a--><StartActions><CompositeAction Id='L'><!--b--><Setter/><CompositeAction/></CompositeAction>"
         "</StartActions><FailedActions><Setter/></FailedActions></Task>"},
        {46, "<r>\n <CompositeAction>\n  <MoveTo/>\n </CompositeAction>\n <Setter/>\n</r>",
         "<r>\n <MoveTo/>\n <Setter/>\n</r>"},
        {46, kept, kept},
        {47, "<Option><Actions><EndConversation/></Actions></Option>",
         "<Option><Actions><CompositeAction><EndConversation/></CompositeAction></Actions></Option>"},
    });
}

// Version 42 adds a ScoreManager beside the Player when there is a score to move, and a Player
// without one stays alone. Version 44 splits at the last dot, so Door.Left.Handle is Handle of the
// element Door.Left, while Beaker has no dot and stays plain. Version 45 binds Cup because an
// element in Items has that Id; Jar has none and remains text.
TEST(MigrationSteps, Versions42To45) {
    ExpectMigrated({
        {42,
         "<r>\n <Player Score='10' DefaultQuizMaxPoint=''/>\n <Label Text='{Binding Player.MaxScore}'/>"
         "<Button Text='{Binding Player.Score}'/></r>",
         "<r>\n <Player DefaultQuizMaxPoint=''/>\n <ScoreManager Id='ScoreManager' Score='10'/>\n"
         " <Label Text='{Binding ScoreManager.MaxScore}'/><Button Text='{Binding Player.Score}'/></r>"},
        {42, "<r><Player/></r>", "<r><Player/></r>"},
        {43, "<CopyContent Target='t' From='f'/>", "<CopyContent To='t' From='f'/>"},
        {44, "<a BrowserTarget='Door.Left.Handle' To='Beaker' PopupId='{Binding A.B}'/>",
         "<a BrowserTarget='{Binding Handle, ElementId=Door.Left}' To='Beaker' PopupId='{Binding A.B}'/>"},
        {45, "<r><Items><a Id='Cup'/><b/></Items><RemoveData DataKey='k' From='Cup' To='Jar' TargetChart=''/></r>",
         "<r><Items><a Id='Cup'/><b/></Items>"
         "<RemoveData DataId='k' From='{Binding ElementId=Cup}' To='Jar' TargetChart=''/></r>"},
    });
}

// Several rows guard against two attributes ending up with one name: IsClickable beside
// IsClickableBinding, both emphasis attributes, or Name beside Title. Empty values make no
// difference, as the version 7 row shows.
TEST(MigrationSteps, EarlyVersionsRefuseWhatTheyCannotConvert) {
    // Version 27 refuses EngineRoot in the middle of a path, a negated bare EngineRoot, which
    // leaves no path to negate, and a binding that already names an ElementId. Version 34 replaces
    // a literal True in the table above but refuses another IsVisible value. Version 39 needs
    // XmlVersion for the template it creates and a Type that can serve as an element name, which
    // 'a b' cannot.
    ExpectRefused({
        {1, "<Engine Id='Other'/>", "Lab.xml: Unexpected engine Id: Other"},
        {1, "<a A='{Binding !X, Converter=Y}'/>",
         "Another converter present, cannot invert: {Binding !X, Converter=Y}"},
        {1, "<Engine><Engine/></Engine>", "more than one"},
        {3, "<Setter Property='Position'/>", "Found unexpected Setter."},
        {7, "<GUIScreen IsClickable='' IsClickableBinding=''/>", "Element already has attribute: IsClickableBinding"},
        {9, "<Label Text='{Binding A' Format='x'/>", "no closing brace"},
        {14, "<Button Command='#ShrinkKivtab'/>", "Can't find \"GUIScreen\" parent for Button: "},
        {14, "<Button Command='#x'/>", "Unexpected command value: #x"},
        {15, "<a IsEmphasized='true' EmphasizeForSeconds='1'/>", "EmphasisDuration"},
        {16, "<Image Name='a' Title='b'/>", "Duplicate attribute"},
        {23, "<a Property='IsFocusable'/>", "'Value' is missing"},
        {26, "<a Source='x' DataContext='y'/>", "for element 'null' in file 'Lab.xml'\nAttribute value: y"},
        {26, "<a/>", "Element 'Navigation' is missing in file 'GUI_Navigation.xml'", "GUI_Navigation.xml"},
        {26, "<GUIScreen Id='GUI_KivtabScreen'><Label Id='TaskDescriptionDisplay'/></GUIScreen>", "TopShrinker",
         "GUI_KivtabScreen_NewDesign.xml"},
        {26, "<Scene><a Source='x'/></Scene>", "Element already has attribute: DataContext"},
        {27, "<a A='{Binding X.EngineRoot}'/>", "Path contains EngineRoot but doesn't start with it: X.EngineRoot"},
        {27, "<a A='{Binding !EngineRoot}'/>", "Unsupported case: EngineRoot"},
        {27, "<a A='{Binding EngineRoot.X, ElementId=E}'/>", "ElementId"},
        {31, "<GUITemplate><GUIElements/></GUITemplate>", "no root object"},
        {34, "<a ComparisonVisibility='{Binding X}'/>", "'ComparisonValue' is missing"},
        {34, "<a ComparisonVisibility='{Binding X, Converter=Y}' ComparisonValue=''/>", "is not Invert: Y."},
        {34, "<a ComparisonVisibility='{Binding X}' ComparisonValue='' IsVisible='v'/>", "IsVisible exists: v."},
        {38, "<r><Setter Target='TimeLapse.Multiplier' Value='1'/><a><Setter Target='Multiplier'/></a></r>",
         "No time-lapse setter"},
        {39, "<Panel/>", "'XmlVersion' is missing", "GUI_A.xml"},
        {39, "<r><GUIExternal XmlPath=' '/></r>", "Type attribute is missed or empty"},
        {39, "<r><GUIExternal Type='a b' XmlPath='p'/></r>", "not a valid XML name"},
    });
}

} // namespace
} // namespace Zemra::Zarar::Converter::Testing
