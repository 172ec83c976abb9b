/*
 * Checks how containers hold contents and mixtures, and how these move between Cup, which stands
 * in the room, and Jug, which the primary hand holds. The first tests work on the collection of
 * contents: amounts, colours, overflow and simulation. The transfer tests click the cup and
 * compare amounts, hints and sounds. The pouring tests enter pouring mode by the same click, then
 * set a tilt and step the lab so that something flows. Containers are looked up again after a
 * resume instead of being kept across it.
 */
#include <random>

#include "engine/managers/FocusManager.h"
#include "engine/managers/Navigation.h"
#include "engine/managers/PouringManager.h"
#include "kit/text/Text.h"
#include "model/scene/ContainerModels.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/scene/containers/BenchTest.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::ViewModels;
using Model::Color;
using Model::Enums::ClosureFacing;
using testing::Contains;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::Owner;
namespace Chemistry = Testing::Chemistry;

using ContentsTest = Testing::BenchTest;

TEST_F(ContentsTest, ComeAndGoWithTheirModels) {
    StartBench(Cup(Holding({{"A", 10}})));
    ContentCollection& contents = ContentsOf("Cup");
    // Neither a negative nor a zero amount brings a type into the container, not even as an empty
    // entry.
    contents.AddContent("B", -1);
    contents.SetContent("Gel", 0);
    EXPECT_EQ(AmountsIn("Cup"), (Amounts{{"A", 10}}));

    // 40 of B beside 10 of A makes 50 of the default capacity of 100, hence the height of 0.5.
    contents.SetContent("B", 40);
    EXPECT_EQ(Read("Cup", "Contents.B.Amount").As<double>(), 40);
    EXPECT_FLOAT_EQ(Find<Container>("Cup").GetContentHeight(), 0.5f);
    // Asking for 11 where 10 is held takes what there is and drops the type from the current ones.
    // The past types keep it; contamination is later judged by them.
    contents.RemoveContent("A", 11);
    EXPECT_THAT(contents.GetCurrentContentTypes(), ElementsAre("B"));
    EXPECT_THAT(contents.GetPastContentTypes(), ElementsAre("A", "B"));
    Resume();
    EXPECT_EQ(AmountsIn("Cup"), (Amounts{{"B", 40}}));

    // The amount is set on the content itself and not through the collection. Its model must go
    // all the same, or the save would keep a content of 0.
    ContentsOf("Cup").GetContent("B")->SetAmount(0);
    EXPECT_TRUE(ContentsOf("Cup").GetModel().List->IsEmpty());
    EXPECT_EQ(ContentsOf("Cup").GetAmount(), 0);
}

// Undo of a deletion puts a content back at its place: the save must keep that place too.
TEST_F(ContentsTest, OneThatIsPutBackKeepsItsPlaceInTheSave) {
    StartBench(Cup(Holding({{"A", 10}, {"B", 20}, {"Gel", 30}})));
    ContentCollection& contents = ContentsOf("Cup");
    // The Ref keeps the content alive between Remove and Insert, while the collection does not
    // hold it. Index 1 is the place after A, as indexes count from 0 here.
    const Ref<Content> b = contents.GetContent("B");
    contents.Remove(b);
    contents.Insert(1, b);
    std::vector<std::string> saved;
    for (const Ptr<Model::ContentModel> model : *contents.GetModel().List) {
        saved.push_back(model->Type.value_or(""));
    }
    EXPECT_THAT(saved, ElementsAre("A", "B", "Gel"));
    Resume();
    EXPECT_THAT(ContentsOf("Cup").GetCurrentContentTypes(), ElementsAre("A", "B", "Gel"));
}

TEST_F(ContentsTest, RefuseWhatCannotBeThere) {
    StartBench(Cup(Holding({{"A", 1}}), R"(AcceptableContents="A;Ghost")") + R"(<Container Id="Empty"/>)");
    // The empty container answers no even for a type that the document does not define. The same
    // question put to the filled Cup below is a failure.
    EXPECT_FALSE(ContentsOf("Empty").ContainsContent("Z"));
    ContentCollection& contents = ContentsOf("Cup");
    EXPECT_THAT(FailureOf([&] { contents.AddContent("B", 1); }),
                HasSubstr("'B' which is not accepted on this Container"));
    EXPECT_THAT(FailureOf([&] { contents.AddNew("A", 1); }), HasSubstr("Content with type A already exists."));
    EXPECT_THAT(FailureOf([&] { contents.ContainsContent("Z"); }), HasSubstr("Content of type 'Z' does not exist"));
    // Ghost is among the accepted types and fails at its simulation instead, so being accepted is
    // not enough for a content to be added.
    EXPECT_THAT(FailureOf([&] { contents.AddContent("Ghost", 1); }),
                HasSubstr("Failed to find Simulation with Id: Missing"));
    // The list of accepted types cannot be changed to one that leaves out what the container
    // holds, here A.
    EXPECT_THAT(FailureOf([&] { Find<Container>("Cup").SetAcceptableContents("B"); }), HasSubstr("no longer accepted"));
}

TEST_F(ContentsTest, MixTheirColours) {
    StartBench(Cup(Holding({{"A", 1}, {"B", 3}})));
    ContentCollection& contents = ContentsOf("Cup");
    // Colour and opacity are weighted by amount. A is 1 of 4, so red is 0.25, and B is 3 of 4, so
    // blue is 0.75. As B has an opacity of 0, the alpha is 0.25 × 1 + 0.75 × 0 = 0.25.
    EXPECT_EQ(contents.GetContentColor(), (Color{0.25f, 0, 0.75f, 0.25f}));
    EXPECT_TRUE(contents.HasNonTransparentContent());
    // 0.1 of Dye beside 4 of the others sets the whole colour: overriding does not depend on the
    // share.
    contents.AddContent("Dye", 0.1);
    EXPECT_EQ(contents.GetContentColor(), Color::Green());
    contents.ClearContent();
    // With nothing inside there are no shares to weigh, and the answer is opaque white.
    EXPECT_EQ(contents.GetContentColor(), Color::White());
    EXPECT_TRUE(contents.HasNonTransparentContent());
}

TEST_F(ContentsTest, AreTakenEvenlyAndToppedUpToTheMinimum) {
    StartBench(Cup(Holding({{"A", 6}, {"B", 4}})));
    // Asks for all 10 with a minimum of 1 to remain. The result lists the full 6 and 4, while the
    // container is topped up to 1 in the same proportion: 0.6 of A and 0.4 of B. B now stands
    // first, and the comparison minds the order.
    const auto removed = ContentsOf("Cup").RemoveContentEvenly(10, 1);
    EXPECT_EQ(removed->List->At(0)->Amount, 6);
    EXPECT_EQ(removed->List->At(1)->Amount, 4);
    EXPECT_EQ(AmountsIn("Cup"), (Amounts{{"B", 0.4}, {"A", 0.6}}));
}

TEST_F(ContentsTest, OverflowOnceAlsoWhenNothingCanBeCut) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Above the capacity, contents that flow shrink and viscous ones stay. In the first row 60 +
    // 20 + 60 = 140 against 100, so A and B share the 80 beside Gel and end at 40 each. Gel and
    // Wax alone cannot be cut and stay at 120, still with one Overflow. An infinite amount takes
    // the room that viscous contents leave: A gets 70 beside 30 of Gel, and B is pushed out.
    // Infinite Gel is itself held to 100.
    const struct {
        const char* Capacity;
        Amounts Before;
        std::pair<std::string, double> Added;
        Amounts After;
        int Overflows;
        bool IsFull;
    } cases[] = {
        {"100", {{"A", 60}, {"Gel", 20}}, {"B", 60}, {{"A", 40}, {"Gel", 20}, {"B", 40}}, 1, true},
        {"100", {{"Gel", 90}}, {"Wax", 30}, {{"Gel", 90}, {"Wax", 30}}, 1, true},
        {"100", {{"Gel", 100}}, {"A", 30}, {{"Gel", 100}}, 1, true},
        {"100", {{"A", 100}}, {"A", 0.00004}, {{"A", 100.00004}}, 0, true},
        {"100", {{"Gel", 30}, {"B", 5}}, {"A", infinity}, {{"Gel", 30}, {"A", 70}}, 1, true},
        {"100", {{"A", 30}}, {"Gel", infinity}, {{"Gel", 100}}, 1, true},
        {"0.66666", {}, {"A", 0.66666}, {{"A", 0.66666}}, 1, true},
        {"0.33333", {}, {"A", 0.33333}, {{"A", 0.33333}}, 0, false},
        {"infinite", {}, {"A", 500}, {{"A", 500}}, 0, false},
    };
    // The rows with many decimals come out as if the amount were rounded to four places and set
    // against the plain capacity: 0.66666 becomes 0.6667 and overflows, 0.33333 becomes 0.3333 and
    // is not yet full, and 100.00004 becomes 100, which is full without an overflow.
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        StartBench(Cup(Holding(row.Before), Format(R"(MaxAmount="{0}")", row.Capacity)));
        ContentCollection& contents = ContentsOf("Cup");
        int overflows = 0;
        contents.Overflow += {Owner(), [&] { ++overflows; }};
        contents.AddContent(row.Added.first, row.Added.second);
        EXPECT_EQ(AmountsIn("Cup"), row.After);
        EXPECT_EQ(overflows, row.Overflows);
        EXPECT_EQ(contents.IsFull(), row.IsFull);
        // A content that is cut to nothing has to leave the types and the models too, as A does
        // where Gel already fills the container.
        EXPECT_EQ(contents.GetCurrentContentTypes().size(), row.After.size());
        EXPECT_EQ(contents.GetModel().List->GetCount(), std::ssize(row.After));
    }
}

TEST_F(ContentsTest, GoOnRecalculatingAfterAFailureInABatch) {
    StartBench(Cup(Holding({{"A", 10}})));
    ContentCollection& contents = ContentsOf("Cup");
    // The handler throws in the middle of the batch, when A has already gone from 10 to 6.
    contents.GetContent("A")->AddHandler(Content::AmountProperty, {Owner(), [] { throw Exception("Broken"); }});
    EXPECT_THAT(FailureOf([&] { contents.RemoveContentEvenly(4, 0); }), HasSubstr("Broken"));
    contents.AddContent("B", 1);
    // 6 of A and 1 of B. If the exception left the batch open, the total would not be reckoned
    // anew and would miss the added 1.
    EXPECT_EQ(contents.GetAmount(), 7);
}

TEST_F(ContentsTest, TakePartInTheirSimulationUntilTheyAreUsedUp) {
    StartBench(Cup(Holding({{"Spore", 8}})));
    auto& decay = Find<Simulators::Simulation>("Decay");
    // An iteration takes 5, so 8 becomes 3, and the next one uses Spore up instead of going below
    // 0. Of the three iterations asked for after that, one counts: with nothing left to take part,
    // the total stays at 2.
    decay.TriggerIterations(1);
    EXPECT_EQ(AmountsIn("Cup"), (Amounts{{"Spore", 3}}));
    decay.TriggerIterations(3);
    EXPECT_THAT(AmountsIn("Cup"), IsEmpty());
    EXPECT_EQ(decay.GetTotalIterations(), 2);
}

/// A container that is made, loaded, activated and deactivated in turns and at last destroyed, while the types that
/// it accepts, its collection of contents and the head of its tooltip change at random between those steps: from its
/// load to its destruction, and only then, it answers each change as a plain model says, taking the types that it
/// accepts from the new text, holding a new collection of contents to them and putting the new head in its tooltip.
TEST_F(ContentsTest, AContainerAnswersChangesOfItsOwnSettingsFromItsLoadToItsDestruction) {
    // A is inside from the start, so each text that is not empty has to name A: changing to a list
    // without it fails while A is held.
    const std::vector<std::string> acceptable = {"", "A", "A;B", "B;A;Gel;"};
    const std::vector<std::string> heads = {"Holds:", "Has:", "Contains:"};
    // The fixed seeds make a run repeatable, and the messages name the seed and the step at which
    // the container and the model part.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        StartBench("");
        std::mt19937 random(seed);
        const auto any = [&](const std::vector<std::string>& texts) {
            return texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(random)];
        };
        // The Ref keeps the object beyond Destroy, so that the later steps can still change its
        // settings and see that it no longer answers.
        const Ref<Container> cup = Container::Create(*GetEngine().GetScenes()->GetCurrentScene());
        cup->GetContents()->AddContent("A", 1);
        bool isLoaded = false;
        bool isDestroyed = false;
        std::vector<std::string> accepted;
        for (int step = 0; step < 80; ++step) {
            // Taken before the step is drawn, so it describes the container as the change finds
            // it.
            const bool isFollowing = isLoaded && !isDestroyed;
            const std::string at = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
            switch (std::uniform_int_distribution(0, 5)(random)) {
            case 0:
            case 1: {
                const std::string text = any(acceptable);
                cup->SetAcceptableContents(text);
                // Outside the time from load to destruction the text changes but the list does not
                // follow, so the model keeps its former list.
                if (isFollowing) {
                    accepted = text.empty() ? std::vector<std::string>() : Text::Split(text, ';');
                }
                break;
            }
            case 2: {
                // The new collection is empty, and the callback is expected on it only if there
                // are accepted types to hold it to. Nothing refills the container afterwards, so
                // from here to the end of the seed the check for the head of the tooltip is passed
                // over.
                const auto contents = Make<ContentCollection>(*Make<Model::ContentsModel>(), cup.Get());
                cup->SetContents(contents);
                EXPECT_EQ(static_cast<bool>(contents->IsAcceptableInContainer), isFollowing && !accepted.empty()) << at;
                break;
            }
            case 3: {
                // The former tooltip is read before the change, to show that a container that does
                // not follow keeps it. For one that follows but is inactive or empty, nothing is
                // asserted.
                const std::string tooltip = cup->GetTooltip();
                const std::string head = any(heads);
                cup->SetContentsTooltip(head);
                if (!isFollowing) {
                    EXPECT_EQ(cup->GetTooltip(), tooltip) << at;
                } else if (cup->IsActive() && cup->GetContents()->GetAmount() > 0) {
                    EXPECT_THAT(cup->GetTooltip(), HasSubstr(head)) << at;
                }
                break;
            }
            case 4:
                if (isDestroyed) {
                    break;
                }
                if (cup->IsActive()) {
                    cup->Deactivate();
                } else {
                    // The first activation loads it, which takes the settings as they are then.
                    if (!isLoaded) {
                        const std::string text = cup->GetAcceptableContents();
                        accepted = text.empty() ? std::vector<std::string>() : Text::Split(text, ';');
                    }
                    cup->Activate();
                    isLoaded = true;
                }
                break;
            default:
                // The container is destroyed only while inactive. The second draw of 1 in 4 makes
                // that rare, 1 in 24 steps that find it inactive, so that there is time for other
                // changes first.
                if (!isDestroyed && !cup->IsActive() && std::uniform_int_distribution(0, 3)(random) == 0) {
                    cup->Destroy();
                    isDestroyed = true;
                }
            }
            // Checked after every step, whatever it did. The ASSERT ends the test at the first
            // difference, as the model is of no use after that.
            ASSERT_EQ(cup->GetAcceptableContentsCollection(), accepted) << at;
        }
        if (cup->IsActive()) {
            cup->Deactivate();
        }
        Stop();
    }
}

// One click on the Cup can pour from the Jug or pick up into it; which of the two happens depends
// on what they hold and which way their openings face.
class TransferTest : public Testing::BenchTest {
protected:
    void ClickCup() { Find<Container>("Cup").OnGameObjectClick(HandType::Primary, true); }

    // The container asks for its facing through this event, and the handler's return value is the
    // answer.
    void Face(const std::string& id, ClosureFacing facing) {
        Find<Container>(id).RefreshClosureFacing += {Owner(), [facing] { return facing; }};
    }

    // Writes one mixture for each amount, so that the liquids lie as separate layers, the first at
    // the bottom, instead of being mixed in one.
    static std::string Layers(std::initializer_list<Chemistry::Amount> bottomUp) {
        std::string layers;
        for (const Chemistry::Amount& amount : bottomUp) {
            layers += Chemistry::Mixture({amount});
        }
        return "<Mixtures>" + layers + "</Mixtures>";
    }

    static std::string Water(double litres) { return Layers({Chemistry::Water(litres)}); }
    double VolumeIn(const std::string& id) const { return Find<Container>(id).GetMixtures()->GetTotalVolume(); }
    // Serves tests with contents and tests with mixtures alike, as a container is meant to hold
    // one kind and the other then adds 0.
    double AmountIn(const std::string& id) const { return VolumeIn(id) + ContentsOf(id).GetAmount(); }
};

TEST_F(TransferTest, AClickMovesWhatFitsAndMayGo) {
    // The first jug has 30, but the cup has room for 10. DropAmount limits the second to 4. The
    // third gives its whole 30 and is topped up to its MinAmount of 5, so the two sides add up to
    // 35. The empty jug of the fourth picks up its capacity of 20. In the fifth, 0.1 of the water
    // stays in the giver as its residue.
    const struct {
        std::string Cup;
        std::string Jug;
        double InCup;
        double InJug;
        const char* Hint;
    } cases[] = {
        {Cup(Holding({{"A", 90}})), Jug(Holding({{"A", 30}})), 100, 20, "You added the Acid"},
        {Cup(Holding({{"A", 90}}), R"(Tooltip="Flask")"), Jug(Holding({{"A", 15}, {"B", 15}}), R"(DropAmount="4")"), 94,
         26, "You added Base, Acid in Flask"},
        {Cup("", R"(Tags="sink")"), Jug(Holding({{"A", 30}}), R"(MinAmount="5" CanTransferContentTo="lab;sink")"), 30,
         5, "You added the Acid"},
        {Cup(Holding({{"A", 50}})), Jug("", R"(MaxAmount="20")"), 30, 20, "You picked up Acid"},
        {Cup(""), Jug(Water(50)), 49.9, 0.1, ""},
        {Cup(Water(50)), Jug("", R"(MaxAmount="20" IsPouringMode="true")"), 30, 20, ""},
    };
    // No element bears the first tag that the third jug names, which its author is told of.
    Testing::ExpectLogged("CanTransferContentTo names the tag 'lab', which no element of the document has");
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        StartBench(row.Cup, row.Jug);
        ClickCup();
        EXPECT_NEAR(AmountIn("Cup"), row.InCup, 1e-9);
        EXPECT_NEAR(AmountIn("Jug"), row.InJug, 1e-9);
        // The hint names the contents that moved; for water it stays empty. A receiver with a
        // Tooltip is named by it as well, as in "in Flask".
        EXPECT_EQ(Hint(), row.Hint);
    }
}

TEST_F(TransferTest, ARefusalSaysWhyAndMovesNothing) {
    const std::string acid = Holding({{"A", 30}});
    const char* cannotAdd = "Cannot add more content into this container.";
    const char* cannotPickUp = "Cannot pick up content from this container.";
    const char* isFull = "Cannot add more because this container is full.";
    // A cup at 99.99999999999 already counts as full. 0.05 of water cannot be taken, as it is less
    // than the 0.1 that stays behind in a jug of capacity 100. Contents and mixtures do not go
    // into the same container, whichever side holds which.
    const struct {
        std::string Cup;
        std::string Jug;
        const char* Hint;
        std::string Sound;
    } cases[] = {
        {Cup(""), Jug(""), "Nothing to pickup or drop", "NothingToPickupOrDrop"},
        {Cup(Holding({{"A", 100}})), Jug(acid), isFull, "ContainerFull"},
        {Cup(acid, R"(AllowContentPickup="false")"), Jug(""), cannotPickUp, "CannotPickupContent"},
        {Cup("", R"(AllowContentTransfer="false")"), Jug(acid), cannotAdd, "CannotAddMore"},
        {Cup(""), Jug(acid, R"(CanTransferContentTo="sink")"), "You cannot transfer content to that container.",
         "CannotTransferContent"},
        {Cup("", R"(AcceptableContents="B;Gel")"), Jug(acid),
         "Content of type 'Acid' is not acceptable in this container.", "CannotAddMore"},
        {Cup(Holding({{"B", 1}}), R"(MaxContentType="1")"), Jug(acid), cannotAdd, "CannotAddMore"},
        {Cup(Holding({{"Gel", 5}})), Jug(""), cannotPickUp, "Cancel"},
        {Cup(Water(99.99999999999)), Jug(Water(5)), isFull, "ContainerFull"},
        {Cup(""), Jug(Water(0.05)), cannotPickUp, "Cancel"},
        {Cup(Water(5)), Jug(acid), cannotAdd, "CannotAddMore"},
        {Cup(acid), Jug(Water(5)), cannotAdd, "CannotAddMore"},
        {Cup(acid), Jug(Water(5), R"(IsPouringMode="true")"), cannotAdd, "CannotAddMore"},
    };
    // The jug that may pour only into a sink is told that the bench has none.
    Testing::ExpectLogged("CanTransferContentTo names the tag 'sink', which no element of the document has");
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        StartBench(row.Cup, row.Jug);
        // The amounts are compared without tolerance, so a refused click may not move even a
        // trace.
        const std::pair before{AmountIn("Cup"), AmountIn("Jug")};
        ClickCup();
        EXPECT_EQ(std::pair(AmountIn("Cup"), AmountIn("Jug")), before);
        EXPECT_EQ(Hint(), row.Hint);
        // A refusal plays Cancel besides the sound of its reason; the rows that name Cancel
        // themselves expect no other.
        EXPECT_THAT(Playback, Contains("PlaySound Cancel"));
        EXPECT_THAT(Playback, Contains("PlaySound " + row.Sound));
        // This matters for the row whose jug is set to pour: its refused click must not leave the
        // lab in pouring mode.
        EXPECT_FALSE(GetEngine().GetPouringManager()->IsPouringModeActive());
    }
}

TEST_F(TransferTest, FaultsOfTheDocumentAreReported) {
    Testing::ExpectLogged("MinAmount of Container Cup has to be between 0 and MaxAmount.");
    Testing::ExpectLogged("Container [Cup] contains mixture and contents at the same time!");
    // Both faults are told through the log, and the lab starts all the same. 150 is a fault
    // because it lies above the default capacity of 100.
    for (const auto& [cup, failure] : {
             std::pair{Cup("", R"(MinAmount="150")"), "MinAmount of Container Cup has to be between 0 and MaxAmount."},
             {Cup(Holding({{"A", 1}}) + Water(5)), "Container [Cup] contains mixture and contents at the same time!"},
         }) {
        StartBench(cup);
        EXPECT_TRUE(Log.Contains(failure)) << failure;
    }

    const std::string infinite = R"(MaxAmount="infinite")";
    const struct {
        std::string Cup;
        std::string Jug;
        const char* Failure;
    } cases[] = {
        {Cup("", infinite), Jug(Holding({{"A", 1}}), infinite),
         "Cannot transfer from Infinite container to another Infinite container"},
        {Cup("", infinite), Jug(Water(1), infinite),
         "Cannot transfer from an Infinite container to another Infinite container"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Failure);
        // Between two containers without a limit there is no finite amount to move, so this is a
        // failure and not a refusal with a hint. Contents and mixtures word it slightly
        // differently.
        EXPECT_THAT(FailureOf([&] {
                        StartBench(row.Cup, row.Jug);
                        ClickCup();
                    }),
                    HasSubstr(row.Failure));
    }
}

TEST_F(TransferTest, OpeningsMustFaceEachOther) {
    using enum ClosureFacing;
    // A pick-up works with the Cup open upward and the Jug downward, and not with both upward.
    // When the Jug gives, both upward works, while a Cup that faces down receives nothing.
    const struct {
        ClosureFacing Cup;
        ClosureFacing Jug;
        bool IsPickUp;
        bool Moves;
    } cases[] = {{Up, Down, true, true}, {Up, Up, true, false}, {Up, Up, false, true}, {Down, Up, false, false}};
    for (const auto& row : cases) {
        for (const std::string& content : {Holding({{"A", 30}}), Water(30)}) {
            SCOPED_TRACE(Format("{0}: {1}", static_cast<int>(&row - cases), content));
            StartBench(Cup(row.IsPickUp ? content : ""), Jug(row.IsPickUp ? "" : content));
            Face("Cup", row.Cup);
            Face("Jug", row.Jug);
            ClickCup();
            EXPECT_EQ(AmountIn(row.IsPickUp ? "Jug" : "Cup") > 0, row.Moves);
        }
    }
}

TEST_F(TransferTest, OtherTypesContaminateAnEmptiedContainer) {
    StartBench(Cup(Holding({{"A", 1}})), Jug(Holding({{"A", 5}})));
    int contaminations = 0;
    // Setting Handled stops the transfer, so a cup that reports contamination stays empty. The
    // same type poured again raises no event, and its 5 arrive.
    Find<Container>("Cup").Contaminated += {Owner(), [&](Element&, Triggers::DropEventArgs& args) {
                                                ++contaminations;
                                                args.Handled = true;
                                            }};
    ContentsOf("Cup").ClearContent();
    ClickCup();
    EXPECT_EQ(contaminations, 0);
    EXPECT_EQ(AmountIn("Cup"), 5);

    // The cup has held nothing but A so far, so B is foreign to it even though the cup is empty at
    // the moment.
    ContentsOf("Cup").ClearContent();
    ContentsOf("Jug").AddContent("B", 5);
    ClickCup();
    EXPECT_EQ(contaminations, 1);
    EXPECT_EQ(AmountIn("Cup"), 0);
}

/// What an emptied container once held outlasts a resume: another type poured into it after the resume contaminates it,
/// and the type it held does not, where the resumed container had forgotten what it held.
TEST_F(TransferTest, AnEmptiedContainerRemembersWhatItHeldAfterAResume) {
    for (const char* poured : {"A", "B"}) {
        SCOPED_TRACE(poured);
        StartBench(Cup(Holding({{"A", 1}})), Jug(Holding({{poured, 5}})));
        // Emptied before the resume, so that the save has no content left from which the past type
        // could be told.
        ContentsOf("Cup").ClearContent();
        Resume();
        EXPECT_THAT(ContentsOf("Cup").GetPastContentTypes(), ElementsAre("A"));
        int contaminations = 0;
        Find<Container>("Cup").Contaminated += {Owner(), [&](Element&, Triggers::DropEventArgs& args) {
                                                    ++contaminations;
                                                    args.Handled = true;
                                                }};
        ClickCup();
        EXPECT_EQ(contaminations, std::string(poured) == "A" ? 0 : 1);
        // The handled event kept B out, so the past types are A alone in both rounds, also after a
        // second save.
        Resume();
        EXPECT_THAT(ContentsOf("Cup").GetPastContentTypes(), ElementsAre("A")) << "saved again";
    }
}

TEST_F(TransferTest, ContentMovesWhenTheHandGetsThereUnlessTheReceiverIsGone) {
    AreHandsInstant = false;
    for (const bool isDiscarded : {false, true}) {
        StartBench(Cup(""), Jug(Holding({{"A", 30}})));
        Callback pour;
        int drops = 0;
        // The handler keeps the callback that moves the content without calling it, like a hand
        // that is still on its way. Until the test calls pour, the Jug must keep its 30.
        GetEngine().GetPlayer()->OnPourContent +=
            {Owner(), [&](HandType, Ptr<Container>, HandType, Callback onPour, Callback) { pour = onPour; }};
        Find<Container>("Jug").Drop += {Owner(), [&] { ++drops; }};
        ClickCup();
        EXPECT_EQ(AmountIn("Jug"), 30);
        if (isDiscarded) {
            // Once the receiver is gone, the same callback does nothing: the 30 stay in the Jug
            // and no Drop is raised.
            Find<Container>("Cup").Discard();
        }
        pour();
        EXPECT_EQ(AmountIn("Jug"), isDiscarded ? 30 : 0);
        EXPECT_EQ(drops, isDiscarded ? 0 : 1);
    }
}

// The amount is reckoned at the click. A script that fills the receiver while the hand is on its way cannot make the
// pour overfill it: what finds no room when the content moves is cut off as overflow.
TEST_F(TransferTest, AReceiverFilledWhileTheHandIsOnItsWayIsNotOverfilled) {
    AreHandsInstant = false;
    StartBench(
        Cup(Holding({{"A", 60}}) + R"(<Triggers><NotificationTrigger Notification="PhaseCompleted" Parameter="fill">
                   <Actions><ModifyContent TargetElement="Cup" Mode="Add" Type="A" Amount="30"/></Actions>
                   </NotificationTrigger></Triggers>)"),
        Jug(Holding({{"A", 30}})));
    Callback pour;
    GetEngine().GetPlayer()->OnPourContent +=
        {Owner(), [&](HandType, Ptr<Container>, HandType, Callback onPour, Callback) { pour = onPour; }};
    // The cup holds 60 at this moment and has room for 40, so the whole 30 are reckoned to move.
    ClickCup();
    ASSERT_TRUE(pour);
    GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "fill");
    Step();
    EXPECT_EQ(AmountIn("Cup"), 90);
    // 90 + 30 = 120 against 100. The excess of 20 is counted as overflow and does not go back to
    // the Jug, which ends empty.
    pour();
    EXPECT_EQ(AmountIn("Cup"), 100);
    EXPECT_EQ(Find<Container>("Cup").GetOverflowAmount(), 20);
    EXPECT_EQ(AmountIn("Jug"), 0);
}

TEST_F(TransferTest, AClickTakesFromEveryLayerAndTiltingFromTheTop) {
    const std::string layers = Layers({Chemistry::Water(10), Chemistry::Oil(10)});
    // The 5 come from both layers alike, 2.5 from each, which leaves 7.5 in each. In the cup they
    // arrive as a single mixture.
    StartBench(Cup(""), Jug(layers, R"(DropAmount="5")"));
    ClickCup();
    for (const auto layer : *Find<Container>("Jug").GetMixtures()) {
        EXPECT_NEAR(layer->GetVolume(), 7.5, 1e-9);
    }
    EXPECT_EQ(Find<Container>("Cup").GetMixtures()->GetCount(), 1);

    StartBench(Cup(""), Jug(layers));
    // Taken from the top, the 15 are the whole 10 of oil and then 5 of water, so the water keeps
    // 5. The cup's mass is therefore 10 × 0.9 + 5 × 0.997 = 13.985.
    Find<Container>("Jug").TransferContentInPouringMode(Find<Container>("Cup"), 15, nullptr);
    EXPECT_NEAR(Find<Container>("Jug").GetMixtures()->GetDefaultMixture()->GetVolume(), 5, 1e-9);
    EXPECT_NEAR(Find<Container>("Cup").GetTotalMass(), 10 * 0.9 + 5 * 0.997, 1e-9);
}

/// A click that takes everything a vessel holds, as the keys' pour of a whole bottle does, leaves it as empty as a pour
/// by tilting leaves it: no trace of any layer, all of it in the receiver. The volumes are those that no rounding of
/// the amount to move meets exactly, with a receiver of ample room and one with room for the volume and a trace more.
TEST_F(TransferTest, AClickThatTakesEverythingLeavesNoTraceBehind) {
    // Sums the moles of one type over the layers, so that a trace shows up in whichever layer it
    // was left.
    const auto molesOf = [this](const std::string& id, const std::string& type) {
        double moles = 0;
        for (const Ptr<Substances::Mixture> mixture : *Find<Container>(id).GetMixtures()) {
            for (const Ptr<Substances::Substance> substance : *mixture->GetSubstances()) {
                moles += substance->GetType()->GetId() == type ? substance->GetMoles() : 0;
            }
        }
        return moles;
    };
    std::mt19937 random{57};
    std::uniform_real_distribution<double> litres{1e-4, 0.5};
    // The first bottle is given in moles and comes to 0.0525 × 0.876 / 0.92, about 0.04999 litres
    // of oil; the second holds a third of a litre. The other 24 are drawn with a fixed seed, and
    // every third of them has water as a second layer.
    std::vector<std::vector<Chemistry::Amount>> bottles{{{"Oil", 0.0525 * 0.876 / 0.92 * 0.9 / 0.3}},
                                                        {Chemistry::Oil(1.0 / 3)}};
    for (int k = 0; k < 24; ++k) {
        bottles.push_back({Chemistry::Oil(litres(random))});
        if (k % 3 == 0) {
            bottles.back().push_back(Chemistry::Water(litres(random)));
        }
    }
    int cases = 0;
    for (const auto& bottle : bottles) {
        std::string inJug;
        double volume = 0;
        for (const Chemistry::Amount& amount : bottle) {
            inJug += Chemistry::Mixture({amount});
            // Litres are moles × molar mass / density, with the figures of the bench's
            // SubstanceTypes. The two places have to be changed together.
            volume += amount.Type == "Oil" ? amount.Moles * 0.3 / 0.9 : amount.Moles * 0.018015 / 0.997;
        }
        // The cup already holds 0.1 of water, so the second capacity leaves room for the bottle
        // and 4e-11 more. With fewer digits in the text, rounding would swallow that margin.
        for (const std::string& cupCapacity : {std::string(), Format(R"(MaxAmount="{0:R}")", volume + 0.1 + 4e-11)}) {
            SCOPED_TRACE(Format("{0} L in the bottle, cup {1}", volume, cupCapacity));
            ++cases;
            // A MinAmountPortion of 0 lets the Jug be emptied without a residue, and a capacity of
            // 1.1 times the volume makes sure that the bottle fits into it.
            StartBench(Cup(Water(0.1), cupCapacity),
                       Jug("<Mixtures>" + inJug + "</Mixtures>",
                           Format(R"(MaxAmount="{0:R}" MinAmountPortion="0")", volume * 1.1)));
            ClickCup();
            EXPECT_EQ(VolumeIn("Jug"), 0);
            EXPECT_EQ(molesOf("Jug", "Oil"), 0);
            EXPECT_EQ(molesOf("Jug", "Water"), 0);
            for (const Chemistry::Amount& amount : bottle) {
                // The document holds 15 digits of what the bottle was filled with.
                if (amount.Type == "Oil") {
                    // Water is left out of this comparison, as the cup had 0.1 of its own before
                    // the click.
                    EXPECT_NEAR(molesOf("Cup", "Oil"), amount.Moles, amount.Moles * 1e-13);
                }
            }
        }
    }
    // 2 + 24 = 26 bottles with two capacities each make 52, which proves that the loops ran in
    // full.
    EXPECT_EQ(cases, 52);
}

TEST_F(TransferTest, TheTooltipListsWhatIsInside) {
    StartBench(Cup(Holding({{"A", 1}, {"Gel", 1}}), R"(Tooltip="Flask")"), Jug(Water(5)));
    Container& cup = Find<Container>("Cup");
    // Gel has no Title, so its id stands in the list, while A appears under its title Acid.
    EXPECT_EQ(cup.GetTooltip(), "[66ffff]Contains:\n[ffffff]Acid\nGel[-]");
    // Where the text has a place for the list, the list goes there instead of on a new line below
    // the head.
    cup.SetContentsTooltip("Sample of {ContentTypes}");
    EXPECT_EQ(cup.GetTooltip(), "[ffffff]Sample of [ffffff]Acid\nGel[-]");
    cup.GetContents()->ClearContent();
    EXPECT_EQ(cup.GetTooltip(), "Flask");

    Container& jug = Find<Container>("Jug");
    // The tooltip for mixtures lags behind: right after the clearing it still has its old text,
    // and after a run of 0.6 it is empty. A check made at once would read the former state.
    jug.GetMixtures()->GetTopMixture()->Clear();
    EXPECT_THAT(jug.GetTooltip(), HasSubstr("Contains:"));
    RunFor(0.6);
    EXPECT_EQ(jug.GetTooltip(), "");
}

/// A head text that is the place of the list alone, as the document writes it and as a resumed lab reads it from its
/// save, shows the list alone: the lab did not start, "There is no markup extension named 'ContentTypes'".
TEST_F(TransferTest, AHeadTextOfTheListAloneShowsTheListAlone) {
    StartBench(Cup(Holding({{"A", 1}, {"Gel", 1}}), R"(Tooltip="Flask" ContentsTooltip="{ContentTypes}")"),
               Jug(Water(5)));
    // The first colour code opens the head, which has no text of its own here, and the second
    // opens the list.
    EXPECT_EQ(Find<Container>("Cup").GetTooltip(), "[ffffff][ffffff]Acid\nGel[-]");
    Resume();
    EXPECT_EQ(Find<Container>("Cup").GetTooltip(), "[ffffff][ffffff]Acid\nGel[-]");
}

/// A head text of the author's in the hint lists what has moved, also when the move has emptied the giver.
TEST_F(TransferTest, AHintInTheAuthorsWordsNamesWhatMoved) {
    // The head can come from either side: from the Cup in the first and fourth rows, from the Jug
    // where the Cup has none. In the third row Gel stays behind and is therefore not named. A head
    // without {ContentTypes}, such as Pipette, stands alone, and the hint then gives no list.
    const struct {
        std::string Cup;
        std::string Jug;
        const char* Hint;
    } cases[] = {
        {Cup("", R"(Tooltip="Flask" ContentsTooltip="Sample of {ContentTypes}")"), Jug(Holding({{"A", 30}})),
         "You added [ffffff]Sample of [ffffff]Acid in Flask"},
        {Cup("", R"(Tooltip="Flask")"),
         Jug(Holding({{"A", 30}, {"B", 5}}), R"(ContentsTooltip="Inside: {ContentTypes}")"),
         "You added [ffffff]Inside: [ffffff]Acid\nBase in Flask"},
        {Cup("", R"(Tooltip="Flask")"),
         Jug(Holding({{"A", 30}, {"Gel", 5}}), R"(ContentsTooltip="Inside: {ContentTypes}" DropAmount="10")"),
         "You added [ffffff]Inside: [ffffff]Acid in Flask"},
        {Cup(Holding({{"A", 30}}), R"(Tooltip="Bottle" ContentsTooltip="Stock of {ContentTypes}")"), Jug(""),
         "You picked up [ffffff]Stock of [ffffff]Acid"},
        {Cup("", R"(Tooltip="Flask")"), Jug(Holding({{"A", 30}}), R"(ContentsTooltip="Pipette")"),
         "You added [ffffff]Pipette in Flask"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        StartBench(row.Cup, row.Jug);
        ClickCup();
        EXPECT_EQ(Hint(), row.Hint);
    }
}

/// What the pour's drop does to the receiver comes after the hint at it, which the learner must still be able to read.
TEST_F(TransferTest, AHintAtAContainerStaysForItsTimeWhateverChangesBeneathIt) {
    const struct {
        const char* OnDrop;
        const char* TooltipAfter;
    } cases[] = {
        {R"(<ModifyContent TargetElement="Cup" Mode="Add" Type="Dye" Amount="1"/>)",
         "[66ffff]Contains:\n[ffffff]Acid\nDye[-]"},
        {R"(<Setter Target="{Binding DefaultTooltip, ElementId=Cup}" Value="Beaker"/>)",
         "[66ffff]Contains:\n[ffffff]Acid[-]"},
    };
    // Has to be set before StartBench writes the hands; the hint is then shown at the cup itself,
    // where this test reads it.
    HoldsTablet = true;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.OnDrop);
        // The Jug's Drop changes the cup while the hint is on show, once by adding content and
        // once by a new default tooltip. Either change concerns the very text that the hint
        // covers.
        const std::string trigger = Format(
            R"(<Triggers><EventTrigger Event="Drop"><Actions>{0}</Actions></EventTrigger></Triggers>)", row.OnDrop);
        StartBench(Cup("", R"(Tooltip="Flask")"), Jug(Holding({{"A", 30}}) + trigger));
        Container& cup = Find<Container>("Cup");
        ClickCup();
        Step();
        EXPECT_EQ(cup.GetTooltip(), "You added Acid in Flask");
        EXPECT_TRUE(cup.IsTooltipShown());
        // After 2.5 the hint is still up, and 1 later it is gone and the tooltip gives the state
        // as changed meanwhile. Beaker does not appear, because a cup with contents lists them
        // instead.
        RunFor(2.5);
        EXPECT_EQ(cup.GetTooltip(), "You added Acid in Flask");
        RunFor(1);
        EXPECT_FALSE(cup.IsTooltipShown());
        EXPECT_EQ(cup.GetTooltip(), row.TooltipAfter);
    }
}

/// A hint at another element takes the first one away, and leaves the first element's tooltip to the pointer.
TEST_F(TransferTest, AHintTakenAwayByTheNextLeavesTheTooltipToThePointer) {
    HoldsTablet = true;
    StartBench(Cup("", R"(Tooltip="Flask")") + R"(<Container Id="Bowl"/>)", Jug(Holding({{"A", 30}})));
    Container& cup = Find<Container>("Cup");
    ClickCup();
    Step();
    ASSERT_EQ(cup.GetTooltip(), "You added Acid in Flask");
    RunFor(1);
    // Jug and Bowl are both empty by now, so this click moves nothing, and its own hint takes the
    // place of the one at the cup.
    Find<Container>("Bowl").OnGameObjectClick(HandType::Primary, true);
    EXPECT_EQ(Hint(), "Nothing to pickup or drop");
    EXPECT_FALSE(cup.IsTooltipShown());
    cup.OnGameObjectTooltip(true);
    // This run reaches past the end of the first hint's time. If that hint were merely hidden and
    // its time still ran, it would take away the tooltip that the pointer has just brought up.
    RunFor(3);
    EXPECT_TRUE(cup.IsTooltipShown());
    EXPECT_EQ(cup.GetTooltip(), "[66ffff]Contains:\n[ffffff]Acid[-]");
}

/// Contents keep the capacity that they were first weighed against, whatever the container's says later.
TEST_F(TransferTest, ACapacityChangedLaterMovesOnlyWhatTheReceiverKeeps) {
    for (const auto& [authored, later] : {std::pair{"50", 100}, {"100", 50}}) {
        SCOPED_TRACE(authored);
        StartBench(Cup(Holding({{"A", 40}}), Format(R"(MaxAmount="{0}")", authored)), Jug(Holding({{"A", 30}})));
        // The cup takes 10 in both rounds, as 40 + 10 = 50. In the first its contents still hold
        // to the 50 they began with; in the second the container's new 50 limits the click.
        Find<Container>("Cup").SetMaxAmount(later);
        ClickCup();
        EXPECT_EQ(AmountIn("Cup"), 50);
        EXPECT_EQ(AmountIn("Jug"), 20);
    }
}

/// A source authored with an infinite amount gives from it without end; what it holds besides stays where it is.
TEST_F(TransferTest, AnInfiniteAmountGivesWhatFitsAndStaysInfinite) {
    const std::string endless = R"(<Contents><Content Type="A" Amount="Infinity"/><Content Type="B" Amount="5"/>
        </Contents>)";
    for (const auto& [cup, poured] : {std::pair{Cup(endless, R"(MaxAmount="infinite")"), 100.0},
                                      {Cup(endless, R"(MaxAmount="infinite" DropAmount="4")"), 4.0}}) {
        SCOPED_TRACE(poured);
        StartBench(cup, Jug(""));
        ClickCup();
        // The Jug gets its default capacity of 100, or the DropAmount of 4, and all of it is A: B
        // is not drawn on while an endless content can give.
        EXPECT_EQ(AmountsIn("Jug"), Amounts({{"A", poured}}));
        EXPECT_EQ(AmountsIn("Cup"), Amounts({{"A", std::numeric_limits<double>::infinity()}, {"B", 5}}));
        EXPECT_EQ(Hint(), "You picked up Acid");
    }
}

/// Mixtures hold no capacity of their own: a click measures the room against the receiver's capacity as it is now,
/// whether it pours or picks up, and nothing is lost on the way.
TEST_F(TransferTest, MixturesFollowACapacityChangedLater) {
    // In the first row 40 + 30 would fit into 100, but 0.1 stays in the Jug as residue, which
    // gives 69.9. In the others the later capacity is the limit: 50, 30 and 25.
    const struct {
        const char* Authored;
        double Later;
        bool IsPickUp;
        double InReceiver;
    } cases[] = {
        {"50", 100, false, 69.9},
        {"100", 50, false, 50},
        {"10", 30, true, 30},
        {"100", 25, true, 25},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        const std::string capacity = Format(R"(MaxAmount="{0}")", row.Authored);
        const std::string receiver = row.IsPickUp ? "Jug" : "Cup";
        if (row.IsPickUp) {
            StartBench(Cup(Water(70)), Jug("", capacity));
            // Sets the openings as a pick-up needs them, upward for the Cup and downward for the
            // Jug.
            Face("Cup", ClosureFacing::Up);
            Face("Jug", ClosureFacing::Down);
        } else {
            StartBench(Cup(Water(40), capacity), Jug(Water(30)));
        }
        Find<Container>(receiver).SetMaxAmount(row.Later);
        ClickCup();
        EXPECT_NEAR(VolumeIn(receiver), row.InReceiver, 1e-9);
        EXPECT_NEAR(VolumeIn("Cup") + VolumeIn("Jug"), 70, 1e-9);
    }
}

TEST_F(TransferTest, ImpactsAreSaved) {
    StartBench(Cup(""));
    // Smoke is added twice and kept once, at its first place, so after Fizz is removed the order
    // is Smoke, Glow.
    for (const char* impact : {"Smoke", "Fizz", "Smoke", "Glow"}) {
        Find<Container>("Cup").AddImpact(impact);
    }
    Find<Container>("Cup").RemoveImpact("Fizz");
    Resume();
    EXPECT_THAT(Find<Container>("Cup").GetImpacts(), ElementsAre("Smoke", "Glow"));
}

TEST_F(TransferTest, PouringBackAndForthLeavesNoObjectsBehind) {
    // A dialogue keeps every sentence that it has shown, for the saved game.
    HintDialogue.clear();
    for (const std::string& content : {Holding({{"A", 30}, {"B", 20}}), Water(50)}) {
        // With a portion of 0 on both sides a click moves the whole 50. A residue would make the
        // amounts drift away from the 50 and 0 checked below.
        StartBench(Cup(""), Jug(content, R"(MinAmountPortion="0")"));
        Find<Container>("Cup").SetMinAmountPortion(0);
        // The clicks go to and fro, so after an even number the content is back in the Jug. Both
        // counts are even and thus compare like states. The first 10 clicks bring about whatever
        // is made once; the 40 after them may add nothing.
        const auto liveAfter = [&](int clicks) {
            for (int click = 0; click < clicks; ++click) {
                ClickCup();
                EXPECT_NEAR(AmountIn("Cup"), click % 2 == 0 ? 50 : 0, 1e-6);
                Step();
            }
            // Gives work that is put off, such as the late refresh of a tooltip, time to end
            // before the objects are counted.
            RunFor(1);
            return GetLiveObjectCount();
        };
        const size_t settled = liveAfter(10);
        EXPECT_EQ(liveAfter(40), settled);
    }
}

TEST_F(TransferTest, ReplacingFilledVialsLeavesNoObjectsBehind) {
    HintDialogue.clear();
    // The cup gives its 1 of A and is topped up to its MinAmount of 1 again, so it can fill a vial
    // in every round. Dispenser exchanges the held vial for a new, empty one.
    StartBench(R"(<Placeholder Id="Box" ItemId="Vial"/>
        <Placeholder Id="Dispenser" PlaceholderBehaviour="Replace" ReplacementItemId="Vial"/>
        <Container Id="Cup" MaxAmount="infinite" MinAmount="1"><Contents><Content Type="A" Amount="1"/></Contents>
        </Container>)",
               "", R"(<Items><Container Id="Vial" MaxAmount="5"/></Items>)");
    const auto held = [this] { return GetEngine().GetPlayer()->GetHoldingElement(HandType::Primary); };
    // The hand starts empty and takes its first vial out of Box; the id to click is asked of the
    // placeholder.
    Find<Element>(Find<Placeholder>("Box").GetCurrentElement()->GetId()).OnGameObjectClick(HandType::Primary, true);
    const auto liveAfter = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            ClickCup();
            EXPECT_EQ(AmountIn(held()->GetId()), 1);
            // Copied as text, because the vial is gone after the exchange and can then be looked
            // for only by its id.
            const std::string filled = held()->GetId();
            // Pointing at it makes its tooltip's screen.
            held()->GetTooltipScreen();
            Find<Element>("Dispenser").OnGameObjectClick(HandType::Primary, true);
            EXPECT_FALSE(FindOrNull(filled));
            EXPECT_EQ(AmountIn(held()->GetId()), 0);
            Step();
        }
        RunFor(1);
        return GetLiveObjectCount();
    };
    const size_t settled = liveAfter(10);
    EXPECT_EQ(liveAfter(40), settled);
}

// With a Jug set to pour, the click on the Cup enters pouring mode instead of moving the amount at
// once. The tilt and the steps after it do the moving.
class PouringTest : public TransferTest {
protected:
    Interfaces::IPouringManager& Pouring() const { return *GetEngine().GetPouringManager(); }

    // The Jug has a capacity of 200 and keeps a tenth of that, 20, as residue. When the ASSERT
    // fails it leaves this helper alone, and the test that called it goes on.
    void StartPouring(const std::string& inJug, const std::string& cupCapacity = "1000") {
        StartBench(Cup("", Format(R"(MaxAmount="{0}")", cupCapacity)) + R"(<Element Id="Desk" IsFocusable="true"/>)",
                   Jug(inJug, R"(MaxAmount="200" MinAmountPortion="0.1" IsPouringMode="true")"));
        ClickCup();
        ASSERT_TRUE(Pouring().IsReadyToPour());
    }
};

TEST_F(PouringTest, TheFlowFollowsTiltAndFill) {
    // Salt is written in moles, 200 L × 2.16 / 0.05844, so that its jug is as full as the one with
    // 200 of water.
    const std::string salt = Layers({{"NaCl", 200 * 2.16 / 0.05844}});
    // In one step a full jug of water gives 2 at a tilt of 0.5 and 4 at 1, and salt half as much
    // as water at 0.5. A tilt of 0.019 gives nothing, and neither does the half-full jug at 0.6,
    // while at 1.7 it gives 4. A cup with room for 1.5 cuts the 4 down to that.
    const struct {
        std::string InJug;
        const char* CupCapacity;
        float Tilt;
        std::optional<float> Spill;
        double Moved;
    } cases[] = {
        {Water(200), "1000", 0.5f, {}, 2}, {salt, "1000", 0.5f, {}, 1},        {Water(200), "1000", 0.019f, {}, 0},
        {Water(100), "1000", 0.6f, {}, 0}, {Water(100), "1000", 1.7f, {}, 4},  {Water(50), "1000", 0.5f, 0.1f, 0.32},
        {Water(200), "1.5", 1, {}, 1.5},   {Water(200), "infinite", 1, {}, 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        StartPouring(row.InJug, row.CupCapacity);
        // The return value says whether the handler has supplied the spill. With false the flow
        // follows from tilt and fill; with a spill of 0.1 supplied, the step moves 0.32.
        Pouring().GetSpillAmount += {Owner(), [&](float& spill) {
                                         spill = row.Spill.value_or(0);
                                         return row.Spill.has_value();
                                     }};
        Pouring().SetTilt(row.Tilt);
        Step();
        EXPECT_NEAR(VolumeIn("Cup"), row.Moved, 1e-6);
        // The row that moves 1.5 is the one that fills its cup, so the full state is expected
        // there and in no other row.
        EXPECT_EQ(Pouring().IsTargetContainerFull(), row.Moved == 1.5);
    }
}

TEST_F(PouringTest, TheFlowStopsAtTheTargetsCapacityAsItIsNow) {
    for (const auto& [authored, later] : {std::pair{"1000", 1.5}, {"1.5", 3.0}}) {
        SCOPED_TRACE(authored);
        StartPouring(Water(200), authored);
        Find<Container>("Cup").SetMaxAmount(later);
        // At this tilt a step could move 4, so both 1.5 and 3 are cut-offs: the flow obeys the
        // capacity set last, whether that was lowered or raised.
        Pouring().SetTilt(1);
        Step();
        EXPECT_NEAR(VolumeIn("Cup"), later, 1e-6);
        EXPECT_NEAR(VolumeIn("Cup") + VolumeIn("Jug"), 200, 1e-6);
    }
}

TEST_F(PouringTest, LeavesTheResidueAndKeepsTheLearnerAtThePour) {
    StartPouring(Water(100));
    Pouring().SetTilt(1);
    RunFor(2);
    // The residue is a tenth of the Jug's capacity of 200, not of the 100 that it held, so 80 have
    // moved.
    EXPECT_NEAR(VolumeIn("Jug"), 20, 1e-9);
    EXPECT_EQ(Pouring().GetTransferredVolumeText(), "Transferred: [b]80.0 L[/b]");
    auto& desk = Find<Element>("Desk");
    // Focusing from code fails with a message, whereas the pointer's hover, tooltip and click on
    // the desk are passed over in silence and not even counted.
    EXPECT_THAT(FailureOf([&] { desk.Focus(); }), HasSubstr("Cannot change focus when in pouring mode!"));
    desk.OnGameObjectHover(true);
    desk.OnGameObjectTooltip(true);
    desk.OnGameObjectClick(HandType::Primary, true);
    EXPECT_FALSE(desk.IsMouseOver() || desk.IsTooltipShown() || desk.IsFocused());
    EXPECT_EQ(desk.GetClickCount(), 0);
    // From the room itself the back button only leads out of the pour.
    ASSERT_TRUE(Is<Scene>(GetEngine().GetFocusManager()->GetFocusedObject()));
    EXPECT_TRUE(GetEngine().GetNavigation()->IsBackButtonVisible());

    Pouring().ExitPouringMode();
    EXPECT_FALSE(Pouring().IsReadyToPour());
    EXPECT_FALSE(GetEngine().GetNavigation()->IsBackButtonVisible());
    // The volume shown as transferred belongs to one pour: after leaving and clicking again it is
    // 0 and does not go on from 80.
    ClickCup();
    EXPECT_EQ(Pouring().GetTransferredMixtures()->GetTotalVolume(), 0);
}

// The pour is the learner's own and no save keeps it: a lab saved while the learner pours opens from that save with
// what had been poured, and pours nothing more, neither behind the loader as it opens nor afterwards, until the learner
// pours again.
TEST_F(PouringTest, ALabSavedWhileTheLearnerPoursOpensWithWhatHadBeenPouredAndPoursNoMore) {
    IsKelvoAvailable = true;
    StartPouring(Water(200));
    Pouring().SetTilt(1);
    Step(3);
    const double poured = VolumeIn("Cup");
    // Both bounds are needed: if nothing had been poured, or the pour had run its course, an
    // unchanged amount after the resume would prove nothing.
    ASSERT_GT(poured, 0);
    ASSERT_LT(poured, 100);
    const int frames = ResumeStepByStep(Save(), [&](int steps) {
        EXPECT_NEAR(VolumeIn("Cup"), poured, 1e-9) << "after " << steps << " frames of the opening";
    });
    // The amount is checked once for each frame of the opening, so without a frame the check above
    // would pass unrun.
    ASSERT_GT(frames, 0) << "The lab opened without a frame behind the loader";
    RunFor(1);
    EXPECT_FALSE(Pouring().IsPouringModeActive());
    EXPECT_NEAR(VolumeIn("Cup"), poured, 1e-9);
    EXPECT_NEAR(VolumeIn("Jug"), 200 - poured, 1e-9);
}

TEST_F(PouringTest, EndsWhenAContainerIsDestroyed) {
    StartPouring(Water(100));
    Pouring().SetTilt(1);
    // The tilt is set, but no step has run, so the whole 100 are still in the Jug when the target
    // goes. The next step has to end the pour instead of starting to move liquid.
    Find<Container>("Cup").Discard();
    Step();
    EXPECT_FALSE(Pouring().IsPouringModeActive());
    EXPECT_NEAR(VolumeIn("Jug"), 100, 1e-9);
}

TEST_F(PouringTest, IsRefusedForAFullTargetAndForFaultyContent) {
    // 100.5 is more than the default capacity, so the click is refused as full. Entering directly
    // with the Cup as the source fails for a different reason: it is not set for pouring.
    StartBench(Cup(Water(100.5)), Jug(Water(5), R"(IsPouringMode="true")"));
    Container& cup = Find<Container>("Cup");
    Container& jug = Find<Container>("Jug");
    ClickCup();
    EXPECT_EQ(Hint(), "Cannot add more because this container is full.");
    EXPECT_THAT(FailureOf([&] { Pouring().EnterPouringMode(cup, jug); }),
                HasSubstr(R"(Cannot enter pouring mode: Source Container 'Cup' is not set as IsPouringMode="true")"));

    // With room for 200 the cup is no longer full, so the refusal below comes from the handler.
    // The message that it writes through the reference ends up in the text of the failure.
    cup.SetMaxAmount(200);
    Pouring().ValidatePouringModeFromView += {Owner(), [](Container&, Container&, std::string& message) {
                                                  message = "No spout.";
                                                  return false;
                                              }};
    EXPECT_THAT(FailureOf([&] { Pouring().EnterPouringMode(jug, cup); }),
                HasSubstr("Cannot enter pouring mode: No spout."));
    EXPECT_FALSE(Pouring().IsPouringModeActive());
}

} // namespace
