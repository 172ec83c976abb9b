#include "core/markup/MarkupExtension.h"
#include "kit/Guid.h"
#include "support/ScriptFixture.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using Core::MarkupExtensions::MarkupExtension;

/// The texts that the probes are bound by, each as an author writes it in an attribute, and the property that
/// each binds. Two probes share each text, so that two expressions of one parsed text are watched apart.
constexpr struct {
    std::string_view Property;
    std::string_view Text;
} Texts[] = {
    {"Title", "{Binding Title, ElementId=Flask}"},
    {"Title", "{Binding Path=Title, ElementId=Flask}"},
    {"Title", "{Binding Title, ElementId={Binding Tooltip, ElementId=Stand}}"},
    {"Title", "{Binding Title, ElementId={Binding Tooltip}}"},
    {"Title", "{Binding Title, ElementId=$Flask}"},
    {"Title", "{Binding Title, Tag=Glass}"},
    {"Title", "{Binding Title, ElementId=Flask, StringFormat='[{0}]'}"},
    {"Title", "{Binding Title, ElementId=Flask, StringFormat='it\\'s {0}, or not'}"},
    {"Title", "{Binding Title, ElementId=Flask, StringFormat=}"},
    {"IsClickable", "{Binding Title, ElementId=Flask, Converter=EqualsTo, ConverterParameter=Poured}"},
    {"IsClickable", "{Binding Title, ElementId=Flask, Converter=EqualsTo, ConverterParameter='Po,ured'}"},
    {"IsClickable", "{Binding IsVisible, ElementId=Flask, Converter=Invert}"},
};

class TextsAsTheyStandTest : public Testing::ScriptFixture {
protected:
    /// A shelf of probes: each is bound by a text of the table, and its tooltip names the element that a text whose id
    /// is bound without an id of its own may take. Setters on the stand pour into the flask, retarget the stand's
    /// tooltip to the beaker, and write through a binding whose id is bound.
    static std::string Lab() {
        std::string probes;
        for (std::size_t index = 0; index < std::size(Texts); ++index) {
            for (const std::string_view named : {"Flask", "Beaker"}) {
                probes += Format(R"(<Element Id="Probe{0}Of{1}" Tooltip="{1}" {2}="{3}"/>)", index, named,
                                 Texts[index].Property, Texts[index].Text);
            }
        }
        return Format(
            R"(
          <Element Id="Flask" Title="Flask" Tags="Glass"/>
          <Element Id="Beaker" Title="Beaker"/>
          <Element Id="Stand" Tooltip="Flask">
            <Triggers>{0}{1}{2}</Triggers>
          </Element>
          <Element Id="Shelf"><Elements>{3}</Elements></Element>)",
            On("retarget", R"(<Setter HashedPath="Retarget" Target="{Binding Tooltip, ElementId=Stand}"
                                                            Value="Beaker"/>)"),
            On("pour", R"(<Setter HashedPath="Pour" Target="{Binding Title, ElementId=Flask}"
                                                       Value="Poured"/>)"),
            On("through", R"(<Setter HashedPath="Through"
                          Target="{Binding Title, ElementId={Binding Tooltip, ElementId=Stand}}" Value="Set through"/>)"),
            probes);
    }

    ~TextsAsTheyStandTest() override { MarkupExtension::SetWrittenTextsShared(true); }

    /// What each probe's bound property reads after each step, with the save and what was logged.
    std::vector<std::string> Play(bool areShared) {
        MarkupExtension::SetWrittenTextsShared(areShared);
        const GuidSequence ids{11};
        Log.Clear();
        std::vector<std::string> trace;
        StartScene(Lab());
        Note(trace, "started");
        for (const std::string signal : {"pour", "retarget", "through"}) {
            Fire(signal);
            RunFor(0.2);
            Note(trace, signal);
        }
        trace.push_back(Save());
        Resume();
        Note(trace, "resumed");
        Fire("pour");
        RunFor(0.2);
        Note(trace, "poured after the resume");
        for (const std::string& message : Log.Messages()) {
            trace.push_back("log: " + message);
        }
        Stop();
        return trace;
    }

private:
    void Note(std::vector<std::string>& trace, std::string_view moment) {
        for (std::size_t index = 0; index < std::size(Texts); ++index) {
            for (const std::string_view named : {"Flask", "Beaker"}) {
                const Element& probe = Find<Element>(Format("Probe{0}Of{1}", index, named));
                trace.push_back(Format("{0}: {1} of {2}: {3}", moment, Texts[index].Text, named,
                                       ToText(probe.GetValueAnyType(probe.GetProperty(Texts[index].Property)))));
            }
        }
    }
};

/// Bindings whose plain parameters are read where the text that they share keeps them act as bindings that keep their
/// own copies: texts with nested, quoted, empty and escaped parameters, converters and formats, two of each
/// text, ids retargeted by a setter and written through a binding whose id is bound, and the bindings made again by a
/// resume.
TEST_F(TextsAsTheyStandTest, BindingsThatReadTheSharedTextActAsBindingsThatKeepTheirOwn) {
    // What the first lab of the process logs once is no lab's.
    Play(false);
    const std::vector<std::string> own = Play(false);
    const std::vector<std::string> shared = Play(true);
    ExpectSameTrace(own, shared);
    // The table does what it is there for: the setters reached the probes, and the retargeted ids moved.
    using testing::Contains;
    EXPECT_THAT(own, Contains("pour: {Binding Title, ElementId=Flask} of Beaker: Poured"));
    EXPECT_THAT(own,
                Contains("retarget: {Binding Title, ElementId={Binding Tooltip, ElementId=Stand}} of Flask: Beaker"));
    EXPECT_THAT(
        own, Contains("through: {Binding Title, ElementId={Binding Tooltip, ElementId=Stand}} of Beaker: Set through"));
    EXPECT_THAT(own, Contains("pour: {Binding Title, ElementId=Flask, StringFormat='[{0}]'} of Flask: [Poured]"));
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
