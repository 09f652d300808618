#pragma once
// The contacts of one self-collision pass, filled by many collision batches at once and
// emptied by one job. Each batch writes a segment of its own (no lock, no sharing), and
// the contacts come out segment by segment in batch order, so a pass gives the same
// result whatever the number of workers and however they were scheduled. Each segment's
// bookkeeping has a cache line of its own: producers that append at once do not slow
// each other down.
#include <vector>

#include "game/puppet/ParticleContact.h"

namespace Varnholt::Strideon::Resources::Scripts {

class ParticleContactQueue {
 public:
  // One segment per producer; segments keep their storage between passes.
  void SetProducers(int count) { segments_.resize(static_cast<size_t>(count)); }
  int Producers() const { return static_cast<int>(segments_.size()); }

  // The writing side of one producer: only that producer's job touches it.
  class Producer {
   public:
    explicit Producer(std::vector<ParticleContact>& segment) : segment_(&segment) {}
    void Enqueue(const ParticleContact& c) { segment_->push_back(c); }

   private:
    std::vector<ParticleContact>* segment_;
  };
  Producer ProducerFor(int producer) { return Producer(segments_[static_cast<size_t>(producer)].items); }

  size_t Count() const {
    size_t n = 0;
    for (const auto& s : segments_) n += s.items.size();
    return n;
  }
  // Every queued contact in order, then empty.
  template <class Fn>
  void Drain(Fn&& fn) {
    for (auto& s : segments_) {
      for (const ParticleContact& c : s.items) fn(c);
      s.items.clear();
    }
  }

 private:
  struct alignas(64) Segment {
    std::vector<ParticleContact> items;
  };
  std::vector<Segment> segments_;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
