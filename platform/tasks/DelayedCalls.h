#pragma once
// Delayed calls by name on scaled game time ("run Reset in 1.5 s"), cancellable
// by owner and name. The runtime runs the due ones in step 5 of each frame, in
// the order they fall due.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DelayedCalls {
 public:
  // interval > 0 repeats the call every `interval` seconds after the first.
  void Add(const void* owner, std::string name, double due, double interval,
           std::function<void()> fn);
  void Cancel(const void* owner, std::string_view name);
  void CancelAll(const void* owner);
  bool IsPending(const void* owner, std::string_view name) const;
  bool IsPending(const void* owner) const;

  void RunDue(double now);
  size_t Count() const { return calls_.size(); }

 private:
  struct Call {
    const void* owner;
    std::string name;
    double due;
    double interval;
    std::function<void()> fn;
    uint64_t order;
    bool pending = true;
  };

  std::vector<std::unique_ptr<Call>> calls_;
  std::vector<Call*> due_;
  uint64_t nextOrder_ = 0;
};

}  // namespace platform
