#pragma once
// The contacts of one self-collision pass, filled by many collision batches at once and
// emptied by one job. Each batch writes a segment of its own (no lock, no sharing), and
// the contacts come out segment by segment in batch order, so a pass gives the same
// result whatever the number of workers and however they were scheduled. Each segment's
// bookkeeping has a cache line of its own: producers that append at once do not slow
// each other down.
#include <cstddef>
#include <vector>

#include "game/puppet/ParticleContact.h"

namespace Varnholt::Strideon::Resources::Scripts {

class ParticleContactQueue {
  // The storage's first `count` contacts are queued.
  struct alignas(64) Segment {
    std::vector<ParticleContact> items;
    size_t count = 0;
  };

 public:
  // One segment per producer; segments keep their storage between passes.
  void SetProducers(int count) { segments_.resize(static_cast<size_t>(count)); }
  int Producers() const { return static_cast<int>(segments_.size()); }

  // The writing side of one producer: only that producer's job touches it. It keeps
  // where the next contact goes to itself and hands the segment its count when it goes.
  class Producer {
   public:
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() { segment_->count = static_cast<size_t>(next_ - segment_->items.data()); }
    void Enqueue(const ParticleContact& c) { EnqueueIf(c, true); }
    // How many this producer's segment holds so far.
    size_t Written() const { return static_cast<size_t>(next_ - segment_->items.data()); }
    // Queues c if `keep`, without a branch on it: c is written to the next free place either
    // way and only counted when kept (a coin-toss branch costs more than the copy).
    void EnqueueIf(const ParticleContact& c, bool keep) {
      if (next_ == limit_) Grow();
      *next_ = c;
      next_ += keep ? 1 : 0;
    }

   private:
    friend class ParticleContactQueue;
    explicit Producer(ParticleContactQueue::Segment& segment)
        : segment_(&segment),
          next_(segment.items.data() + segment.count),
          limit_(segment.items.data() + segment.items.size()) {}
    // Doubles the room, so that the storage stops growing once it holds a pass's contacts:
    // later passes allocate nothing.
    void Grow() {
      std::vector<ParticleContact>& items = segment_->items;
      const auto used = static_cast<size_t>(next_ - items.data());
      items.resize(items.empty() ? 64 : 2 * items.size());
      next_ = items.data() + used;
      limit_ = items.data() + items.size();
    }
    ParticleContactQueue::Segment* segment_;
    ParticleContact* next_;
    ParticleContact* limit_;
  };
  Producer ProducerFor(int producer) { return Producer(segments_[static_cast<size_t>(producer)]); }

  // A producer's queued contacts (after its Producer has gone), and dropping them all.
  const ParticleContact* Contacts(int producer) const { return segments_[static_cast<size_t>(producer)].items.data(); }
  void Clear() {
    for (auto& s : segments_) s.count = 0;
  }

  size_t Count() const {
    size_t n = 0;
    for (const auto& s : segments_) n += s.count;
    return n;
  }
  // Every queued contact in order, then empty: `fn(begin, end)` is given each segment's
  // contacts in turn.
  template <class Fn>
  void DrainSegments(Fn&& fn) {
    for (auto& s : segments_) {
      fn(static_cast<const ParticleContact*>(s.items.data()), static_cast<const ParticleContact*>(s.items.data() + s.count));
      s.count = 0;
    }
  }

 private:
  std::vector<Segment> segments_;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
