#pragma once
// What every exercise builder does around its own questions: take the question file's lines
// (or remove an empty section), lay lines out in rows of two, set the list node's height, grow
// the scroll content through the lesson store, look pictures up in the catalogue, and report a
// line that lacks pieces.
//
// A line (or group of lines) that lacks a piece its exercise needs is still built, with the
// missing pieces empty, and counts in the rows and heights like any other; one error names the
// exercise, the file and the file line, so that the teacher can mend it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lesson/QuestionLines.h"
#include "platform/ComponentRegistry.h"
#include "platform/NodeHandle.h"
#include "platform/Resources.h"

namespace platform {
class Component;
}

// Removes the list node and the header node before it (and, with nodes = 3, the node before
// that), at the end of the frame. Positions come from the list node's index before anything goes.
void RemoveSection(platform::NodeHandle list, int nodes);

// The first step of every line builder. No file: logs `unsetMessage` and yields none, leaving
// the section. A file without lines: removes the section (`removedNodes` nodes) silently and
// yields none. Otherwise yields the file's lines.
std::optional<QuestionLines> TakeQuestionLines(const platform::TextResourcePtr& file, const std::string& unsetMessage,
                                               platform::NodeHandle list, int removedNodes);

// Sets the node's height keeping its width; logs "LayoutBox component not found!" when absent.
void SetLayoutBoxHeight(platform::NodeHandle layoutBox, float newHeight);
// Sets the node's width keeping its height (nothing when absent).
void SetLayoutBoxWidth(platform::NodeHandle rt, float width);

// A layout height: perItem x count + margin, worked out in whole numbers.
inline float LayoutHeight(int perItem, int count, int margin = 0) {
  return static_cast<float>(perItem * count + margin);
}

// The scroll content of a list node: the parent of its parent (none when missing).
platform::NodeHandle ScrollContentOf(platform::NodeHandle list);

// Starts, as `owner`'s own routine, the lesson store's deferred growth of the list node's
// scroll content by `amount` (nothing but the store's own message when there is no store).
void StartScrollContentGrowth(platform::Component& owner, platform::NodeHandle list, float amount);

// The first catalogue picture of the lesson store whose name equals `name` exactly, or none.
platform::PicturePtr FindCataloguePicture(const std::string& name);

// The places of one row of two: the first line's index and, when the row has one, the second's.
struct RowPlaces {
  std::size_t first = 0;
  std::optional<std::size_t> second;
};
// Rows of two over `lineCount` lines: ceil(L / 2) rows. With honourSkip, a second line that is
// exactly "skip" leaves its place empty (a "skip" in a first place is an ordinary line).
std::vector<RowPlaces> PlanRowsOfTwo(const std::vector<std::string>& lines, bool honourSkip);
// Clones `rowTemplate` under the list node for every planned row and calls `place` for each of
// its lines. Returns the number of rows planned (every row counts, even when the list is gone).
int BuildRowsOfTwo(platform::NodeHandle list, const platform::Template& rowTemplate,
                   const std::vector<std::string>& lines, bool honourSkip,
                   const std::function<void(platform::Node& row, std::size_t line)>& place);

// One error for a question that lacks lines: which exercise, which file and file line, how
// many lines it has of how many.
void LogIncompleteGroup(const std::string& exercise, const std::string& file, int line, std::size_t needed,
                        std::size_t found);
// The same for a one-line question that lacks pieces.
void LogIncompleteLine(const std::string& exercise, const std::string& file, int line, std::size_t needed,
                       std::size_t found);
// Logs LogIncompleteLine when `pieces` holds fewer than `needed`; true when the line is complete.
bool CheckLinePieces(const std::string& exercise, const platform::TextResourcePtr& file, const QuestionLines& split,
                     std::size_t index, const std::vector<std::string>& pieces, std::size_t needed);
