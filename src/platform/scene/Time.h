#pragma once

/// The clock of the loop, in seconds. It moves only between frames and fixed steps.
namespace Kelvo::Time {

/// Scaled time since start-up, and the length of this frame. Inside a fixed step they are the step's.
float GetTime();
float GetDeltaTime();
float GetUnscaledTime();
float GetUnscaledDeltaTime();
/// Real time, as far as the frames have brought it.
inline float GetRealtimeSinceStartup() {
    return GetUnscaledTime();
}
float GetFixedTime();
float GetFixedDeltaTime();
void SetFixedDeltaTime(float seconds);
/// 0 freezes scaled time, and with it the fixed steps.
float GetTimeScale();
void SetTimeScale(float scale);
int GetFrameCount();
/// Whether a fixed step runs. What it sets going is updated from this frame on, where what the frame's update sets
/// going is updated from the next.
bool IsInFixedStep();

} // namespace Kelvo::Time
