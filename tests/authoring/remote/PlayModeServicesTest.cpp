/*
 * Sends text messages to the communication manager while an engine runs without a builder, and
 * reads the answers it sends back. Services that depend on the builder must answer with an error
 * message, while lookups and the simulation id still work. The scene is started before the manager
 * is set up, since the manager is given the engine.
 */
#include "authoring/protocol/CommunicationManager.h"
#include "kit/json/Json.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using Builder::Managers::CommunicationManager;

namespace {

/// The link in play mode: an engine runs, but there is neither a builder nor an object exposer.
class PlayModeServicesTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        StartScene(R"(<Element Id="Cup" Title="Cup"/>)");
        Manager().SetupForPlayMode(GetEngine());
        Manager().OutputMessage += {Testing::Owner(), [this](std::string text) { _sent.push_back(text); }};
    }

    void TearDown() override { Manager().Clear(); }

    // The manager is a single shared instance, so what SetUp does to it reaches beyond one test
    // until it is cleared.
    static CommunicationManager& Manager() { return CommunicationManager::GetInstance(); }

    // Arguments are raw JSON and are placed between the array's brackets as they are, so a text
    // needs its own quotes and several arguments need commas. Older answers are dropped first. The
    // reply must arrive before HandleMessage returns; without one the result is a null Json.
    Json Call(const std::string& service, const std::string& method, const std::string& arguments = "") {
        _sent.clear();
        Manager().HandleMessage(R"({"Type":"execute-method","CallId":"c","ClassName":")" + service +
                                R"(","MethodName":")" + method + R"(","MethodArguments":[)" + arguments + "]}");
        return _sent.empty() ? Json() : ParseJson(_sent.back());
    }

private:
    std::vector<std::string> _sent;
};

TEST_F(PlayModeServicesTest, WhatNeedsTheBuilderFailsByMessageAndTheRestAnswers) {
    struct Case {
        std::string Service;
        std::string Method;
        std::string Arguments;
        std::string Error;
    };
    const Case failing[] = {
        {"Interactivity", "Drag", R"({"X":1,"Y":0})", "Interactivity needs builder mode"},
        {"Interactivity", "StartRotating", R"({"$type":"exposable-object","$value":"expid_x"})", ""},
        {"Tag", "GetTags", "", "Tag needs builder mode"},
        {"Input", "ToggleFreeMovement", "true", "Input needs builder mode"},
        {"ImageInText", "AddOrUpdateImage", R"("a","b","c","d")", "ImageInText needs builder mode"},
        {"PlayMode", "Reload", R"("<Engine/>",null)", "Builder must not be null when reloading."},
        {"PlayMode", "SwitchToPlayMode", R"("<Engine/>",null)",
         "Builder must not be null when switching to Play mode."},
    };
    for (const Case& test : failing) {
        const Json answer = Call(test.Service, test.Method, test.Arguments);
        ASSERT_EQ("callback", answer.value("Type", "")) << test.Service << "." << test.Method;
        ASSERT_TRUE(answer.contains("ErrorMessage")) << test.Service << "." << test.Method << ": " << WriteJson(answer);
        // An empty expected text, as for StartRotating, means that some error must come back but
        // its wording isn't compared.
        if (!test.Error.empty()) {
            EXPECT_EQ(test.Error, answer["ErrorMessage"].get<std::string>()) << test.Service << "." << test.Method;
        }
    }

    // Finding nothing is a normal answer and not an error.
    EXPECT_FALSE(Call("Lookup", "GetOne", R"("Nothing")").contains("ErrorMessage"));
    EXPECT_EQ(Json(nullptr), Call("SimulationInfo", "GetSimulationId").value("ReturnedValue", Json(nullptr)));
    // The refused Reload and SwitchToPlayMode calls must leave the running scene as it was.
    EXPECT_EQ("Cup", Find<ViewModels::Element>("Cup").GetTitle());
}

} // namespace
