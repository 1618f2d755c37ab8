#include "engine/media/voice.h"

#include <SDL.h>

#include "engine/loop/console.h"
#include "engine/loop/time.h"

namespace engine {

Voice::Voice(int frequency) : _frequency(frequency) {
    // A device keeps real time, which the manual clock does not.
    if (Time::IsManual() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    const SDL_AudioSpec format{.freq = frequency, .format = AUDIO_F32SYS, .channels = 2, .samples = 1024};
    _device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (IsOpen()) {
        SDL_PauseAudioDevice(_device, 0);
    } else {
        Console::Warning(std::string("A sound cannot be played: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Voice::~Voice() {
    if (!IsOpen()) return;
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double Voice::QueuedSeconds() const {
    return IsOpen() ? SDL_GetQueuedAudioSize(_device) / (2.0 * sizeof(float) * _frequency) : 0;
}

bool Voice::IsIdle() const {
    // Longer than the device's own buffer, and than the gaps between a video's sounds.
    constexpr double kQuietSeconds = 0.5;
    return Time::Unscaled() > _lastQueued + kQuietSeconds && QueuedSeconds() == 0;
}

void Voice::Queue(std::span<const float> stereo) {
    _lastQueued = Time::Unscaled();
    if (IsOpen() && SDL_QueueAudio(_device, stereo.data(), stereo.size_bytes()) != 0) Console::Warning(SDL_GetError());
}

}  // namespace engine
