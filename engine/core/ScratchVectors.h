#pragma once
// Vectors lent for the length of a call and kept for the next one, so that a
// loop taking a snapshot of a list every frame allocates only while the list
// grows. Borrowing nests: a call that runs again inside itself gets a vector
// of its own. Main thread only, like the frame loop that uses it.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class ScratchVectors {
 public:
  // An empty vector, the pool's until the loan ends.
  class Loan {
   public:
    explicit Loan(ScratchVectors& pool) : pool_(pool), v_(pool.Take()) {}
    ~Loan() {
      v_.clear();
      --pool_.depth_;
    }
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;
    std::vector<T>& operator*() { return v_; }
    std::vector<T>* operator->() { return &v_; }

   private:
    ScratchVectors& pool_;
    std::vector<T>& v_;
  };

 private:
  std::vector<T>& Take() {
    if (depth_ == levels_.size()) levels_.emplace_back();
    return levels_[depth_++];
  }
  std::deque<std::vector<T>> levels_;  // a deque keeps lent vectors in place as it grows
  std::size_t depth_ = 0;
};

}  // namespace engine
