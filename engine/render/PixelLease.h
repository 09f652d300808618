#pragma once
// Pixels lent out of a renderer's own buffer (a mapped pixel-pack buffer, say) instead
// of copied. Any thread may read them once through Read(); the renderer takes its
// buffer back after that read, or when the lease is dropped unread. A renderer that
// must free the buffer first revokes the lease: an unread lease then reads nothing, and
// a read under way is waited for. The lease is move-only; the state between the holder
// and the renderer is shared and atomic.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class PixelLease {
 public:
  struct State {
    enum : int { kLent, kReading, kDone, kRevoked };
    explicit State(const uint8_t* d, std::size_t n) : data(d), size(n) {}
    const uint8_t* const data;
    const std::size_t size;
    std::atomic<int> phase{kLent};
    // True once the holder is done with the pixels (or never will read them): the
    // renderer may reuse its buffer.
    bool Returned() const {
      const int p = phase.load(std::memory_order_acquire);
      return p == kDone || p == kRevoked;
    }
    // Stops an unread lease from being read, and waits (up to `spins` sleeps of 1 ms)
    // for a read under way; false when that read outlasted the wait.
    bool Revoke(int spins);
  };

  PixelLease() = default;
  explicit PixelLease(std::shared_ptr<State> state) : state_(std::move(state)) {}
  PixelLease(PixelLease&& o) noexcept : state_(std::move(o.state_)) {}
  PixelLease& operator=(PixelLease&& o) noexcept {
    if (this != &o) {
      Drop();
      state_ = std::move(o.state_);
    }
    return *this;
  }
  PixelLease(const PixelLease&) = delete;
  PixelLease& operator=(const PixelLease&) = delete;
  ~PixelLease() { Drop(); }

  explicit operator bool() const { return state_ != nullptr; }

  // Calls read(data, size) on the lent pixels and returns the buffer; false (read not
  // called) when the lease is empty, already read or revoked.
  template <class F>
  bool Read(F&& read) {
    if (!state_) return false;
    int expected = State::kLent;
    if (!state_->phase.compare_exchange_strong(expected, State::kReading, std::memory_order_acquire)) return false;
    read(state_->data, state_->size);
    state_->phase.store(State::kDone, std::memory_order_release);
    state_.reset();
    return true;
  }

  // Gives the buffer back unread.
  void Drop() {
    if (!state_) return;
    int expected = State::kLent;
    state_->phase.compare_exchange_strong(expected, State::kDone, std::memory_order_release);
    state_.reset();
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
