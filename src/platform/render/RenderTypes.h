#pragma once

namespace Kelvo {

void RegisterRenderTypes();

} // namespace Kelvo
