/*
 * Drives a rotation gesture through the command service with simulated mouse moves, then checks
 * the element's final angle and that the gesture undoes as a whole.
 */
#include "authoring/commands/RotationOperator.h"

#include "authoring/commands/BuilderTest.h"
#include "platform/input/Input.h"
#include "platform/system/Screen.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using Builder::Commands::Operators::RotationOperator;

namespace {

class NoArguments : public Builder::Interfaces::IOperatorUpdateArguments {};

using RotationOperatorTest = Testing::BuilderTest;

TEST_F(RotationOperatorTest, HalfTheScreenToTheLeftAddsHalfTheStepAndTheGestureIsOneEntry) {
    StartBuilder(R"(<Element Id="Cup" SourceId="cup" Rotation="20"/>)");
    auto& cup = Find<ViewModels::Element>("Cup");
    const float width = static_cast<float>(Kelvo::Screen::GetWidth());
    // The pointer is placed and stepped before the operator starts, so the gesture begins at
    // mid-screen. Ending at x = 0 is a travel of half the width, whatever the screen size, and
    // that adds 150.
    Kelvo::InputFeed::MoveMouse({width / 2, 10});
    Step();
    const Ref<RotationOperator> rotation = Make<RotationOperator>(&cup);
    Commands().StartOperator(*rotation);
    NoArguments arguments;
    for (const float x : {width / 3, width / 4, 0.0F}) {
        Kelvo::InputFeed::MoveMouse({x, 10});
        Step();
        Commands().UpdateCurrentOperator(arguments);
    }
    Commands().FinishCurrentOperator();
    // 20 + 150, kept by the element within (-180, 180].
    EXPECT_FLOAT_EQ(170, cup.GetRotation());
    EXPECT_EQ(1, Commands().GetUndoCount());
    Commands().Undo();
    EXPECT_FLOAT_EQ(20, cup.GetRotation());
}

} // namespace
