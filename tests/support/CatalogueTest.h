#pragma once

#include "core/Deserializer.h"
#include "kit/text/Text.h"
#include "model/actions/ActionModel.h"
#include "support/EngineFixture.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/Fields.h"

namespace Testing {

/// An engine in which a test runs actions as a document would spell them.
class CatalogueTest : public EngineFixture {
protected:
    using CompositeAction = Zemra::Zarar::ViewModels::Actions::CompositeAction;
    using Field = Zemra::Zarar::ViewModels::Field;

    /// Invokes the actions as one list, which may still be running afterwards.
    CompositeAction& Run(const std::string& actions) {
        using Reader = Zemra::Zarar::Core::Deserializer<Zemra::Zarar::Model::Actions::CompositeActionModel>;
        const auto model = Reader::GetObjectFromXML("<Actions>" + actions + "</Actions>", "Actions");
        CompositeAction& list = *_lists.emplace_back(Make<CompositeAction>(*model, GetEngine()));
        list.Activate();
        list.Invoke();
        return list;
    }

    std::string FailureOfRunning(const std::string& actions) {
        return FailureOf([&] { Run(actions); });
    }

    /// An action that adds `word` to the trace.
    static std::string Note(const std::string& word) {
        return R"(<Setter Target="{Binding Comments, ElementId=Trace}" Adjustment="+)" + word + R"("/>)";
    }
    std::string GetTrace() const { return Find<Field>("Trace").GetComments(); }

    /// A condition that holds while the truth field `id` is raised.
    static std::string Flag(const std::string& id) {
        return R"(<DataCondition Target="{Binding Value, ElementId=)" + id + R"(}" Value="true"/>)";
    }
    void Raise(const std::string& id, bool value = true) const { Find<Field>(id).SetValue(value); }

    /// "Trace", the flags "A", "B" and "C", and the number "Level".
    static std::string Fields() {
        return R"(<Fields><Field Id="Trace" Type="string" Value=""/><Field Id="Level" Type="double" Value="0"/>
            <Field Id="A" Type="bool" Value="false"/><Field Id="B" Type="bool" Value="false"/>
            <Field Id="C" Type="bool" Value="false"/></Fields>)";
    }

    /// The first line in which two documents differ, with both of its forms, or nothing.
    static std::string FirstDifference(const std::string& first, const std::string& second) {
        const std::vector<std::string> a = Text::Split(first, '\n');
        const std::vector<std::string> b = Text::Split(second, '\n');
        for (std::size_t line = 0; line < std::max(a.size(), b.size()); ++line) {
            const std::string left = line < a.size() ? a[line] : "";
            const std::string right = line < b.size() ? b[line] : "";
            if (left != right) {
                return "line " + std::to_string(line + 1) + "\n- " + left + "\n+ " + right;
            }
        }
        return "";
    }

    /// The default dialogue, "Dialogue", with a button for each option and a Next button two panels deep.
    static std::string Dialogue() {
        return R"(<GUI DefaultConversationsGUIDialogueId="Dialogue"><GUIDialogue Id="Dialogue" IsVisible="false">
            <GUITable ItemSource="{Binding Options, ElementId=Dialogue}">
                <GUIItemTemplate><GUIButton Command="NextConversationCommand"/></GUIItemTemplate>
            </GUITable>
            <GUIPanel DataContext="Dialogue"><GUIPanel><GUIButton Command="NextConversationCommand"/></GUIPanel></GUIPanel>
        </GUIDialogue></GUI>)";
    }

private:
    std::vector<Ref<CompositeAction>> _lists;
};

} // namespace Testing
