#include "kit/xml/XmlElement.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/containers/Container.h"

namespace {

using Zemra::Zarar::ViewModels::Container;

/// A misspelt name in the engine document would else do nothing at all, and leave the author guessing.
using DocumentTyposTest = Testing::EngineFixture;

TEST_F(DocumentTyposTest, NameTheDocumentTheLineAndTheTextOfWhatIsIgnored) {
    const std::string document = Format(R"(<Engine XmlVersion="85" xmlns:xsi="{0}">
  <Scenes>
    <Scene Id="Lab">
      <Elements>
        <Container Id="Jug" MaxAmmount="0.2"/>
        <Containr Id="Beaker"/>
      </Elements>
    </Scene>
  </Scenes>
</Engine>)",
                                        XmlSchemaInstanceNamespace);
    SettingsAttributes = R"(EngineXML="Engine_Typos.xml")";
    Testing::ExpectLogged(R"(Engine_Typos.xml, line 5: the element 'Container' has no attribute 'MaxAmmount', )"
                          R"(so MaxAmmount="0.2" does nothing.)");
    Testing::ExpectLogged("Engine_Typos.xml, line 6: 'Elements' has no part called 'Containr'");
    Start(document);
    // What is valid stands as it would without the typos.
    EXPECT_EQ(Find<Container>("Jug").GetMaxAmount(), 100);
    EXPECT_FALSE(FindOrNull("Beaker"));
}

TEST_F(DocumentTyposTest, NameAConditionThatWaitsForAnElementThatTheDocumentLacks) {
    SettingsAttributes = R"(EngineXML="Engine_Typos.xml")";
    const std::string task = R"(<Task Id="{0}">
                  <CompletedWhen>
                    <DataCondition Target="{{Binding IsHolding, ElementId={1}}}" Value="true"/>
                  </CompletedWhen>
                </Task>)";
    const std::string document =
        Format(R"(<Engine XmlVersion="85" xmlns:xsi="{0}">
  <Scenes><Scene Id="Lab"><Elements><Container Id="Jug"/></Elements></Scene></Scenes>
  <Quests>
    <Quest Id="Quest">
      <Missions>
        <Mission Id="Mission">
          <Tasks>
            {1}
            {2}
          </Tasks>
        </Mission>
      </Missions>
    </Quest>
  </Quests>
</Engine>)",
               XmlSchemaInstanceNamespace, Format(task, "Misspelt", "Jugg"), Format(task, "Right", "Jug"));
    // Only the misspelt one is named; the one that names the jug is not.
    Testing::ExpectLogged("Engine_Typos.xml, line 10: the condition's Target names ElementId=Jugg, which no element "
                          "of the document has");
    Start(document);
    Step();
}

} // namespace
