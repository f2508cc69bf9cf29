#include "lesson/ExerciseFrame.h"

#include "platform/Log.h"
#include "platform/Node.h"

using namespace platform;

void RemoveSection(NodeHandle list, int nodes) {
  Node* listNode = list.Get();
  if (!listNode) return;
  Node* parent = listNode->Parent();
  int index = listNode->SiblingIndex();
  std::vector<Node*> doomed{listNode};
  for (int back = 1; back < nodes && parent; ++back)
    if (index - back >= 0) doomed.push_back(parent->Child(static_cast<std::size_t>(index - back)));
  for (Node* n : doomed)
    if (n) n->Remove();
}

void SetLayoutBoxHeight(NodeHandle layoutBox, float newHeight) {
  Node* box = layoutBox.Get();
  if (!box) {
    Log::Error("LayoutBox component not found!");
    return;
  }
  box->SetHeight(newHeight);
}

NodeHandle ScrollContentOf(NodeHandle list) {
  Node* n = list.Get();
  if (!n || !n->Parent() || !n->Parent()->Parent()) return {};
  return n->Parent()->Parent()->Handle();
}

void LogIncompleteGroup(const std::string& exercise, const std::string& file, int line, std::size_t needed,
                        std::size_t found) {
  Log::Error(exercise + ": " + file + ":" + std::to_string(line) + ": the question has " + std::to_string(found) +
             " of its " + std::to_string(needed) + " lines; the missing ones are left empty");
}
