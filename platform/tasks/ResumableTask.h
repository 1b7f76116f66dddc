#pragma once
// Resumable tasks as C++20 coroutines.
//
//   ResumableTask<> Blink(...) { co_await WaitSeconds(0.5f); ... co_return; }
//   ResumableTask<int> Count() { co_await NextFrame(); co_return 3; }
//
// A task is lazy: it runs when it is started on the Scheduler (as a root, owned
// by a component or detached) or when another task awaits it. Awaiting a task
// runs it at once up to its first wait; when it finishes later, the scheduler
// resumes the awaiting task from its own loop, never recursively, so long
// chains of awaits cannot grow the stack. An exception escaping a task ends it;
// an awaiting task sees it rethrown, a root task logs it as an error.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

class Scheduler;

// Shared by every coroutine of one root task: cancelling the root stops them all.
struct RootState {
  bool cancelled = false;
  bool done = false;
};

struct TaskContext {
  Scheduler* scheduler = nullptr;
  std::shared_ptr<RootState> root;
};

struct PromiseBase {
  TaskContext context;
  std::coroutine_handle<> continuation;  // the task awaiting this one, if any
  std::exception_ptr error;
  bool runningInline = false;  // resumed by the awaiting task's own call
};

// Awaiters use this to reach the scheduler of the task that awaits them.
template <class P>
concept TaskPromise = std::is_base_of_v<PromiseBase, P>;

namespace detail {

void OnRootFinished(PromiseBase& promise);
void ResumeLater(Scheduler& scheduler, std::coroutine_handle<> handle,
                 const std::shared_ptr<RootState>& root);

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> self) const noexcept {
    PromiseBase& promise = self.promise();
    if (!promise.continuation) {
      OnRootFinished(promise);
    } else if (!promise.runningInline && promise.context.scheduler != nullptr) {
      ResumeLater(*promise.context.scheduler, promise.continuation, promise.context.root);
    }
  }
  void await_resume() const noexcept {}
};

template <class T>
struct ValueSlot {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  T Take() { return std::move(*value); }
};

template <>
struct ValueSlot<void> {
  void return_void() {}
  void Take() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] ResumableTask {
 public:
  struct promise_type : PromiseBase, detail::ValueSlot<T> {
    ResumableTask get_return_object() {
      return ResumableTask(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    detail::FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  ResumableTask() = default;
  explicit ResumableTask(Handle handle) : handle_(handle) {}
  ResumableTask(ResumableTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  ResumableTask& operator=(ResumableTask&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ResumableTask(const ResumableTask&) = delete;
  ResumableTask& operator=(const ResumableTask&) = delete;
  ~ResumableTask() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return handle_ && handle_.done(); }

  // Gives up ownership of the coroutine (the scheduler takes it for roots).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a task: run it inline up to its first wait.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <TaskPromise P>
  bool await_suspend(std::coroutine_handle<P> parent) {
    promise_type& child = handle_.promise();
    child.context = parent.promise().context;
    child.continuation = parent;
    child.runningInline = true;
    handle_.resume();
    child.runningInline = false;
    return !handle_.done();  // finished already: the parent goes straight on
  }
  T await_resume() {
    if (!handle_) return Fallback();
    promise_type& promise = handle_.promise();
    if (promise.error) std::rethrow_exception(promise.error);
    return promise.Take();
  }

 private:
  static T Fallback() {
    if constexpr (!std::is_void_v<T>) return T{};
  }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace platform
