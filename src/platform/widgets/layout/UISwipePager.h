#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// Pages side by side, of which one is in view. A sideways drag on any collider at or below its object turns them.
class UISwipePager : public Component {
    OBJECT(UISwipePager, Component)

public:
    /// Its active children are the pages. The pager sets their x, and its own.
    Weak<Transform> Content;
    float PageWidth = 800;
    bool IsSwipeEnabled = true;
    /// Pages change without sliding.
    bool SkipsAnimation = false;

    /// With the index of the page that has come to rest in view.
    Event<int> PageChangeFinished;

    int GetPageCount() const;
    int GetCurrentPage() const { return _page; }
    /// An index beyond the ends gives the first or the last page.
    void GoToPage(int page);
    void NextPage() { GoToPage(_page + 1); }
    void PreviousPage() { GoToPage(_page - 1); }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    std::vector<Ptr<Transform>> GetPages() const;
    void OnPressed(GameObject& object, bool isPressed);
    void OnDragged();
    void Place();

    int _page = 0;
    /// In pages.
    float _position = 0;
    bool _isChanging = false;
    /// Where the pointer was pressed, while it is.
    std::optional<Vector2> _grip;
    float _grippedPosition = 0;
};

} // namespace Kelvo
