#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "support/Ratio.h"

namespace Kelvo {
namespace {

/// One panel of labels on sprites.
class Board {
public:
    explicit Board(int widgets) {
        GameObject& root = GameObject::Create("Board");
        root.AddComponent<UIPanel>();
        for (int pair = 0; pair < widgets / 2; ++pair) {
            WidgetTools::AddChild<UISprite>(root, "Sprite").SetBuiltInSprite(BuiltInSprites::Rounded);
            _labels.emplace_back(WidgetTools::AddChild<UILabel>(root, "Label"));
        }
        RunFrameChanging(_labels.size());
        RunFrameChanging(0);
    }
    ~Board() { SceneManager::DestroyAll(); }

    void RunFrameChanging(std::size_t labels) {
        const std::string text = Format("Sample {0}", ++_frame % 10);
        for (const Weak<UILabel>& label : std::span(_labels).first(labels)) {
            label->SetText(text);
        }
        Loop::RunFrame(0.02);
    }

private:
    std::vector<Weak<UILabel>> _labels;
    int _frame = 0;
};

/// The frames of a board of its own; each board is made ready in a process of its own, as the scene is the process's.
Bench::Rounds FrameRounds(int widgets, std::size_t changedLabels) {
    const auto board = std::make_shared<Board>(widgets);
    return Bench::RoundsOf([board, changedLabels] { board->RunFrameChanging(changedLabels); });
}

RATIO(IdleFrameOf2000WidgetsAgainst20, 2) {
    return Bench::RatioInTurns([] { return FrameRounds(20, 0); }, [] { return FrameRounds(2000, 0); });
}

RATIO(ChangingOneLabelAgainstAThousand, 0.2) {
    return Bench::RatioInTurns([] { return FrameRounds(2000, 1000); }, [] { return FrameRounds(2000, 1); });
}

} // namespace
} // namespace Kelvo
