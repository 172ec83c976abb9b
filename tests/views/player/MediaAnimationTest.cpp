#include "views/player/media/MediaAnimation.h"

#include "support/EngineFixture.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace {

using namespace Zemra::Zarar;
using testing::HasSubstr;
using Views::MediaAnimation::StandardAnimation;

using MediaAnimationTest = Testing::EngineFixture;

TEST_F(MediaAnimationTest, AMediaWhoseAssetIsNotListedShowsNothing) {
    Start(R"(<Assets><Asset Id="Other" AssetPath="Other"/></Assets>)");
    auto& mediaCenter = CastOrThrow<ViewModels::MediaCenter>(*GetEngine().GetMediaCenter());
    const Ref<StandardAnimation> animation = Make<StandardAnimation>(GetEngine(), mediaCenter, true);
    EXPECT_THAT(Testing::FailureOf([&] { animation->ShowMedia(); }),
                HasSubstr("LoadMedia: Cannot find asset bundle named ''. Please make sure it is listed in the "
                          "<Assets> node."));
    EXPECT_FALSE(animation->GetAnimRoot());
    EXPECT_FALSE(mediaCenter.IsMediaPlaying());
    // Hiding what never showed changes nothing and leaves the media stopped.
    animation->HideMedia();
    EXPECT_FALSE(mediaCenter.IsMediaPlaying());
}

} // namespace
