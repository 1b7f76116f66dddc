#pragma once
// The minimap: a camera high above the player vehicle, looking straight down
// and turning with it, and a line along the route over the navigation mesh
// from a destination (a race's finish line) to the player. The mission manager
// starts and stops the route; scene events assign the player as the target.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/LineRenderer.h"

namespace game {

class MapScript : public platform::Component {
 public:
  static constexpr float kMapHeight = 650.0f;        // m above the ground
  static constexpr float kMapFarClipPlane = 850.0f;  // m

  // Registered at its first tick.
  static MapScript* instance() { return instance_.get(); }

  platform::Ref<platform::GameObject> target;     // followed: the player vehicle
  platform::Ref<platform::GameObject> mapCamera;  // carries the minimap's camera
  platform::Vec3 NewPosition{0.0f};               // where the camera goes this frame
  platform::Ref<platform::LineRenderer> lr;       // shows the route; none: no line
  // Plans the route; added to the destination when navigation starts. It never
  // moves (speed 0), so each plan runs from the destination to the target.
  platform::Ref<platform::NavMeshAgent> mapNavigation;
  platform::Ref<platform::GameObject> navigationPath;  // the destination
  bool assignPath = false;      // a route has been asked for: the line shows it
  bool isFollowingMap = false;  // navigation is on

  // Puts the camera at the top of the scene, 650 m above the player vehicle,
  // drawing 850 m deep.
  void ResetMapTarget();
  // The session's player vehicle becomes the target, when there is one.
  void AssignTarget();
  // The line takes the corners of the latest route.
  void DrawPath();
  void StartNavigation(platform::GameObject& destination);
  // The line empties at once; the route is planned again only once navigation
  // is started again.
  void StopNavigation();

  void OnFirstTick() override;
  void OnLateTick() override;
  void OnDestroyed() override;

 private:
  // The route is planned again once the player has moved this far from where it was last
  // planned; in between its last corner follows the player, so the line still ends there.
  static constexpr float kReplanDistance = 2.0f;
  platform::Vec3 plannedTo_{0.0f};
  platform::Ref<platform::NavMeshAgent> plannedBy_;
  void FollowTarget();
  void StartNavigationOnMap();

  static platform::Ref<MapScript> instance_;
};

}  // namespace game
