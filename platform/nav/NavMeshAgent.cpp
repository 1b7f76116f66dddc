/*
 * Follows a planned path, held as a corner list and the index of the next corner. SetDestination
 * fills both and OnTick advances the index as it moves the object, while the distance and steering
 * queries start from the object's actual position and change neither. Whenever the path has
 * corners, the index must point at one of them.
 */
#include "platform/nav/NavMeshAgent.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"

namespace platform {
namespace {

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float lengthSquared = Dot(ab, ab);
  // A stretch of zero length would divide by zero, so its start point stands in.
  const float t = lengthSquared > 0.0f ? Clamp01(Dot(p - a, ab) / lengthSquared) : 0.0f;
  return Distance(p, a + ab * t);
}

}  // namespace

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!isActiveAndEnabled()) return false;
  destination_ = target;
  nextCorner_ = 0;
  const NavMesh* mesh = runtime().GetModule<NavMesh>();
  if (mesh == nullptr || !mesh->IsBuilt()) {
    path_.corners.clear();
    // Once per agent: callers set destinations every frame.
    if (!reportedNoMesh_) {
      log::Error("NavMeshAgent on \"" + name() + "\" has no navigation mesh to plan on");
      reportedNoMesh_ = true;
    }
    return false;
  }
  if (!mesh->CalculatePath(transform().position(), target, path_)) return false;
  // Corner 0 is the start of the route, so walking heads for corner 1 unless there is only one.
  nextCorner_ = path_.corners.size() > 1 ? 1 : 0;
  return true;
}

void NavMeshAgent::ResetPath() {
  path_.corners.clear();
  nextCorner_ = 0;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath()) return std::numeric_limits<float>::infinity();
  const std::vector<Vec3>& c = path_.corners;
  const size_t next = CornerAfter(transform().position());
  float total = Distance(transform().position(), c[next]);
  for (size_t i = next + 1; i < c.size(); ++i) total += Distance(c[i - 1], c[i]);
  return total;
}

Vec3 NavMeshAgent::steeringTarget() const {
  if (!hasPath()) return transform().position();
  return path_.corners[CornerAfter(transform().position())];
}

size_t NavMeshAgent::CornerAfter(const Vec3& position) const {
  const std::vector<Vec3>& c = path_.corners;
  size_t best = nextCorner_;
  float bestDistance = std::numeric_limits<float>::infinity();
  // Stretch i joins corners i - 1 and i, so counting starts at 1. With corners at x = 0, 10 and 20
  // and the object at 10, both stretches are at distance 0 and the later one wins.
  for (size_t i = nextCorner_ > 0 ? nextCorner_ : 1; i < c.size(); ++i) {
    const float d = DistanceToSegment(position, c[i - 1], c[i]);
    if (d <= bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void NavMeshAgent::OnTick() {
  if (!hasPath() || !updatePosition || isStopped || !(speed > 0.0f)) return;
  Walk(speed * runtime().clock().deltaTime);
}

void NavMeshAgent::Walk(float distance) {
  const std::vector<Vec3>& c = path_.corners;
  Vec3 p = transform().position();
  // One step may pass several corners: with 5 m to go and a corner 2 m away, the remaining 3 m are
  // spent towards the one after.
  while (distance > 0.0f) {
    const float toCorner = Distance(p, c[nextCorner_]);
    if (toCorner > distance) {
      p = MoveTowards(p, c[nextCorner_], distance);
      break;
    }
    p = c[nextCorner_];
    distance -= toCorner;
    if (nextCorner_ + 1 == c.size()) break;  // arrived: stays on the destination
    ++nextCorner_;
  }
  transform().SetPosition(p);
}

}  // namespace platform
