/*
 * Hands out fixed-size slots from 64 KiB blocks and takes them back through a free list. Allocate
 * pops a slot, adding a block when the list is empty; FreeComponentMemory finds the owning pool
 * through the block's header and pushes the slot back. Blocks return to the heap only when the
 * pool is destroyed.
 */
#include "platform/core/ComponentPool.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TC_POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define TC_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define TC_POISON(addr, size) ((void)(addr), (void)(size))
#define TC_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

namespace platform {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;  // blocks are aligned to their size
constexpr std::size_t kAlignment = alignof(std::max_align_t);

struct BlockHeader {
  ComponentPool* pool;
};

std::size_t RoundUp(std::size_t n, std::size_t to) {
  return (n + to - 1) / to * to;
}

// Valid for pool slots only. Blocks start at multiples of 64 KiB, so clearing the low 16 bits of a
// slot's address gives its block: 0x52340 becomes 0x50000.
BlockHeader& HeaderOf(void* memory) {
  auto address = reinterpret_cast<std::uintptr_t>(memory);
  return *reinterpret_cast<BlockHeader*>(address & ~(std::uintptr_t{kBlockBytes} - 1));
}

}  // namespace

// Size 0 counts as 1, which keeps slotSize_, a divisor in Grow, above zero.
ComponentPool::ComponentPool(std::size_t objectSize)
    : slotSize_(RoundUp(objectSize == 0 ? 1 : objectSize, kAlignment)) {}

ComponentPool::~ComponentPool() {
  for (void* block : blocks_) {
    // Free slots are still poisoned, so the whole block is cleared before the heap gets it back.
    TC_UNPOISON(block, kBlockBytes);
    std::free(block);
  }
}

ComponentPool& ComponentPool::ForSize(std::size_t size) {
  static std::array<ComponentPool*, kLargest / kAlignment> classes{};
  // With 16-byte alignment, size 40 rounds up to 48 and gets index 2, the pool of 48-byte slots;
  // 2048 gets the last index, 127.
  std::size_t index = RoundUp(size, kAlignment) / kAlignment - 1;
  if (classes[index] == nullptr) classes[index] = new ComponentPool((index + 1) * kAlignment);
  return *classes[index];
}

void ComponentPool::Grow() {
  void* block = std::aligned_alloc(kBlockBytes, kBlockBytes);
  if (block == nullptr) throw std::bad_alloc();
  blocks_.push_back(block);
  static_cast<BlockHeader*>(block)->pool = this;
  auto* bytes = static_cast<std::byte*>(block);
  std::size_t first = RoundUp(sizeof(BlockHeader), kAlignment);
  // With 16-byte alignment, slots start at byte 16, and 48-byte ones fit 1365 times into the
  // remaining 65520.
  std::size_t count = (kBlockBytes - first) / slotSize_;
  for (std::size_t i = count; i-- > 0;) {
    void* slot = bytes + first + i * slotSize_;
    TC_POISON(slot, slotSize_);
    free_.push_back(slot);
  }
}

void* ComponentPool::Allocate() {
  if (free_.empty()) Grow();
  void* slot = free_.back();
  free_.pop_back();
  TC_UNPOISON(slot, slotSize_);
  return slot;
}

void ComponentPool::Release(void* memory) {
  TC_POISON(memory, slotSize_);
  free_.push_back(memory);
}

void* AllocateComponentMemory(std::size_t size) {
  if (size > ComponentPool::kLargest) return ::operator new(size);
  return ComponentPool::ForSize(size).Allocate();
}

void FreeComponentMemory(void* memory, std::size_t size) {
  if (memory == nullptr) return;
  // Must be the size given at allocation: it alone tells heap memory, which has no block header,
  // from a pool slot.
  if (size > ComponentPool::kLargest) {
    ::operator delete(memory);
    return;
  }
  HeaderOf(memory).pool->Release(memory);
}

}  // namespace platform
