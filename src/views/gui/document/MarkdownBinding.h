#pragma once

#include "views/gui/bindings/WexaTextBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// Lays out a theory page or a wiki article, written in a small part of HTML, as a column of widgets.
class MarkdownBinding : public WexaTextBinding {
    OBJECT(MarkdownBinding, WexaTextBinding)

public:
    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool value) { _isVisible = value; }

    /// Clears the page.
    void Reset();
    /// Refreshes the scroll view as a refresh asked while the page was hidden wanted it.
    void CheckResetScroll();

private:
    bool _isVisible = false;
};

} // namespace Zemra::Zarar::Helpers::Ploma
