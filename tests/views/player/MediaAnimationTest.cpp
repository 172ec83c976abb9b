/*
 * Shows a media animation in a lab whose only listed asset is "Other", with no media played
 * beforehand. The failure must surface as two logged messages and the fatal error screen, and the
 * media center must stay stopped, also after a hide.
 */
#include "views/player/media/MediaAnimation.h"

#include "net/errors/FatalError.h"
#include "support/EngineFixture.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace {

using namespace Zemra::Zarar;
using testing::HasSubstr;
using Views::MediaAnimation::StandardAnimation;

using MediaAnimationTest = Testing::EngineFixture;

TEST_F(MediaAnimationTest, AMediaWhoseAssetIsNotListedShowsNothingAndSaysWhyOnTheErrorScreen) {
    Start(R"(<Assets><Asset Id="Other" AssetPath="Other"/></Assets>)");
    auto& mediaCenter = CastOrThrow<ViewModels::MediaCenter>(*GetEngine().GetMediaCenter());
    const Ref<StandardAnimation> animation = Make<StandardAnimation>(GetEngine(), mediaCenter, true);
    // Both expectations stand before ShowMedia, the call that has to produce the messages.
    Testing::ExpectLogged("LoadMedia: Cannot find asset bundle named ''. Please make sure it is listed in the "
                          "<Assets> node.");
    Testing::ExpectLogged("FATAL ERROR: The film could not be shown");
    animation->ShowMedia();
    // The lab would wait for the film for good: the learner is told why.
    const Ptr<Components::FatalError> screen = Components::FatalError::GetDefault();
    // This has to be an ASSERT: the next check dereferences the pointer, which an EXPECT would let
    // through as null.
    ASSERT_TRUE(screen);
    EXPECT_EQ(
        screen->ErrorDesc,
        "The lab could not show the film ''.\nThe lab's document lists no asset of that path among its <Assets>.");
    EXPECT_FALSE(animation->GetAnimRoot());
    EXPECT_FALSE(mediaCenter.IsMediaPlaying());
    // Hiding what never showed changes nothing and leaves the media stopped.
    animation->HideMedia();
    EXPECT_FALSE(mediaCenter.IsMediaPlaying());
}

} // namespace
