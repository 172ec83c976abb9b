#pragma once

#include "kit/Kit.h"

/// The frame loop. Whoever owns the clock (the window, a headless run, a test) calls `RunFrame`.
namespace Kelvo::Loop {

/// The stages of a frame, in order. `FixedUpdate` and `Physics` run once for each fixed step that is due.
/// The handlers of a phase run after the components' hooks of the same name.
enum class Phase { BeginFrame, FixedUpdate, Physics, Update, Animate, LateUpdate, Render, Overlay, EndOfFrame, Count };

/// For services that are not components: `Loop::Subscribe(Phase::Render, {this, &Renderer::DrawCameras})`.
/// What a handler throws is logged.
void Subscribe(Phase phase, Callback handler);
void Unsubscribe(Phase phase, const Callback& handler);

/// Runs one frame that lasts `realSeconds`. Scaled time takes no more than a third of a second of it, so
/// that a stall does not turn into a storm of fixed steps. Unreferenced objects are freed at its end.
void RunFrame(double realSeconds);

/// Whether the frame under way has been drawn, or, between frames, the last one: what changes now is first drawn in
/// the next frame, and a thing drawn frame by frame that starts or stops now takes its first step there.
bool IsFrameDrawn();

} // namespace Kelvo::Loop
