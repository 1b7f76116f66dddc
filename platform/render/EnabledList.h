#pragma once
// The enabled components of one kind, for the renderer to walk each frame
// without searching the scene. A component joins when it is enabled and
// leaves when it is disabled, which every component is before it is
// destroyed (also when a runtime shuts down), so nothing stale stays here.
// Leaving swaps the last one into the hole: the order is not kept.

#include <vector>

namespace platform {

template <class T>
class EnabledList {
 public:
  // `slot` is the component's own index field, -1 while it is not listed.
  void Join(T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(item);
  }
  void Leave(int& slot, int T::*slotField) {
    if (slot < 0) return;
    T* last = items_.back();
    items_[static_cast<size_t>(slot)] = last;
    last->*slotField = slot;
    items_.pop_back();
    slot = -1;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace platform
