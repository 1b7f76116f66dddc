#pragma once
// Plans routes over the runtime's NavMesh for the object it sits on. A
// vehicle's physics moves the object itself (updatePosition false) and reads
// the corners; other agents can walk the object along them (updatePosition
// true). A disabled agent, or one on an inactive object, does nothing.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMeshPath.h"

namespace platform {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // m/s along the corners when updatePosition is set
  bool isStopped = false;       // holds a walking agent where it is; the path stays
  bool updatePosition = false;  // true: the agent moves its object each frame

  // Plans from the object's current position, wherever physics or anything
  // else has taken it since the last plan. False, with an empty path, when the
  // target has no route to it (or the agent is inactive: nothing changes then).
  bool SetDestination(const Vec3& target);
  // Drops the path; the destination stays as it was last set.
  void ResetPath();

  const Vec3& destination() const { return destination_; }
  const NavMeshPath& path() const { return path_; }
  bool hasPath() const { return !path_.corners.empty(); }
  // Along the remaining corners from the object, m; infinity without a path.
  float remainingDistance() const;
  // The next corner after the object's position (the destination once it is
  // on the last stretch); the object's own position without a path.
  Vec3 steeringTarget() const;

  void OnTick() override;

 private:
  // The corner that ends the stretch of path nearest `position`, from the
  // stretch a walking agent is on (a later stretch wins a tie, so a reached
  // corner counts as passed). Works out where an object moved by physics got to.
  size_t CornerAfter(const Vec3& position) const;
  void Walk(float distance);

  NavMeshPath path_;
  Vec3 destination_{0.0f};
  size_t nextCorner_ = 0;
  bool reportedNoMesh_ = false;
};

}  // namespace platform
