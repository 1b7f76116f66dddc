#pragma once
// How a positional sound fades between its source's minimum and maximum
// distance.

namespace platform {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

}  // namespace platform
