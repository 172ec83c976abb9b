#pragma once

namespace WebGLAnimViewer {

class MainGUI;

/// The viewer's own scene: its panels and controls down the left of the screen, and the viewer's root.
MainGUI& BuildViewerScene();

} // namespace WebGLAnimViewer
