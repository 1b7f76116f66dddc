#pragma once
// SDL's events into the input: keys by their place on the keyboard (scan
// codes), the left mouse button as the pointer, the wheel, fingers scaled from SDL's
// 0..1 to Input::screenSize pixels, game controllers through SDL's game
// controller API (opened when plugged in, closed when pulled out), typed
// text, and a lost window focus that lets go of everything.
//
// The window calls it for every event it polls, between frames. Mouse events
// SDL makes up from touches are skipped: the first finger already works the
// pointer.

union SDL_Event;

namespace platform {

class Input;

// True when the event was input (a lost focus is also the window's, so false).
bool TranslateSdlEvent(const SDL_Event& event, Input& input);

}  // namespace platform
