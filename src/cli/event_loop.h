// digestor-cli's event loop: one thread waits in poll(2) for what it has to do next and
// runs it. Work comes four ways:
//   - calls posted from any thread (Post), run in the order posted;
//   - wakes from hash workers (a LoopDelivery's batch), one eventfd write per batch at most;
//   - descriptors watched for reading (the signal pipe), their handler run when readable;
//   - timers on the loop's thread (RunAfter), a delay of 0 running once the loop has
//     polled, so that a long chain of them never keeps the loop from its descriptors.
// Quit ends Run with a status; whatever is still posted then is dropped.
#pragma once

#include "hash_controller.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class LoopDelivery;

class EventLoop {
 public:
  using Call = std::function<void()>;
  using TimerId = std::uint64_t;
  static constexpr TimerId kNoTimer = 0;

  // Error() tells whether the system gave the loop its eventfd (a limit of open files
  // may refuse it): without it the loop cannot be woken and must not run.
  EventLoop();
  ~EventLoop();
  int Error() const { return error_; }
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Any thread: call runs on the loop's thread at its next turn.
  void Post(Call call);
  // The loop's thread: call runs once delay has passed and the loop has polled since.
  TimerId RunAfter(std::chrono::milliseconds delay, Call call);
  // The loop's thread: the timer does not run (nothing happens for one that ran or never was).
  void CancelTimer(TimerId id);
  // The loop's thread: on_readable runs whenever fd can be read (or is at its end, or
  // fails) until the loop ends. The handler must read what is there.
  void WatchReadable(int fd, Call on_readable);

  // Runs until Quit; returns its status. Call on the thread that is the loop's.
  int Run();
  // The loop's thread: Run returns status once the current call returns.
  void Quit(int status);
  bool Quitting() const { return quit_; }

  // How often the eventfd was written: once for all that other threads hand over until
  // the loop takes it (for tests and benchmarks).
  std::uint64_t Wakes();

 private:
  friend class LoopDelivery;
  // Any thread, for LoopDelivery::BatchReady: delivery's batch is to be taken.
  void BatchReady(LoopDelivery* delivery);
  // Writes the eventfd unless a wake is already on its way. Holding lock_.
  void WakeLocked();
  void DrainWakes();
  // Runs the timers due that were made before the poll that made timer polled the next.
  void RunDueTimers(TimerId polled);
  int PollTimeoutMs() const;

  int wake_fd_ = -1;
  int error_ = 0;  // the errno of the eventfd that was refused
  std::mutex lock_;
  // Under lock_: what other threads handed over since the loop last looked.
  std::vector<Call> posted_;
  std::vector<LoopDelivery*> ready_;
  bool wake_pending_ = false;
  std::uint64_t wakes_ = 0;
  // The loop's own.
  std::vector<Call> running_;
  std::vector<LoopDelivery*> taking_;
  struct Timer {
    TimerId id;
    Call call;
  };
  std::multimap<std::chrono::steady_clock::time_point, Timer> timers_;
  std::map<TimerId, std::chrono::steady_clock::time_point> timer_due_;
  TimerId next_timer_ = 1;
  struct Watch {
    int fd;
    Call on_readable;
  };
  std::vector<Watch> watches_;
  bool quit_ = false;
  int status_ = 0;
};

// A hash controller served by an EventLoop: the worker's batch is one wake of the loop,
// which calls TakeBatch on the loop's thread; the slices run from zero-delay timers.
class LoopDelivery final : public ControllerDelivery {
 public:
  LoopDelivery(EventLoop& loop, HashController& controller) : loop_(loop), controller_(controller) {}
  ~LoopDelivery() override;

  void BatchReady() override { loop_.BatchReady(this); }
  void ScheduleSlice() override;
  void CancelSlice() override;
  bool SliceScheduled() const override { return slice_ != EventLoop::kNoTimer; }

 private:
  friend class EventLoop;
  void TakeBatch() { controller_.TakeBatch(); }
  EventLoop& loop_;
  HashController& controller_;
  EventLoop::TimerId slice_ = EventLoop::kNoTimer;
};

// Gives controller a LoopDelivery on loop; call before Start, on the loop's thread.
LoopDelivery& AttachLoopDelivery(EventLoop& loop, HashController& controller);
