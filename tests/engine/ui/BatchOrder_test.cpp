// The order a canvas's pieces draw in: pieces that share no pixel are grouped by kind,
// pieces that overlap keep their order, and nothing moves past a mask's shape.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/BatchOrder.h"

namespace engine::ui {
namespace {

// A piece in short form: kind is what pieces are grouped by, and the corners decide which of them
// overlap.
struct P {
  char name;
  uint32_t kind;
  float x0, y0, x1, y1;
  bool barrier = false;
};

// Turns the resulting indices back into letters, so "abAB" reads as the draw order.
std::string Ordered(const std::vector<P>& in) {
  std::vector<BatchPiece> pieces;
  for (const P& p : in) {
    BatchPiece b;
    b.kind = p.kind;
    b.min = {p.x0, p.y0};
    b.max = {p.x1, p.y1};
    b.barrier = p.barrier;
    pieces.push_back(b);
  }
  std::vector<uint32_t> order;
  OrderPieces(pieces, order);
  std::string out;
  for (uint32_t i : order) out += in[i].name;
  return out;
}

TEST(BatchOrderTest, PiecesMoveOnlyPastPiecesTheyShareNoPixelWith) {
  // In the first case b shares no pixel with A, so it may go ahead of A and join a, giving "abAB".
  // In the fifth, c lies over B and cannot join a, while D touches nothing and moves up beside B,
  // giving "aDBc". In the last, c and e may join each other but not a, because m stands between
  // them.
  struct Case {
    const char* name;
    std::vector<P> pieces;
    const char* expected;
  } cases[] = {
      {"a grid of panels under labels: the panels, then the labels",
       {{'a', 0, 0, 0, 10, 10}, {'A', 1, 2, 2, 8, 8}, {'b', 0, 20, 0, 30, 10}, {'B', 1, 22, 2, 28, 8}},
       "abAB"},
      {"each piece over the one before: unchanged",
       {{'a', 0, 0, 0, 10, 10}, {'B', 1, 5, 5, 15, 15}, {'c', 0, 10, 10, 20, 20}},
       "aBc"},
      {"one kind overlapping itself keeps its order",
       {{'a', 0, 0, 0, 10, 10}, {'b', 0, 5, 5, 15, 15}, {'C', 1, 40, 0, 50, 10}, {'d', 0, 8, 8, 12, 12}},
       "abdC"},
      {"bounds that only touch share no pixel",
       {{'a', 0, 0, 0, 10, 10}, {'B', 1, 10, 0, 20, 10}, {'c', 0, 20, 0, 30, 10}},
       "acB"},
      {"a piece over a moved one goes after it",
       {{'a', 0, 0, 0, 10, 10}, {'B', 1, 2, 2, 8, 8}, {'c', 0, 3, 3, 4, 4}, {'D', 1, 50, 0, 60, 10}},
       "aDBc"},
      {"nothing moves past a mask's shape",
       {{'a', 0, 0, 0, 10, 10}, {'B', 1, 20, 0, 30, 10}, {'m', 2, 0, 0, 100, 100, true}, {'c', 0, 40, 0, 50, 10},
        {'D', 1, 60, 0, 70, 10}, {'e', 0, 80, 0, 90, 10}},
       "aBmceD"},
  };
  // The comparison is on the exact order, so a different but equally valid grouping would fail as
  // well.
  for (const Case& c : cases) EXPECT_EQ(Ordered(c.pieces), c.expected) << c.name;
}

}  // namespace
}  // namespace engine::ui
