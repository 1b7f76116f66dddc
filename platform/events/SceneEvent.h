#pragma once
// A list of callbacks bound by scene data. A component invokes it; the scene
// data decides what runs. A field of this type may also be unset, which is
// not the same as set with no callbacks.

#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class SceneEvent {
 public:
  using Callback = std::function<void(Args...)>;

  SceneEvent() = default;  // set, with no callbacks
  static SceneEvent Unset() {
    SceneEvent e;
    e.set_ = false;
    return e;
  }

  bool IsSet() const { return set_; }
  size_t Count() const { return callbacks_.size(); }

  void AddListener(Callback cb) {
    set_ = true;
    callbacks_.push_back(std::move(cb));
  }
  void RemoveAllListeners() { callbacks_.clear(); }

  // Runs the callbacks as they were bound when the call began, so a callback
  // that rebinds the event changes only later invocations.
  void Invoke(Args... args) const {
    if (callbacks_.empty()) return;
    std::vector<Callback> snapshot = callbacks_;
    for (auto& cb : snapshot) {
      if (cb) cb(args...);
    }
  }

 private:
  std::vector<Callback> callbacks_;
  bool set_ = true;
};

}  // namespace platform
