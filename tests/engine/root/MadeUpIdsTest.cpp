#include "core/scopes/HierarchicalDictionary.h"
#include "kit/Guid.h"
#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"

#include <map>

namespace {

using Zemra::Zarar::Core::DependencyObject;
using Zemra::Zarar::Core::HierarchicalDictionary;
using Zemra::Zarar::ViewModels::Element;
using Zemra::Zarar::ViewModels::Field;

/// Fields that the author gave no id, at the top and inside a box that opens a scope of its own, beside fields that
/// a counter and a text read by id.
constexpr const char* Document = R"(<Engine XmlVersion="85">
<Fields>
  <Field Type="double" Value="1"/><Field Type="string" Value="top"/><Field Id="Count" Type="double" Value="2"/>
</Fields>
<Scenes><Scene Id="Lab"><Elements>
  <Element Id="Box" IsScope="true">
    <Fields><Field Type="double" Value="3"/><Field Id="Inner" Type="string" Value="in"/><Field Type="bool" Value="true"/></Fields>
  </Element>
  <Element Id="Shelf"/>
</Elements></Scene></Scenes>
</Engine>)";

/// Runs of the document through the real engine, with the scopes and ids kept in cells or in slots: each writes down
/// what each field holds, where it is found by its id, and what a save and its resume give, after later writes to
/// the scopes and the ids.
class MadeUpIdsTest : public Testing::EngineFixture {
protected:
    ~MadeUpIdsTest() override { DependencyObject::SetCellsAllowed(true); }

    std::vector<std::string> Play(bool areCellsAllowed) {
        DependencyObject::SetCellsAllowed(areCellsAllowed);
        trace.clear();
        guids.clear();
        Start(Document);
        Look("started");
        Element& box = Find<Element>("Box");
        // The box stops opening a scope: its fields are found through the lab's, and no longer through its own.
        box.SetValueAnyType(box.GetProperty("IsScope"), false);
        Look("box no scope");
        box.SetValueAnyType(box.GetProperty("IsScope"), true);
        Look("box a scope again");
        // An id given and taken back, which makes up a new one.
        Field& inner = *Cast<Field>(box.GetLookup()->GetValue("Inner").GetObject());
        inner.SetId("Renamed");
        Look("renamed");
        inner.SetId("");
        Look("made up");
        const std::string saved = Save();
        Note("saved ids: " + IdsIn(saved));
        Resume(saved);
        Look("resumed");
        Stop();
        return trace;
    }

private:
    void Look(const std::string& moment) {
        Note(moment);
        const Ptr<Element> box = Cast<Element>(FindOrNull("Box"));
        Look("lab", *GetEngine().GetFields(), GetEngine().GetLookup());
        if (box && box->GetFields()) {
            Look("box", *box->GetFields(), box->GetLookup());
        }
    }

    template <class Fields>
    void Look(const std::string& where, const Fields& fields, Ptr<HierarchicalDictionary> scope) {
        for (const Ptr<Field> field : fields.ToVector()) {
            const std::string id = field->GetId();
            const Ptr<HierarchicalDictionary> registeredIn = field->GetLookupToRegisterSelf();
            Note(Format("{0} {1}={2} found in its scope: {3}, in the lab's: {4}, in the owner's: {5}", where, Named(id),
                        ToText(field->GetValue()),
                        registeredIn && registeredIn->GetValue(id).GetObject().Get() == field.Get(),
                        GetEngine().GetLookup()->GetValue(id).GetObject().Get() == field.Get(),
                        scope && scope->GetValue(id).GetObject().Get() == field.Get()));
        }
    }

    /// The ids that a saved document gives its fields, each made-up one named by its order.
    std::string IdsIn(const std::string& saved) {
        std::string ids;
        for (std::size_t at = saved.find("<Field "); at != std::string::npos; at = saved.find("<Field ", at + 1)) {
            const std::size_t end = saved.find('>', at);
            const std::string element = saved.substr(at, end - at);
            const std::size_t id = element.find(" Id=\"");
            ids += id == std::string::npos ? "none "
                                           : Named(element.substr(id + 5, element.find('"', id + 5) - id - 5)) + " ";
        }
        return ids;
    }

    std::string Named(const std::string& id) {
        if (!Guid::TryParse(id)) {
            return id;
        }
        const auto [found, isNew] = guids.try_emplace(id, Format("G{0}", guids.size()));
        return found->second;
    }

    void Note(const std::string& text) { trace.push_back(text); }

    std::vector<std::string> trace;
    std::map<std::string, std::string> guids;
};

} // namespace

/// The made-up ids of fields, which lie in cells with their scopes, name them in their scopes and in the save as they
/// did in slots: after a scope closes and opens again, an id is given and taken back, and the lab is resumed.
TEST_F(MadeUpIdsTest, NameFieldsInTheirScopesAndSavesWhereverTheyAreKept) {
    const std::vector<std::string> withCells = Play(true);
    const std::vector<std::string> withSlots = Play(false);
    EXPECT_EQ(withCells, withSlots);
    // Without its scope the box's fields are found through the lab's, and with it again through the box's alone.
    const auto at = [&](const std::string& moment) { return std::ranges::find(withCells, moment) - withCells.begin(); };
    const auto closed =
        std::ranges::find(withCells, "box G2=3 found in its scope: True, in the lab's: True, in the owner's: True");
    ASSERT_NE(closed, withCells.end()) << Text::Join("\n", withCells);
    EXPECT_GT(closed - withCells.begin(), at("box no scope"));
    EXPECT_LT(closed - withCells.begin(), at("box a scope again"));
    // The save names every field by the id it had, made up or given, and the resumed lab finds each of them so.
    EXPECT_THAT(withCells, testing::Contains("saved ids: G0 G1 Count G2 G4 G3 "));
    const std::vector<std::string> madeUp(withCells.begin() + at("made up") + 1, withCells.begin() + at("made up") + 7);
    const std::vector<std::string> resumed(withCells.begin() + at("resumed") + 1, withCells.end());
    EXPECT_EQ(madeUp, resumed);
}
