#pragma once
// The game's sounds, made by the game itself: each recipe fills a clip's
// samples from its length, rate and channels, the same every time (its noise
// is seeded by the recipe). Loops end where they begin, so they wrap
// without a click; the engine is a stack of harmonics of a steady note, so
// it still sounds like an engine when pitched up and down.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace game::synth {

using Samples = std::vector<int16_t>;

Samples EngineLoop(const platform::AudioClip& clip);
Samples TyreSqueal(const platform::AudioClip& clip);
Samples Crash(const platform::AudioClip& clip);
Samples Pickup(const platform::AudioClip& clip);
Samples Nitro(const platform::AudioClip& clip);
Samples CountdownBeep(const platform::AudioClip& clip);
Samples Siren(const platform::AudioClip& clip);
Samples Rain(const platform::AudioClip& clip);
Samples TownAmbience(const platform::AudioClip& clip);
Samples UiClick(const platform::AudioClip& clip);
// Calm music: a chord a bar, held pads and a plucked arpeggio, in loops of
// whole bars. `piece` 0, 1, 2 picks the progression and the tempo.
Samples Music(const platform::AudioClip& clip, int piece);

// The engine loop's note: its pitch 1 sounds at this many hertz.
inline constexpr float kEngineHertz = 60.0f;
// The countdown beep's note.
inline constexpr float kBeepHertz = 880.0f;

}  // namespace game::synth
