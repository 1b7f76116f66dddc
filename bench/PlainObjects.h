#pragma once
// Plain polymorphic objects for the raw virtual-call baseline. The derived
// type lives in another translation unit, as game components do for the
// engine's loop, so the compiler cannot turn the call into a direct one.

#include <memory>

namespace bench {

struct Plain {
  virtual ~Plain() = default;
  virtual void Tick() = 0;
};

std::unique_ptr<Plain> MakePlainTicker();

}  // namespace bench
