#pragma once
// Base of scene objects and components: a life token that references read,
// so a destroyed target reads as missing at once.

#include <memory>

namespace platform {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  friend class Runtime;
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

}  // namespace platform
