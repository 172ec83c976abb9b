/*
 * Registers one text field by name and draws it over a box at each overlay call.
 */
#include "launcher/menu/DisplayCommitHash.h"

#include "platform/render/pipeline/Overlay.h"
#include "platform/system/Screen.h"

namespace Zemra::Zarar::Components {

void DisplayCommitHash::Describe(TypeBuilder<DisplayCommitHash>& type) {
    type.Field("CommitHash", &DisplayCommitHash::CommitHash);
}

void DisplayCommitHash::OnOverlay() {
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    // At height 1080 the box spans 1050 to 1073, leaving 7 below, as on its left.
    Kelvo::Overlay::Box({7, height - 30, 370, 23});
    Kelvo::Overlay::Label({12, height - 28, 400, 20}, CommitHash);
}

} // namespace Zemra::Zarar::Components
