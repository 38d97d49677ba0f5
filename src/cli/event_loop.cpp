/*
 * Runs one thread's work around a single poll. Other threads append calls or ready deliveries
 * under lock_ and write the eventfd, while timers, watches and the quit flag belong to the loop's
 * thread and take no lock. Each turn serves the watched descriptors, then the batches and calls
 * handed over, then the due timers. A LoopDelivery ties a hash controller to the loop and removes
 * itself from the loop's lists when destroyed, so the loop must outlive it.
 */
#include "event_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

EventLoop::EventLoop() : wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_fd_ < 0) error_ = errno;
}

EventLoop::~EventLoop() {
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

void EventLoop::WakeLocked() {
  // A wake not yet drained covers this work too: DrainWakes clears the flag under the same lock
  // that it takes the lists with.
  if (wake_pending_) return;
  wake_pending_ = true;
  ++wakes_;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(wake_fd_, &one, sizeof one);
}

std::uint64_t EventLoop::Wakes() {
  const std::lock_guard<std::mutex> guard(lock_);
  return wakes_;
}

void EventLoop::Post(Call call) {
  const std::lock_guard<std::mutex> guard(lock_);
  posted_.push_back(std::move(call));
  WakeLocked();
}

void EventLoop::BatchReady(LoopDelivery* delivery) {
  const std::lock_guard<std::mutex> guard(lock_);
  ready_.push_back(delivery);
  WakeLocked();
}

EventLoop::TimerId EventLoop::RunAfter(std::chrono::milliseconds delay, Call call) {
  const TimerId id = next_timer_++;
  const auto due = std::chrono::steady_clock::now() + delay;
  timers_.emplace(due, Timer{id, std::move(call)});
  // The second index leads from an id to its due time, so both maps must change together.
  timer_due_.emplace(id, due);
  return id;
}

void EventLoop::CancelTimer(TimerId id) {
  const auto found = timer_due_.find(id);
  if (found == timer_due_.end()) return;
  // Several timers can share one due time, so the id picks the right one.
  for (auto [it, end] = timers_.equal_range(found->second); it != end; ++it)
    if (it->second.id == id) {
      timers_.erase(it);
      break;
    }
  timer_due_.erase(found);
}

void EventLoop::WatchReadable(int fd, Call on_readable) { watches_.push_back({fd, std::move(on_readable)}); }

void EventLoop::Quit(int status) {
  // The first status stands; later calls change nothing.
  if (quit_) return;
  quit_ = true;
  status_ = status;
}

int EventLoop::PollTimeoutMs() const {
  if (timers_.empty()) return -1;
  const auto wait = timers_.begin()->first - std::chrono::steady_clock::now();
  if (wait <= std::chrono::steady_clock::duration::zero()) return 0;
  // Rounded up: a timer never runs before its time.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  // A wait cut to INT_MAX ends early, finds no timer due and polls again.
  return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

void EventLoop::DrainWakes() {
  std::uint64_t count = 0;
  // Read before the flag is cleared: the other way round, this read could swallow the wake of work
  // added after the swap, which would then wait unnoticed.
  [[maybe_unused]] const ssize_t ignored = ::read(wake_fd_, &count, sizeof count);
  {
    const std::lock_guard<std::mutex> guard(lock_);
    wake_pending_ = false;
    // Swapped out so that the work runs without lock_ held; what it posts meanwhile runs next
    // turn.
    running_.swap(posted_);
    taking_.swap(ready_);
  }
  // The batches first: posted calls may end the run, the batches' notices are older.
  for (size_t i = 0; i < taking_.size() && !quit_; ++i)
    if (LoopDelivery* delivery = std::exchange(taking_[i], nullptr)) delivery->TakeBatch();
  taking_.clear();
  for (size_t i = 0; i < running_.size() && !quit_; ++i) {
    const Call call = std::move(running_[i]);
    call();
  }
  running_.clear();
}

void EventLoop::RunDueTimers(TimerId polled) {
  const auto now = std::chrono::steady_clock::now();
  while (!quit_) {
    // The search starts afresh after each call, which may have added or cancelled timers. With
    // polled 5, due timer 4 runs, but a zero-delay timer 6 that it makes is passed over until the
    // loop has polled again.
    auto it = timers_.begin();
    while (it != timers_.end() && it->first <= now && it->second.id >= polled) ++it;
    if (it == timers_.end() || it->first > now) return;
    const Call call = std::move(it->second.call);
    // Both entries go before the call, so cancelling its own id from inside does nothing.
    timer_due_.erase(it->second.id);
    timers_.erase(it);
    call();
  }
}

int EventLoop::Run() {
  if (wake_fd_ < 0) return 1;
  std::vector<pollfd> fds;
  while (!quit_) {
    fds.clear();
    fds.push_back({wake_fd_, POLLIN, 0});
    for (const Watch& watch : watches_) fds.push_back({watch.fd, POLLIN, 0});
    const TimerId polled = next_timer_;  // the timers made before this poll may run after it
    const int ready = ::poll(fds.data(), fds.size(), PollTimeoutMs());
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      // The watched descriptors first: a signal ends the run before more work is taken.
      for (size_t i = 1; i < fds.size() && !quit_; ++i)
        if (fds[i].revents != 0) watches_[i - 1].on_readable();
      if (fds[0].revents != 0 && !quit_) DrainWakes();
    }
    if (!quit_) RunDueTimers(polled);
  }
  return status_;
}

LoopDelivery::~LoopDelivery() {
  CancelSlice();
  // The worker is gone by now (the controller ends it first); a batch it announced that
  // was not taken yet goes unanswered.
  const std::lock_guard<std::mutex> guard(loop_.lock_);
  // Set to null, not erased: DrainWakes walks taking_ by index and skips nulls.
  std::replace(loop_.ready_.begin(), loop_.ready_.end(), this, static_cast<LoopDelivery*>(nullptr));
  std::replace(loop_.taking_.begin(), loop_.taking_.end(), this, static_cast<LoopDelivery*>(nullptr));
}

void LoopDelivery::ScheduleSlice() {
  if (slice_ != EventLoop::kNoTimer) return;
  slice_ = loop_.RunAfter(std::chrono::milliseconds(0), [this] {
    // Cleared first, so that RunSlice can schedule the next slice.
    slice_ = EventLoop::kNoTimer;
    controller_.RunSlice();
  });
}

void LoopDelivery::CancelSlice() {
  if (slice_ == EventLoop::kNoTimer) return;
  loop_.CancelTimer(slice_);
  slice_ = EventLoop::kNoTimer;
}

LoopDelivery& AttachLoopDelivery(EventLoop& loop, HashController& controller) {
  auto delivery = std::make_unique<LoopDelivery>(loop, controller);
  LoopDelivery& attached = *delivery;
  controller.SetDelivery(std::move(delivery));
  return attached;
}
