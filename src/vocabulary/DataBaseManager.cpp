/*
 * Builds the vocabulary list and reacts to taps on its rows. StartUp finds the nodes it needs,
 * waits for the lesson's sound archive, builds one row per word and then sizes the list and the
 * content around it. Each row carries its own word and clips into OnRowTapped, which refills the
 * example panel, plays the word, scrolls to the row and puts the underline below it. The underline
 * is a single node that moves in and out of the list, which affects child counts and indices
 * there.
 */
#include "vocabulary/DataBaseManager.h"

#include <algorithm>
#include <cmath>

#include "lesson/SaveLoadLocalDB.h"
#include "platform/Button.h"
#include "platform/Clone.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/NodePath.h"
#include "platform/World.h"
#include "sound/SoundManager.h"

using namespace platform;

namespace {
constexpr int kRowHeight = 110;
constexpr int kListMargin = 40;
constexpr int kContentMargin = 100;
constexpr float kPlainElementHeight = 100;  // what an element without a vertical layout counts for

Node* FindTagged(World& world, const std::string& tag) {
  for (Node* root : world.Roots())
    if (Node* found = root->FindByTag(tag)) return found;
  return nullptr;
}

// Gives null when the chain is shorter than asked, or when the node itself is null.
Node* Ancestor(Node* node, int generations) {
  for (int i = 0; i < generations && node; ++i) node = node->Parent();
  return node;
}

// A missing child or label is skipped. An absent text clears the label, so the template's
// placeholder does not show.
void SetLabelText(Node* row, std::size_t child, const std::optional<std::string>& text) {
  Node* node = row->ChildCount() > child ? row->Child(child) : nullptr;
  TextLabel* label = node ? node->GetComponent<TextLabel>() : nullptr;
  if (label) label->SetText(text.value_or(""));
}

ClipPtr ClipNamed(SoundArchive* archive, const std::string& name) {
  return archive ? archive->GetClip(name) : nullptr;
}
}  // namespace

void DataBaseManager::OnStarted() { StartRoutine(StartUp()); }

Routine DataBaseManager::StartUp() {
  if (Node* line = FindTagged(GetWorld(), "underLine")) underLine = line->Handle();
  verticalListTransform = GetNode().Handle();
  // The scroll view is expected exactly four levels up. If it is not there, scrollbar stays as it
  // was, and without a bar taps do not scroll.
  if (Node* view = Ancestor(&GetNode(), 4))
    if (ScrollView* scroll = view->GetComponent<ScrollView>()) scrollbar = scroll->verticalScrollbar;
  SaveLoadLocalDB* found = SaveLoadLocalDB::Instance();
  if (!found) co_return;
  // The store may go away during the wait, so a Ref is held instead of the raw pointer. The
  // condition also ends the wait when the store is gone, and the check after it then leaves.
  Ref<SaveLoadLocalDB> store(found);
  auto archiveReady = [store] { return !store || store->soundBundle != nullptr; };
  // BuildRow looks the clips up once, while building, so rows made before the archive is there
  // would stay silent.
  co_await WaitUntil(archiveReady);
  if (!store) co_return;
  // A word list set on the component wins over the lesson's own.
  if (!db) db = store->lessonVocabularyDataBase;
  int n = LoadDataBase();  // a word list that cannot be read ends the start-up here, logged
  // Five words give 5 * 110 + 40 = 590; an empty list still gets 40.
  ChangeLayoutBoxHeight(verticalListTransform, static_cast<float>(n * kRowHeight + kListMargin));
  Node* list = verticalListTransform.Get();
  float listHeight = list ? list->Height() : 0.0f;
  Node* content = Ancestor(list, 2);
  AdjustContentHeight(content ? content->Handle() : NodeHandle{}, heightOfLeftOutItems + (listHeight + kContentMargin));
}

int DataBaseManager::LoadDataBase() {
  if (!db) return 0;
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  if (!store) return 0;
  std::optional<std::vector<vocabulary::Word>> words = store->LoadDataBase(db);
  // An absent result is logged and treated as an empty list, so no rows are built and the count is
  // 0.
  if (!words) {
    Log::Error("The word list file " + db->name + " does not hold a list of words");
    words.emplace();
  }
  wordList = std::move(*words);
  for (const vocabulary::Word& word : wordList) BuildRow(word);
  return static_cast<int>(wordList.size());
}

void DataBaseManager::BuildRow(const vocabulary::Word& word) {
  Node* list = verticalListTransform.Get();
  Node* row = list ? CloneTemplate(prefabUI, list) : nullptr;
  if (!row) {
    Log::Error("DataBaseManager on " + PathOf(GetNode()) + " cannot build a row from prefabUI");
    return;
  }
  row->SetActive(false);  // the labels' right-to-left fixers fix the new texts on activation
  SetLabelText(row, 1, word.englishWord);
  SetLabelText(row, 2, word.arabicWord);
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  SoundArchive* archive = store ? store->soundBundle.get() : nullptr;
  Row state{word, row->Handle(), nullptr, nullptr};
  if (word.word_SoundClipName) state.wordClip = ClipNamed(archive, *word.word_SoundClipName);
  // Only an absent example name falls back to the word's clip; a name the archive lacks gives none.
  state.exampleClip = word.example_SoundClipName ? ClipNamed(archive, *word.example_SoundClipName) : state.wordClip;
  // The listener copies the row's state, so it does not depend on wordList. The Ref makes a tap do
  // nothing once this component is gone.
  if (Button* button = row->GetComponent<Button>())
    button->onClick.AddListener([self = Ref<DataBaseManager>(this), state] {
      if (self) self->OnRowTapped(state);
    });
  row->SetActive(true);
}

void DataBaseManager::OnRowTapped(const Row& row) {
  Node* rowNode = row.node.Get();
  Node* line = underLine.Get();
  // Taken out of the list before anything is measured, since the underline would otherwise count
  // as a row in GetPreviousElementsHeight and shift the sibling index used by MoveUnderLineAfter.
  if (line) line->SetParent(nullptr, false);
  ExampleSentenceManager* panel = exampleSentenceManager.Get();
  // Hidden while its picture, texts and clip change, then shown again, so whatever runs when the
  // panel is enabled sees the new content.
  if (panel) panel->GetNode().SetActive(false);
  const std::optional<std::string>& spriteName = row.word.spriteName;
  PicturePtr picture = spriteName && !spriteName->empty() ? GetSpriteByName(*spriteName) : nullptr;
  if (panel) {
    panel->ShowExampleImage(picture);
    panel->SetEngExampleText(row.word.englishExample.value_or(""));
    panel->SetArExampleText(row.word.arabicExample.value_or(""));
  }
  if (row.wordClip)
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPronunciation(row.wordClip);
  if (panel) {
    panel->exampleClip = row.exampleClip;
    panel->GetNode().SetActive(true);
  }
  Node* list = verticalListTransform.Get();
  if (rowNode && list && list->Parent())
    CalculateNormalizedPositionToMoveScrollBar(list->Parent()->Handle(), row.node);
  if (rowNode) MoveUnderLineAfter(*rowNode);
}

void DataBaseManager::MoveUnderLineAfter(Node& row) {
  Node* line = underLine.Get();
  Node* list = verticalListTransform.Get();
  if (!line || !list) return;
  line->SetActive(true);
  line->SetParent(list, false);
  line->SetSiblingIndex(row.SiblingIndex() + 1);
}

PicturePtr DataBaseManager::GetSpriteByName(const std::string& name) const {
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  return store ? store->GetSpriteByName(name) : nullptr;
}

void DataBaseManager::ChangeLayoutBoxHeight(NodeHandle node, float newHeight) {
  Node* box = node.Get();
  if (!box) {
    Log::Error("LayoutBox component not found!");
    return;
  }
  box->SetHeight(newHeight);
}

// Adds to the current height instead of replacing it, so a second call would grow the content
// again.
void DataBaseManager::AdjustContentHeight(NodeHandle node, float extra) {
  Node* box = node.Get();
  if (!box) {
    Log::Error("LayoutBox component not found!");
    return;
  }
  box->SetHeight(box->Height() + extra);
}

// The bar runs from 1 at the top to 0 at the end. With 236 units counted in a content 1180 high, h
// is 0.2 and the bar goes to 0.8.
void DataBaseManager::CalculateNormalizedPositionToMoveScrollBar(NodeHandle parent, NodeHandle upToElement) {
  Node* container = parent.Get();
  Node* content = container ? container->Parent() : nullptr;
  ScrollBar* bar = scrollbar.Get();
  if (!content || !bar) return;
  float above = GetPreviousElementsHeight(parent, upToElement);
  float contentHeight = content->Height();
  // An empty content would divide by zero: anything above the row then counts as past the end.
  float h = contentHeight > 0 ? above / contentHeight : (above > 0 ? 1.0f : 0.0f);
  bar->SetValue(1.0f - std::clamp(h, 0.0f, 1.0f));
}

// Adds up the container's children until it reaches the layout holding the row, then counts equal
// shares of that layout up to and including the row. In a list 590 high with five rows a share is
// 118, so the second row gives 236, plus whatever stands before the list. If no layout holds the
// row, the whole container is summed.
float DataBaseManager::GetPreviousElementsHeight(NodeHandle parent, NodeHandle upToElement) const {
  Node* container = parent.Get();
  Node* row = upToElement.Get();
  if (!container) return 0;
  float total = 0;
  for (Node* child : container->Children()) {
    bool isLayout = child->GetComponent<VerticalLayout>() != nullptr;
    if (isLayout && row && child == row->Parent()) {
      // This layout is the row's parent, so it has at least one child to divide by.
      float share = child->Height() / static_cast<float>(child->ChildCount());
      for (Node* item : child->Children()) {
        total += share;
        if (item == row) break;
      }
      return total;
    }
    total += isLayout ? child->Height() : kPlainElementHeight;
  }
  return total;
}

// The underline, list and scroll bar are not registered because StartUp finds them itself.
void DataBaseManager::Register(ComponentRegistry& registry) {
  registry.Add<DataBaseManager>("DataBaseManager", [](TypeBuilder<DataBaseManager>& t) {
    t.Field("heightOfLeftOutItems", &DataBaseManager::heightOfLeftOutItems);
    t.Field("prefabUI", &DataBaseManager::prefabUI);
    t.Field("exampleSentenceManager", &DataBaseManager::exampleSentenceManager);
    t.Field("db", &DataBaseManager::db);
  });
}
