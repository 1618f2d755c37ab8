#pragma once

/// The loop's side of the waits in "engine/async/waits.h".
namespace engine::scheduler {

void ResumeDue();
void ResumeEndOfFrame();
/// Unwinds every coroutine that is still waiting.
void Stop();

}  // namespace engine::scheduler
