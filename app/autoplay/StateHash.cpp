/*
 * Reduces a car's motion and the run's state to 16 hex digits, so two runs can be compared by a
 * short text. Measurements are rounded to fixed steps and fed with the counters into one running
 * hash, whose result depends on their order.
 */
#include "app/autoplay/StateHash.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"

namespace game::autoplay {
namespace {

// FNV-1a over the quantised values.
class Hasher {
 public:
  // Takes the low byte first by shifting, so the result does not depend on the machine's byte
  // order.
  void Add(int64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash_ ^= static_cast<uint64_t>(value >> (byte * 8)) & 0xffu;
      hash_ *= 1099511628211ull;
    }
  }
  // Rounds to the nearest step: with 0.001, 1.2344 becomes 1234 and 1.2346 becomes 1235.
  void Add(double value, double step) { Add(static_cast<int64_t>(std::llround(value / step))); }
  void Add(const platform::Vec3& v, double step) {
    Add(v.x, step);
    Add(v.y, step);
    Add(v.z, step);
  }
  std::string Text() const {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

constexpr double kMetres = 0.001;   // m
constexpr double kRotation = 1e-4;  // of a unit quaternion's components
constexpr double kSpeed = 0.001;    // m/s, rad/s
constexpr double kSeconds = 0.001;  // s

}  // namespace

std::string StateHash(const platform::Rigidbody* car, const RunState& state) {
  Hasher hash;
  if (car != nullptr) {
    const platform::Quat q = car->rotation();
    hash.Add(car->position(), kMetres);
    hash.Add(q.w, kRotation);
    hash.Add(platform::Vec3(q.x, q.y, q.z), kRotation);
    hash.Add(car->velocity(), kSpeed);
    hash.Add(car->angularVelocity(), kSpeed);
  }
  hash.Add(state.outcome);
  hash.Add(state.seconds, kSeconds);
  // No rank hashes the same as rank 0.
  hash.Add(state.rank.value_or(0));
  hash.Add(state.checkpoints);
  return hash.Text();
}

}  // namespace game::autoplay
