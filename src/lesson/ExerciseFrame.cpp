/*
 * Holds the steps the exercise screens share: taking a file's lines, planning and cloning rows,
 * sizing nodes, finding pictures and reporting short lines. A builder calls TakeQuestionLines
 * first and stops if it yields nothing; otherwise it places its lines and sets heights from the
 * count of rows or questions. The functions keep no state of their own: nodes come in as handles
 * that are resolved on use, and the lesson store is asked for at each call.
 */
#include "lesson/ExerciseFrame.h"

#include "lesson/SaveLoadLocalDB.h"
#include "platform/Component.h"
#include "platform/Clone.h"
#include "platform/Log.h"
#include "platform/Node.h"

using namespace platform;

void RemoveSection(NodeHandle list, int nodes) {
  Node* listNode = list.Get();
  if (!listNode) return;
  Node* parent = listNode->Parent();
  int index = listNode->SiblingIndex();
  std::vector<Node*> doomed{listNode};
  // For a list at index 5 and nodes = 3, this adds the nodes at 4 and 3. At index 0 there is
  // nothing before the list, so it goes alone.
  for (int back = 1; back < nodes && parent; ++back)
    if (index - back >= 0) doomed.push_back(parent->Child(static_cast<std::size_t>(index - back)));
  for (Node* n : doomed)
    if (n) n->Remove();
}

std::optional<QuestionLines> TakeQuestionLines(const TextResourcePtr& file, const std::string& unsetMessage,
                                               NodeHandle list, int removedNodes) {
  // A missing file is a setup mistake and is logged with the section kept; a file with no lines
  // means the lesson doesn't use this exercise, so its section goes.
  if (!file) {
    Log::Error(unsetMessage);
    return std::nullopt;
  }
  QuestionLines split = SplitQuestionLines(file->Text());
  if (split.lines.empty()) {
    RemoveSection(list, removedNodes);
    return std::nullopt;
  }
  return split;
}

void SetLayoutBoxHeight(NodeHandle layoutBox, float newHeight) {
  Node* box = layoutBox.Get();
  if (!box) {
    Log::Error("LayoutBox component not found!");
    return;
  }
  box->SetHeight(newHeight);
}

void SetLayoutBoxWidth(NodeHandle rt, float width) {
  if (Node* node = rt.Get()) node->SetWidth(width);
}

NodeHandle ScrollContentOf(NodeHandle list) {
  Node* n = list.Get();
  // Each step up is tested, so a list that is gone or sits too high in the tree gives an empty
  // handle.
  if (!n || !n->Parent() || !n->Parent()->Parent()) return {};
  return n->Parent()->Parent()->Handle();
}

void StartScrollContentGrowth(Component& owner, NodeHandle list, float amount) {
  if (SaveLoadLocalDB* store = SaveLoadLocalDB::Instance())
    owner.StartRoutine(store->AddHeightToLayoutBox(ScrollContentOf(list), amount));
}

// Yields a null picture both when there is no store and when the store finds none.
PicturePtr FindCataloguePicture(const std::string& name) {
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  return store ? store->GetSpriteByName(name) : nullptr;
}

std::vector<RowPlaces> PlanRowsOfTwo(const std::vector<std::string>& lines, bool honourSkip) {
  std::vector<RowPlaces> rows;
  // The step is two lines even after a skip, so the skipped line is used up. With honourSkip, "a",
  // "skip", "b" gives the rows (0, none) and (2, none); five plain lines give (0, 1), (2, 3) and
  // (4, none).
  for (std::size_t first = 0; first < lines.size(); first += 2) {
    RowPlaces row{first, std::nullopt};
    std::size_t second = first + 1;
    if (second < lines.size() && !(honourSkip && lines[second] == "skip")) row.second = second;
    rows.push_back(row);
  }
  return rows;
}

int BuildRowsOfTwo(NodeHandle list, const Template& rowTemplate, const std::vector<std::string>& lines, bool honourSkip,
                   const std::function<void(Node& row, std::size_t line)>& place) {
  auto plan = PlanRowsOfTwo(lines, honourSkip);
  for (const RowPlaces& places : plan) {
    // The list is resolved again for each row, because `place` runs the caller's code in between.
    Node* listNode = list.Get();
    Node* row = listNode ? CloneTemplate(rowTemplate, listNode) : nullptr;
    if (!row) continue;
    // `place` receives the index into `lines`, not the row number, so callers can use it for the
    // matching file line number too.
    place(*row, places.first);
    if (places.second) place(*row, *places.second);
  }
  // Counts the plan and not the clones, so heights stay the same when a row could not be made.
  return static_cast<int>(plan.size());
}

void LogIncompleteGroup(const std::string& exercise, const std::string& file, int line, std::size_t needed,
                        std::size_t found) {
  Log::Error(exercise + ": " + file + ":" + std::to_string(line) + ": the question has " + std::to_string(found) +
             " of its " + std::to_string(needed) + " lines; the missing ones are left empty");
}

void LogIncompleteLine(const std::string& exercise, const std::string& file, int line, std::size_t needed,
                       std::size_t found) {
  Log::Error(exercise + ": " + file + ":" + std::to_string(line) + ": the line has " + std::to_string(found) +
             " of its " + std::to_string(needed) + " pieces; the missing ones are left empty");
}

bool CheckLinePieces(const std::string& exercise, const TextResourcePtr& file, const QuestionLines& split,
                     std::size_t index, const std::vector<std::string>& pieces, std::size_t needed) {
  if (pieces.size() >= needed) return true;
  int line = index < split.lineNumbers.size() ? split.lineNumbers[index] : 0;
  LogIncompleteLine(exercise, file ? file->name : std::string{}, line, needed, pieces.size());
  return false;
}
