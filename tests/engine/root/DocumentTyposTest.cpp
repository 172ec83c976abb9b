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

/// A text between the tags of an element that reads none, such as a theory page's HTML in a CDATA section, would
/// else vanish without a word, and the page stay blank. Blank space and comments between elements are no such text.
TEST_F(DocumentTyposTest, NameATextThatAnElementDoesNotRead) {
    SettingsAttributes = R"(EngineXML="Engine_Typos.xml")";
    const struct {
        std::string Elements;
        std::string Expected;
    } cases[] = {
        {R"(<Container Id="Jug"><![CDATA[<h2>Solubility</h2> <p>rises</p>]]></Container>)",
         R"(Engine_Typos.xml, line 5: the element 'Container' takes no text between its tags, so the text )"
         R"("<h2>Solubility</h2> <p>rises</p>" does nothing.)"},
        {"<Container Id=\"Jug\">\n          0.2 litres\n        </Container>",
         R"(Engine_Typos.xml, line 5: the element 'Container' takes no text between its tags, so the text "0.2 litres")"},
        // A text beside the children is named even though they are read.
        {R"(<Container Id="Jug"><Mixtures><Mixture/></Mixtures>full</Container>)",
         R"(line 5: the element 'Container' takes no text between its tags, so the text "full" does nothing.)"},
        // A list reads its items, not a text of its own.
        {R"(<Container Id="Jug"><Mixtures>water<Mixture/></Mixtures></Container>)",
         R"(line 5: the element 'Mixtures' takes no text between its tags, so the text "water" does nothing.)"},
        // A long text is cut, so that the line stays readable.
        {Format(R"(<Container Id="Jug">{0}</Container>)", std::string(200, 'x')),
         Format(R"(so the text "{0}..." does nothing.)", std::string(77, 'x'))},
        // Blank space and comments are no text, and nothing is named.
        {"<Container Id=\"Jug\">\n  <!-- a note -->\n  <Mixtures>\n  </Mixtures>\n</Container>", ""},
    };
    for (const auto& [elements, expected] : cases) {
        SCOPED_TRACE(elements);
        const std::string document = Format(R"(<Engine XmlVersion="85" xmlns:xsi="{0}">
  <Scenes>
    <Scene Id="Lab">
      <Elements>
        {1}
      </Elements>
    </Scene>
  </Scenes>
</Engine>)",
                                            XmlSchemaInstanceNamespace, elements);
        if (!expected.empty()) {
            Testing::ExpectLogged(expected);
        }
        Start(document);
        // The element itself is read as it would be without the text.
        EXPECT_TRUE(FindOrNull("Jug"));
        Testing::VerifyLogged();
        Stop();
    }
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
