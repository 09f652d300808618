#pragma once
// The endless levels' content: the track pieces (one template file each under
// assets/templates/pieces/) and the endless task's template, whose generator lays its
// courses from them.
#include <string>
#include <utility>
#include <vector>

namespace Varnholt::Strideon::Resources::Tasks {
class TaskPiece;
}

namespace Varnholt::Strideon::Authoring {

// The template name of the endless entry of the task list.
inline constexpr const char* kEndlessTemplate = "EndlessTask";

// Piece file name -> its text: the start, the finish, then the pool.
std::vector<std::pair<std::string, std::string>> AuthorPieceTemplates();
// The endless task's template text.
std::string AuthorEndlessTemplate();

// Refuses (engine::Error naming the piece) a piece the generator cannot chain: no TaskPiece
// or no ExitPoint, an exit that does not lie straight along +z without a turn, or, in the
// pool (`middle`), a piece of Difficulty 0 or less whose exit does not advance.
void CheckPiece(const std::string& name, const Resources::Tasks::TaskPiece* piece, bool middle);
// Refuses an empty pool.
void CheckPool(const std::vector<std::string>& pool);

}  // namespace Varnholt::Strideon::Authoring
