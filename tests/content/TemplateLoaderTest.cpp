/*
 * Loads small XML templates into a running scene and checks what the loader reports, which objects
 * the engine holds afterwards and how placeholders are filled. Each test starts a scene with a
 * Bench element, the default target, and then calls Instantiate, which waits for the outcome
 * callback and turns a stored failure into text. Ids of reported objects pile up in Instantiated,
 * so that their order can be compared.
 */
#include "content/templates/TemplateLoader.h"

#include "content/templates/TemplateSettings.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/elements/Element.h"

namespace {

using namespace Zemra::Zarar;
using testing::ElementsAre;
using testing::HasSubstr;

/// Templates loaded into a running lab the way the authoring tool's create command loads them.
class TemplateLoaderTest : public Testing::EngineFixture {
protected:
    /// The failure's message, or "" when the template succeeded.
    std::string Instantiate(const std::string& xml, const std::string& target = "Bench",
                            const Services::TemplateLoader::Variables& variables = {}) {
        const auto settings = Make<Core::Templates::TemplateSettings>();
        bool hasOutcome = false;
        // The callback's own arguments are ignored: the flag only ends the wait, and the failure
        // is read from the settings afterwards. Handlers go on before the load starts, so an
        // outcome raised within the call is not missed.
        settings->Callback +=
            {Testing::Owner(), [&](bool, Ptr<ViewModels::Base>, std::exception_ptr) { hasOutcome = true; }};
        settings->DependencyInstantiated +=
            {Testing::Owner(), [this](ViewModels::Base& made) { Instantiated.push_back(made.GetId()); }};
        Make<Services::TemplateLoader>(GetEngine(), Find<IViewModel>(target))
            ->LoadFromXmlString(xml, "Part.xml", variables, *settings);
        // This only records a failure and goes on, so after a wait that ran out the returned text
        // says nothing about the template.
        EXPECT_TRUE(RunUntil([&] { return hasOutcome; }, 1)) << xml;
        return settings->GetFailure() ? FullTextOf(ExceptionOf(settings->GetFailure())) : "";
    }

    static std::string ElementTemplate(std::string_view rootId, std::string_view elements,
                                       std::string_view dependencies = {}) {
        return Format(R"(<ElementTemplate XmlVersion="85" RootObjectId="{0}">{1}<Elements>{2}</Elements>)"
                      R"(</ElementTemplate>)",
                      rootId, dependencies, elements);
    }

    std::vector<std::string> Instantiated;
};

TEST_F(TemplateLoaderTest, ATemplateThatCannotBePlacedReportsWhyAndAddsNoItem) {
    StartScene(R"(<Element Id="Bench"/>)");
    const struct {
        std::string Xml;
        const char* Message;
    } cases[] = {
        {ElementTemplate("Jar", ""), "Cannot instantiate template. There are no items."},
        {ElementTemplate("Jar", R"(<Element Id="Jar"/><Element Id="Lid"/>)"),
         "Cannot instantiate template. Multiple items are not supported."},
        {ElementTemplate("Jar", R"(<Element Id="Lid"/>)"),
         "Cannot instantiate template. Item Id should be equals to RootObjectId."},
        {R"(<PlayerTemplate XmlVersion="85" RootObjectId="Jar"><Player Id="Jar"/></PlayerTemplate>)",
         "can not be instantiated as a child of"},
        {R"(<MixtureTemplate XmlVersion="85" RootObjectId="Jar"><Mixture Id="Jar"/></MixtureTemplate>)",
         "can not be instantiated as a child of"},
        // A section that shares with the engine drops what the engine has, but not what it brings twice itself.
        {ElementTemplate("Jar", R"(<Element Id="Jar"/>)", R"(<Items><Element Id="Knob"/><Element Id="Knob"/></Items>)"),
         "Items.Knob already exists. It should be removed during loading"},
        {ElementTemplate("Jar", R"(<Element Id="Jar"/>)", R"(<Images><Image Id="Pic"/><Image Id="Pic"/></Images>)"),
         "Images.Pic already exists. It should be updated during loading"},
    };
    for (const auto& [xml, message] : cases) {
        EXPECT_THAT(Instantiate(xml), HasSubstr(message)) << xml;
        // The cases share one scene, so a Jar left behind by one would still be there for the
        // next. With Jar and Lid together, the matching Jar must not slip in either.
        EXPECT_EQ(FindOrNull("Jar"), nullptr) << xml;
    }
}

TEST_F(TemplateLoaderTest, WhatTheEngineHasIsSharedAndEveryNewObjectIsReportedInLoaderOrder) {
    StartScene(R"(<Element Id="Bench"/>)", R"(<Assets><Asset Id="Glass" AssetPath="Props/Bottle"/></Assets>)");
    const int assetCount = GetEngine().GetAssets()->GetCount();

    EXPECT_EQ(Instantiate(ElementTemplate("Jar", R"(<Element Id="Jar"/>)",
                                          R"(<Assets><Asset Id="Copy" AssetPath="props/BOTTLE"/>)"
                                          R"(<Asset Id="LidMesh" AssetPath="Props/Lid"/></Assets>)"
                                          R"(<Images><Image Id="Pic"/></Images><Items><Element Id="Tray"/></Items>)")),
              "");

    // Tray comes before Pic although the XML has Images ahead of Items, and the root comes last.
    // Copy is not reported, as no new object is made for it.
    EXPECT_THAT(Instantiated, ElementsAre("LidMesh", "Tray", "Pic", "Jar"));
    // Two assets come in and one is added: props/BOTTLE differs from Glass's Props/Bottle only in
    // letter case and counts as the same asset.
    EXPECT_EQ(GetEngine().GetAssets()->GetCount(), assetCount + 1);
    EXPECT_EQ(FindOrNull("Copy"), nullptr);
    EXPECT_EQ(ToText(Read("Jar", "Parent.Id")), "Bench");
}

/// A value is put in as given: a placeholder inside it is text of the value, not one to fill in turn.
TEST_F(TemplateLoaderTest, PlaceholdersOfTheTemplateAreFilledOnceWithTheirValues) {
    StartScene(R"(<Element Id="Bench"/>)");

    // RootObjectId is filled as well, or it would not match the element's Id. The title holds an
    // ampersand and angle brackets, which must arrive as text and not break the XML.
    EXPECT_EQ(Instantiate(ElementTemplate("${id}", R"(<Element Id="${id}" Title="${title}" Description="${none}"/>)"),
                          "Bench", {{"title", "Costs ${id} & <more>"}, {"id", "Jar"}}),
              "");

    EXPECT_EQ(ToText(Read("Jar", "Title")), "Costs ${id} & <more>");
    // No variable is given for this placeholder, so it stays as written instead of turning empty.
    EXPECT_EQ(ToText(Read("Jar", "Description")), "${none}");
}

} // namespace
