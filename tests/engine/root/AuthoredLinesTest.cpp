#include "model/EngineModel.h"
#include "model/media/MediaModels.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/ElementModel.h"
#include "model/scene/SceneModels.h"
#include "support/CatalogueTest.h"
#include "viewmodels/scene/containers/Container.h"

#include <random>

namespace {

using namespace Zemra::Zarar;

/// A resumed lab names in its messages the lines of the engine document on which the author wrote its elements. The
/// run adds to, takes from and reorders lists of elements that the author gave no id, so their places in a save tell
/// nothing of the lines.
class AuthoredLinesTest : public Testing::CatalogueTest {
protected:
    /// Each element on a line of its own; one of the elements holds one that has an id.
    static std::string Document() {
        std::string document = "<Engine XmlVersion=\"85\">\n<Assets>\n";
        for (int asset = 0; asset < 4; ++asset) {
            document += Format("<Asset AssetPath=\"Pack{0}\"/>\n", asset);
        }
        document += "</Assets>\n<Scenes CurrentSceneId=\"Lab\">\n<Scene Id=\"Lab\">\n<Elements>\n";
        for (int element = 0; element < 4; ++element) {
            document += element == 1 ? "<Element Comments=\"Holder\">\n<Elements>\n<Element Id=\"Knob\"/>\n"
                                       "</Elements>\n</Element>\n"
                                     : Format("<Element Comments=\"E{0}\"/>\n", element);
        }
        return document + "</Elements>\n</Scene>\n</Scenes>\n</Engine>\n";
    }

    Kit::List<Model::AssetModel>& Assets() { return *GetEngine().GetModel()->Assets; }
    Kit::List<Model::ElementModel>& Elements() { return *GetEngine().GetModel()->Scenes->List->At(0)->Elements->List; }

    /// The line of each model of the two lists, and of the element with an id inside one of them.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& asset : Assets()) {
            lines.push_back(Format("{0} {1}", asset->AssetPath.value_or(""), asset->SourceLine));
        }
        for (const auto& element : Elements()) {
            lines.push_back(Format("{0} {1}", element->GetComments().value_or(""), element->SourceLine));
            if (const Ptr<Model::ElementsModel> inside = element->Elements.IfMade()) {
                for (const auto& child : *inside->List) {
                    lines.push_back(Format("{0} {1}", child->GetId(), child->SourceLine));
                }
            }
        }
        return lines;
    }
};

/// What the run does to a list: puts in an element of its own, takes one out, or moves one, at any place.
struct Change {
    enum Kind { Insert, Remove, Move } What;
    bool IsOfElements;
    int From;
    int To;
};

template <class Item>
void Apply(Kit::List<Item>& list, const Change& change, const std::function<Ref<Item>()>& made) {
    if (change.What == Change::Insert) {
        list.Insert(change.To, made());
        return;
    }
    const Ref<Item> taken = list.At(change.From);
    list.Remove(taken);
    if (change.What == Change::Move) {
        list.Insert(change.To, taken);
    }
}

/// Each change at every place, and then drawn runs of several: a save then gives every model of the resumed lab the
/// line that it had in the lab that went on, that of the element that the author wrote, and none to the run's own;
/// where the models that kept their number in a list took the lines of the places that they came to.
TEST_F(AuthoredLinesTest, AModelThatTheRunMovedAmongItsLikeTakesItsOwnLineOnceResumedOrNone) {
    std::vector<std::vector<Change>> runs;
    for (const bool isOfElements : {false, true}) {
        for (int from = 0; from < 4; ++from) {
            runs.push_back({{Change::Remove, isOfElements, from, 0}});
            for (int to = 0; to < 4; ++to) {
                if (to != from) {
                    runs.push_back({{Change::Move, isOfElements, from, to}});
                }
            }
        }
        for (int to = 0; to <= 4; ++to) {
            runs.push_back({{Change::Insert, isOfElements, 0, to}});
        }
    }
    std::mt19937 random{62};
    for (int drawn = 0; drawn < 60; ++drawn) {
        std::vector<Change> run;
        int counts[2] = {4, 4};
        for (int step = 0; step < 1 + static_cast<int>(random() % 4); ++step) {
            const bool isOfElements = random() % 2 == 0;
            int& count = counts[isOfElements ? 1 : 0];
            const auto draw = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
            const auto kind = static_cast<Change::Kind>(count == 0 ? 0 : draw(3));
            const int from = kind == Change::Insert ? 0 : draw(count);
            const int to = kind == Change::Remove ? 0 : draw(kind == Change::Insert ? count + 1 : count);
            count += kind == Change::Insert ? 1 : kind == Change::Remove ? -1 : 0;
            run.push_back({kind, isOfElements, from, to});
        }
        runs.push_back(run);
    }
    for (std::size_t index = 0; index < runs.size(); ++index) {
        SCOPED_TRACE(Format("run {0}", index));
        Start(Document());
        ASSERT_THAT(Lines(), testing::Contains("Knob 14")) << Document();
        for (const Change& change : runs[index]) {
            if (change.IsOfElements) {
                Apply<Model::ElementModel>(Elements(), change, [] {
                    auto made = Make<Model::ElementModel>();
                    made->SetComments("Made");
                    return made;
                });
            } else {
                Apply<Model::AssetModel>(Assets(), change, [] {
                    auto made = Make<Model::AssetModel>();
                    made->AssetPath = "Made";
                    return made;
                });
            }
        }
        const std::vector<std::string> wentOn = Lines();
        Resume();
        EXPECT_EQ(Lines(), wentOn);
        // Saved and resumed again, it still names them.
        Resume();
        EXPECT_EQ(Lines(), wentOn);
        if (HasFailure()) {
            return;
        }
    }
}

/// An element without an id that the run moves into another, as a hand takes what it picks up, from any place to any
/// place among those there, keeps its line once resumed, and so do those that it leaves and those that it joins.
TEST_F(AuthoredLinesTest, AnElementMovedIntoAnotherKeepsItsLineOnceResumed) {
    for (const int from : {0, 2, 3}) {
        for (const int to : {0, 1}) {
            SCOPED_TRACE(Format("from {0} to {1}", from, to));
            Start(Document());
            const Ref<Model::ElementModel> moved = Elements().At(from);
            Elements().Remove(moved);
            const Ptr<Model::ElementModel> holder = Elements().At(from == 0 ? 0 : 1);
            ASSERT_EQ(holder->GetComments().value_or(""), "Holder");
            holder->Elements->List->Insert(to, moved);
            const std::vector<std::string> wentOn = Lines();
            Resume();
            EXPECT_EQ(Lines(), wentOn);
        }
    }
}

/// Contents that a list takes out of a container and puts in again come back in another order, with as many as the
/// author wrote: the resumed lab names the line of none that the run put in, and that of each that the author wrote.
TEST_F(AuthoredLinesTest, ContentsThatAListTookOutAndPutInAgainNameNoLineOfTheirNeighbours) {
    const std::string document = "<Engine XmlVersion=\"85\">\n<ContentTypes>\n<ContentType Id=\"Water\"/>\n"
                                 "<ContentType Id=\"Salt\"/>\n<ContentType Id=\"Sand\"/>\n</ContentTypes>\n"
                                 "<Scenes CurrentSceneId=\"Lab\">\n<Scene Id=\"Lab\">\n<Elements>\n"
                                 "<Container Id=\"Cup\" MaxAmount=\"100\">\n<Contents>\n"
                                 "<Content Type=\"Water\" Amount=\"1\"/>\n<Content Type=\"Salt\" Amount=\"2\"/>\n"
                                 "<Content Type=\"Sand\" Amount=\"3\"/>\n</Contents>\n</Container>\n"
                                 "</Elements>\n</Scene>\n</Scenes>\n</Engine>\n";
    const auto lines = [&] {
        std::vector<std::string> read;
        const Ptr<ViewModels::Container> cup = Cast<ViewModels::Container>(FindOrNull("Cup"));
        for (const auto& content : *cup->GetModel<Model::ContainerModel>().Contents->List) {
            read.push_back(Format("{0} {1}", content->Type.value_or(""), content->SourceLine));
        }
        return read;
    };
    for (const char* type : {"Water", "Salt", "Sand"}) {
        SCOPED_TRACE(type);
        Start(document);
        ASSERT_THAT(lines(), testing::ElementsAre("Water 12", "Salt 13", "Sand 14"));
        Run(Format(R"(<ModifyContent TargetElement="Cup" Mode="Remove" Type="{0}" Amount="100"/>
                      <ModifyContent TargetElement="Cup" Mode="Add" Type="{0}" Amount="1"/>)",
                   type));
        const std::vector<std::string> wentOn = lines();
        ASSERT_THAT(wentOn, testing::Contains(std::string(type) + " 0"));
        Resume();
        EXPECT_EQ(lines(), wentOn);
    }
}

/// A line that a save was edited to keep names none where the document has no element of that name on it: below the
/// first line, beyond the last, no number, on a line that holds another kind of element; the lines of the others hold.
TEST_F(AuthoredLinesTest, ALineEditedIntoASaveNamesNoneWhereTheDocumentHasNoSuchElementThere) {
    Start(Document());
    const std::vector<std::string> wentOn = Lines();
    ASSERT_THAT(wentOn, testing::Contains("E2 17"));
    const std::string saved = Save();
    const std::size_t at = saved.find("Comments=\"E2\"");
    ASSERT_NE(at, std::string::npos);
    const std::size_t kept = saved.find(" SourceLine=\"17\"", saved.rfind('<', at));
    ASSERT_LT(kept, saved.find('>', at));
    for (const char* edited : {"-4", "0", "99999", "x", "", "17.5", "3", "2147483648"}) {
        SCOPED_TRACE(Format("SourceLine=\"{0}\"", edited));
        std::string save = saved;
        save.replace(kept, 16, Format(" SourceLine=\"{0}\"", edited));
        Resume(save);
        std::vector<std::string> expected = wentOn;
        std::ranges::replace(expected, std::string("E2 17"), std::string("E2 0"));
        EXPECT_EQ(Lines(), expected);
    }
}

/// Elements that the author wrote on one line keep it once resumed, however the run reordered them, and so do those
/// with an id inside them.
TEST_F(AuthoredLinesTest, ElementsWrittenOnOneLineKeepItAndTheirInsidesOnceResumed) {
    const std::string document =
        "<Engine XmlVersion=\"85\">\n<Scenes CurrentSceneId=\"Lab\">\n<Scene Id=\"Lab\">\n<Elements>\n"
        "<Element Comments=\"A\"><Elements><Element Id=\"InA\"/></Elements></Element><Element Comments=\"B\">"
        "<Elements><Element Id=\"InB\"/></Elements></Element>\n"
        "<Element Comments=\"C\"/>\n</Elements>\n</Scene>\n</Scenes>\n</Engine>\n";
    for (const int moved : {-1, 0, 1, 2}) {
        SCOPED_TRACE(Format("moved {0}", moved));
        Start(document);
        if (moved >= 0) {
            const Ref<Model::ElementModel> taken = Elements().At(moved);
            Elements().Remove(taken);
            Elements().Insert(Elements().GetCount(), taken);
        }
        const std::vector<std::string> wentOn = Lines();
        ASSERT_THAT(wentOn, testing::IsSupersetOf({"A 5", "InA 5", "B 5", "InB 5", "C 6"}));
        Resume();
        EXPECT_EQ(Lines(), wentOn);
    }
}

} // namespace
