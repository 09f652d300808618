#pragma once
// The track pieces of the endless levels by name: the template file
// assets/templates/pieces/<name>.json, read and built once below an inactive holder and
// kept while that holder lives (a new scene reads them again). A name may also be given a
// piece object directly (tests, tools). A name that is not a plain file name, a missing
// file, or a file whose single root carries no TaskPiece with an ExitPoint fails with an
// engine::Error naming the piece.
#include <string>

namespace Varnholt::Strideon::Resources::Tasks {

class TaskPiece;

class PieceTemplates {
 public:
  static constexpr const char* kFolder = "templates/pieces";

  // The held piece of `name`.
  static TaskPiece* Get(const std::string& name);
  // Serves `piece` for `name` from now on (kept as a weak reference).
  static void Register(const std::string& name, TaskPiece* piece);
  // Forgets every held piece (their holder is destroyed).
  static void Clear();
};

}  // namespace Varnholt::Strideon::Resources::Tasks
