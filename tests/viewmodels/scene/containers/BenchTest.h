/*
 * Builds the small chemistry lab that the container tests share. StartBench writes the whole
 * document around the fragments of a test: elements for the room, an element for the primary hand
 * and further parts. The text helpers make such fragments, and the readers look up the running
 * containers by id afterwards.
 */
#pragma once

#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Testing {

/// A lab with a few content types, a learner who may hold something, and a dialogue for the hints.
class BenchTest : public EngineFixture {
protected:
    using Container = Zemra::Zarar::ViewModels::Container;
    using ContentCollection = Zemra::Zarar::ViewModels::Collections::ContentCollection;
    using HandType = Zemra::Zarar::Model::HandType;
    using Amounts = std::vector<std::pair<std::string, double>>;

    /// A and B flow, B is clear, Dye overrides other colours, and Gel and Wax stay behind.
    /// Each iteration adds 5 of Germ and takes 5 of Spore.
    void StartBench(const std::string& elements, const std::string& held = {}, const std::string& rest = {}) {
        // Tests turn moles into litres with these molar masses and densities, such as moles ×
        // 0.018015 / 0.997 for Water, so a change here shifts their numbers. Ghost names a
        // simulation that the document lacks; this fails when the content is added and not when
        // the lab starts.
        StartScene(elements, R"(
            <SubstanceTypes>
                <SubstanceType Id="Water" MolarMassExpression="0.018015" DensityExpression="0.997"/>
                <SubstanceType Id="Oil" MolarMassExpression="0.3" DensityExpression="0.9"/>
                <SubstanceType Id="NaCl" MolarMassExpression="0.05844" DensityExpression="2.16" StateOfMatterExpression="Solid"/>
            </SubstanceTypes>
            <ContentTypes>
                <ContentType Id="A" Title="Acid" Color="red"/>
                <ContentType Id="B" Title="Base" Color="blue" Opacity="0"/>
                <ContentType Id="Dye" Color="green" OverrideContentColor="true"/>
                <ContentType Id="Gel" Viscosity="1"/>
                <ContentType Id="Wax" Viscosity="1"/>
                <ContentType Id="Germ" Simulation="Growth"/>
                <ContentType Id="Spore" Simulation="Decay"/>
                <ContentType Id="Ghost" Simulation="Missing"/>
            </ContentTypes>
            <Simulations>
                <Simulation Id="Growth" MinutesBetweenIterations="1000" MaxIterationSkip="0"><Actions>
                    <Setter Target="{Binding Amount, Source={RelativeSource AncestorLevel=2}}" Adjustment="5"/></Actions></Simulation>
                <Simulation Id="Decay" MinutesBetweenIterations="1000" MaxIterationSkip="0"><Actions>
                    <Setter Target="{Binding Amount, Source={RelativeSource AncestorLevel=2}}" Adjustment="-5"/></Actions></Simulation>
            </Simulations>
            <GUI>)" + HintDialogue +
                                 R"(</GUI>)" + rest + R"(
            <Player KivtabTag="Tablet"><Hands><Hand Id="RightHand" HandType="Primary">)" +
                                 held + R"(</Hand>
                <Hand Id="LeftHand" HandType="Secondary">)" +
                                 (HoldsTablet ? R"(<CurrentElement Id="Pad" Tags="Tablet"/>)" : "") +
                                 R"(</Hand></Hands></Player>)");
        // Drops the sounds of the start, so that a test finds in Playback what its own steps
        // caused.
        Playback.clear();
    }

    static std::string Holding(const Amounts& amounts) {
        std::string contents;
        for (const auto& [type, amount] : amounts) {
            contents += Format(R"(<Content Type="{0}" Amount="{1}"/>)", type, amount);
        }
        return "<Contents>" + contents + "</Contents>";
    }

    /// The container "Cup".
    static std::string Cup(const std::string& inside, const std::string& attributes = {}) {
        // Without a MaxAmount the container holds 100, which many expected amounts build on.
        return Format(R"(<Container Id="Cup" {0}>{1}</Container>)", attributes, inside);
    }

    /// The container "Jug", for a hand.
    static std::string Jug(const std::string& inside, const std::string& attributes = {}) {
        // The xsi:type is needed because CurrentElement does not itself say what kind of element
        // the hand holds.
        return Format(R"(<CurrentElement xsi:type="ContainerModel" Id="Jug" {0}>{1}</CurrentElement>)", attributes,
                      inside);
    }

    // The reference belongs to the running lab, so tests call this again after a resume.
    ContentCollection& ContentsOf(const std::string& id) const { return *Find<Container>(id).GetContents(); }

    Amounts AmountsIn(const std::string& id) const {
        Amounts amounts;
        for (const auto content : ContentsOf(id)) {
            // Rounding to nine decimals lets tests compare with ==, as 6 - 5.4 is not exactly 0.6
            // in floating point. An infinite amount stays infinite. The order is that of the
            // collection and counts in the comparison.
            amounts.emplace_back(content->GetType(), std::round(content->GetAmount() * 1e9) / 1e9);
        }
        return amounts;
    }

    std::string Hint() const {
        return Find<Zemra::Zarar::ViewModels::GUI::GUIDialogue>("EventConversation").GetSentence();
    }

    // StartBench reads this and HoldsTablet, so a test changes them before calling it. Once the
    // text is cleared, the lab has no dialogue for Hint to read.
    std::string HintDialogue = R"(<GUIDialogue Id="EventConversation" IsVisible="false"/>)";
    /// The other hand holds the tablet, lowered, so that hints are shown at the elements they name as well.
    bool HoldsTablet = false;
};

} // namespace Testing
