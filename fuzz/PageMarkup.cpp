#include "foundation/Exceptions.h"
#include "platform/system/Debug.h"
#include "viewmodels/gui/text/MarkupHelper.h"

// The text of a theory page comes from a server: it either converts or throws PlatformException.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    using namespace Zemra::Zarar::Helpers::MarkupSupport;
    Kelvo::Debug::SetConsoleEnabled(false);
    try {
        MarkupHelper::GetRichTextAsStringToDisplay({data, size}, PlatformMode::WebGL);
    } catch (const Zemra::Zarar::PlatformException&) {
    }
    return 0;
}
