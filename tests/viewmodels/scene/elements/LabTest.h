#pragma once

#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Testing {

/// A lab with a learner who has two hands. Their moves finish at once, unless the test calls `StepHands`.
class LabTest : public EngineFixture {
protected:
    using Element = Zemra::Zarar::ViewModels::Element;
    using Hand = Zemra::Zarar::ViewModels::Hand;
    using HandType = Zemra::Zarar::Model::HandType;
    using Placeholder = Zemra::Zarar::ViewModels::Placeholder;
    using Player = Zemra::Zarar::ViewModels::Player;

    /// A move that the scene has been asked to play.
    struct Move {
        Callback Contact;
        Callback Done;
    };

    void StartLab(std::string_view elements, const std::string& rest = {}, const std::string& inLeftHand = {}) {
        StartScene(elements, rest + R"(<Player KivtabTag="Tablet"><Hands><Hand Id="RightHand" HandType="Primary"/>
            <Hand Id="LeftHand" HandType="Secondary">)" +
                                 inLeftHand + "</Hand></Hands></Player>");
        // The fixture stands in for the views; these tests are about what the player does without any.
        GetPlayer().OnPickUpObject.Clear();
        GetPlayer().OnDropObject.Clear();
        GetPlayer().OnPourContent.Clear();
        GetPlayer().OnPrepareToPourContent.Clear();
        GetPlayer().OnReverseHand.Clear();
    }

    Player& GetPlayer() const { return *GetEngine().GetPlayer(); }
    void Click(const std::string& id, HandType hand = HandType::Primary) {
        Find<Element>(id).OnGameObjectClick(hand, true);
    }

    /// The id of what the placeholder holds, or "".
    std::string HeldBy(const std::string& placeholderId) const {
        const Ptr<Element> element = Find<Placeholder>(placeholderId).GetCurrentElement();
        return element ? element->GetId() : "";
    }

    void StepHands() {
        GetPlayer().OnPickUpObject += {Owner(), [this](HandType, Ptr<Element>, Callback contact, Callback done) {
                                           Moves.push_back({contact, done});
                                       }};
        GetPlayer().OnDropObject += {Owner(), [this](HandType, Ptr<Placeholder>, bool, Callback contact,
                                                     Callback done) { Moves.push_back({contact, done}); }};
    }

    /// Notes `name` in `Heard` each time that the event is raised.
    template <class Source>
    void Listen(Source& event, const std::string& name) {
        event += {Owner(), [this, name] { Heard.push_back(name); }};
    }

    void TearDown() override { Moves.clear(); }

    std::vector<Move> Moves;
    std::vector<std::string> Heard;
};

} // namespace Testing
