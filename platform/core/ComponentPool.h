#pragma once
// Memory for components: each component type gets its own pool of slots
// carved from 64 KiB blocks, so components of one type sit next to each
// other and a per-hook walk over thousands of them streams through the cache
// instead of hopping between scattered heap blocks. A block's header names
// its pool, so freeing needs only the address and size. Main thread only,
// like components. Under AddressSanitizer free slots are poisoned.

#include <cstddef>
#include <vector>

namespace platform {

class ComponentPool {
 public:
  static constexpr std::size_t kLargest = 2048;  // larger components use the heap directly

  explicit ComponentPool(std::size_t objectSize);
  ~ComponentPool();  // at exit, after every runtime has freed its components
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  void* Allocate();

  // The pool of one component type.
  template <class T>
  static ComponentPool& Of() {
    static ComponentPool pool(sizeof(T));
    return pool;
  }
  // For components made with a plain `new`: one shared pool per size class.
  static ComponentPool& ForSize(std::size_t size);

 private:
  friend void FreeComponentMemory(void* memory, std::size_t size);
  void Release(void* memory);
  void Grow();

  std::size_t slotSize_;
  std::vector<void*> free_;  // popped from the back: lowest addresses first
  std::vector<void*> blocks_;
};

void* AllocateComponentMemory(std::size_t size);
void FreeComponentMemory(void* memory, std::size_t size);

}  // namespace platform
