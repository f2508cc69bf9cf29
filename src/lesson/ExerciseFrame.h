#pragma once
// What every exercise builder does around its own questions: remove an empty section, set the
// list node's height, find the scroll content, and report a line that lacks pieces.
#include <cstddef>
#include <string>

#include "platform/NodeHandle.h"

// Removes the list node and the header node before it (and, with nodes = 3, the node before
// that), at the end of the frame. Positions come from the list node's index before anything goes.
void RemoveSection(platform::NodeHandle list, int nodes);

// Sets the node's height keeping its width; logs "LayoutBox component not found!" when absent.
void SetLayoutBoxHeight(platform::NodeHandle layoutBox, float newHeight);

// The scroll content of a list node: the parent of its parent (none when missing).
platform::NodeHandle ScrollContentOf(platform::NodeHandle list);

// One error for a question that lacks pieces: which exercise, which file and file line, how
// many pieces it has of how many.
void LogIncompleteGroup(const std::string& exercise, const std::string& file, int line, std::size_t needed,
                        std::size_t found);
