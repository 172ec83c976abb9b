/*
 * Announces the widget classes to the type registry and ties font files to their importer. It has
 * no state of its own: one call to `RegisterWidgetTypes` passes everything on to `RegisterType`
 * and `AssetImporters`. A widget class that is to be registered with the others belongs in one of
 * its lists.
 */
#include "platform/widgets/WidgetTypes.h"

#include "platform/assets/AssetImporters.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPlaySound.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/controls/UITooltip.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graph/UIAxisGraph.h"
#include "platform/widgets/graph/UIPieGraph.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIAnchor.h"
#include "platform/widgets/layout/UIFooter.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/layout/UISwipePager.h"
#include "platform/widgets/text/BitmapFont.h"
#include "platform/widgets/text/Font.h"

namespace Kelvo {

void RegisterWidgetTypes() {
    // The lists group related classes: roots and panels, graphics and text, input events,
    // controls, sliders and tweeners, layouts, and graphs.
    RegisterType<UIRoot, UIPanel, UIWidget>();
    RegisterType<UIAtlas, UISprite, UITexture, UIShapes, UIFont, GUIText, UILabel, TextMesh>();
    RegisterType<UICamera, UIEventListener, UIDragObject, UIDragDropItem, UIDragScrollView>();
    RegisterType<UIButtonColor, UIButton, UIInput, UIPopupList, UITooltip, UIPlaySound>();
    RegisterType<UIProgressBar, UISlider, UIScrollBar, TweenColor, TweenAlpha, TweenPosition>();
    RegisterType<UIAnchor, UIFooter, UITable, UIGrid, UIScrollView, UISwipePager>();
    RegisterType<UIAxisGraph, UIPieGraph, UIGraphLegend>();

    // `BitmapFont` is registered as a type, whereas `Font` appears here only as what the importers
    // make.
    RegisterType<BitmapFont>();
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        // The importer captures nothing and ignores its first argument, so a font is made from the
        // bytes of its file alone, whatever the extension.
        AssetImporters::Register(
            extension, [](std::string_view, ByteView file) -> Ref<Object> { return Make<Font>("", Bytes(file)); });
    }
    for (const char* extension : {".ttf", ".otf"}) {
        AssetImporters::Register(
            extension, [](std::string_view, ByteView file) -> Ref<Object> { return Make<Font>("", Bytes(file)); });
    }
}

} // namespace Kelvo
