/*
 * Starts an engine whose configuration is the given panels inside one GUI element and records what
 * it broadcasts as plain text. StartGUI has to run first, because the click and query helpers look
 * elements up by id in the started engine.
 */
#pragma once

#include "core/IoCContainer.h"
#include "core/collections/ObservableCollection.h"
#include "engine/services/IdleServices.h"
#include "engine/services/ServiceFactories.h"
#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"

namespace Zemra::Zarar::ViewModels::GUI {

using Model::Vector2;
using Model::Enums::Notification;
using ::testing::Contains;
using ::testing::ElementsAre;
using Testing::FailureOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Testing::Owner;

/// An engine with a GUI, and a note of the notifications that it broadcasts after its start.
class GUIFixture : public Testing::EngineFixture {
protected:
    void StartGUI(std::string_view panels, std::string_view rest = {}) {
        Start(Format("<GUI>{0}</GUI>{1}", panels, rest));
        GetEngine().Notification +=
            {Owner(), [this](Notification kind, const std::string& parameter) {
                 // An entry is the kind alone when the parameter is empty, otherwise the kind, one
                 // space and the parameter.
                 Notifications.push_back(ToText(kind) + (parameter.empty() ? "" : " " + parameter));
             }};
    }

    // The whole of StartGUI runs inside the callable, so a throw from the start becomes the
    // returned text.
    std::string FailureOfGUI(std::string_view panels, std::string_view rest = {}) {
        return FailureOf([&] { StartGUI(panels, rest); });
    }

    // Calls the button's handler directly, as the primary hand.
    void Click(const std::string& id) { Find<GUIButton>(id).OnGameObjectClick(Model::HandType::Primary, false); }
    bool IsVisible(const std::string& id) const { return Find<Viewable>(id).IsVisible(); }
    double ValueOf(const std::string& attributeId) const { return Find<Attribute>(attributeId).GetValue(); }

    std::vector<std::string> Notifications;
};

} // namespace Zemra::Zarar::ViewModels::GUI
