/*
 * Keeps one lesson store and manages its resources: pictures load when the store is created, the
 * sound archive follows in a routine begun at start, and both are given back when the store is
 * disabled. Other code reaches the store through Instance and fills the lesson slots through the
 * registered setters. A layout box can be grown at once, or by a routine that waits its turn on
 * isCoroutineRunning.
 */
#include "lesson/SaveLoadLocalDB.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/World.h"
#include "vocabulary/WordListFile.h"

using namespace platform;

Ref<SaveLoadLocalDB> SaveLoadLocalDB::_instance;

SaveLoadLocalDB* SaveLoadLocalDB::Instance() {
  SaveLoadLocalDB* store = _instance.Get();
  if (!store) Log::Error("SaveLoadLocalDB _instance is null");
  return store;
}

void SaveLoadLocalDB::OnCreated() {
  if (_instance.Get() && _instance.Get() != this) {
    // Set before the removal, because OnStarted and OnDisabled test this flag to do nothing on a
    // rejected second store.
    duplicate_ = true;
    GetNode().Remove();
    return;
  }
  _instance = Ref<SaveLoadLocalDB>(this);
  spritesList = GetWorld().Res().LoadAllPictures(mainspriteName);
}

void SaveLoadLocalDB::OnStarted() {
  if (!duplicate_) StartRoutine(StartUp());
}

Routine SaveLoadLocalDB::StartUp() {
  Routine load = LoadSoundBundle(soundBundleName);
  co_await load;
}

// The name is taken by value so that the coroutine owns its copy across the wait and can still use
// it in the error message.
Routine SaveLoadLocalDB::LoadSoundBundle(std::string bundleName) {
  Resources& res = GetWorld().Res();
  std::string path = res.RawFilesPath() + Resources::PathSeparator() + bundleName;
  // With the version fixed at 1, repeated calls for one bundle meet the same cache entry in the
  // loader and share its archive while that is loaded or opening.
  auto request = res.Archives().Request(path, 1);
  auto finished = [request] { return request->IsDone(); };
  co_await WaitUntil(finished);
  if (!request->Error().empty()) {
    Log::Error("Failed to load bundle: " + bundleName);
    soundBundle = nullptr;
  } else {
    soundBundle = request->Archive();
  }
}

namespace {
// Clears the store's flag when the growth ends, however it ends.
struct GrowthFlag {
  Ref<SaveLoadLocalDB> store;
  ~GrowthFlag() {
    if (SaveLoadLocalDB* s = store.Get()) s->isCoroutineRunning = false;
  }
};
}  // namespace

Routine SaveLoadLocalDB::AddHeightToLayoutBox(NodeHandle layoutBox, float newHeight) {
  Ref<SaveLoadLocalDB> self(this);
  // Also true once the store is gone; otherwise a growth waiting on a vanished store would have no
  // way to finish.
  auto free = [self] { return !self || !self->isCoroutineRunning; };
  co_await WaitUntil(free);
  if (!self) co_return;  // the store itself went away
  // From here to the end of the routine the flag is held, and the guard on the next line clears it
  // on every way out, including destruction of the suspended routine.
  isCoroutineRunning = true;
  GrowthFlag flag{self};
  if (Node* box = layoutBox.Get())
    box->SetHeight(box->Height() + newHeight);
  else
    Log::Error("LayoutBox component not found!");
  // Keeps the flag set until the next frame, so a waiting growth reads the height only after this
  // one has been applied: two growths of 50 on a box of 100 give 150, then 200.
  co_await NextFrame{};
}

// The immediate form: it neither waits for isCoroutineRunning nor sets it.
void SaveLoadLocalDB::AddHeightToLayoutBoxFunction(NodeHandle layoutBox, float newHeight) {
  Node* box = layoutBox.Get();
  if (!box) {
    Log::Error("LayoutBox component not found!");
    return;
  }
  box->SetHeight(box->Height() + newHeight);
}

PicturePtr SaveLoadLocalDB::GetSpriteByName(const std::string& name) const {
  // The catalogue is empty before OnCreated has loaded it and after OnDisabled has reset it.
  if (!spritesList) return nullptr;
  for (const PicturePtr& p : *spritesList)
    if (p && p->name == name) return p;
  return nullptr;
}

std::optional<std::vector<vocabulary::Word>> SaveLoadLocalDB::LoadDataBase(const TextResourcePtr& db) const {
  if (!db) return std::nullopt;
  const std::string& bytes = db->bytes;
  // A view of the resource's own bytes, not a copy; `db` keeps them alive while the word list is
  // read.
  std::span<const std::uint8_t> stream(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return vocabulary::ReadWordList(stream);
}

void SaveLoadLocalDB::EnableGameObjAd() {
  if (Node* list = lessonsVerticalLayout.Get()) list->SetActive(true);
}

void SaveLoadLocalDB::OnDisabled() {
  if (duplicate_) return;
  Resources& res = GetWorld().Res();
  if (soundBundle) {
    // Goes through the loader, which also drops its cached request, so a later LoadSoundBundle
    // opens the file again. The pointer is cleared afterwards because the call needs the archive.
    res.Archives().Unload(*soundBundle);
    soundBundle = nullptr;
  }
  if (spritesList) {
    // Each picture is released while the list still holds it; only then is the list itself
    // dropped.
    for (const PicturePtr& p : *spritesList) res.ReleasePicture(p);
    spritesList.reset();
  }
}

void SaveLoadLocalDB::Register(ComponentRegistry& registry) {
  // Only three fields are registered; the question slots, the title and the word list are set
  // through methods. The strings are the registered names, and some differ in spelling from the
  // members the setters write.
  registry.Add<SaveLoadLocalDB>("SaveLoadLocalDB", [](TypeBuilder<SaveLoadLocalDB>& t) {
    t.Field("lessonsVerticalLayout", &SaveLoadLocalDB::lessonsVerticalLayout);
    t.Field("soundBundleName", &SaveLoadLocalDB::soundBundleName);
    t.Field("mainspriteName", &SaveLoadLocalDB::mainspriteName);
    t.Method("SetLessonMCQQuestionsText", &SaveLoadLocalDB::SetLessonMCQQuestionsText);
    t.Method("SetLessonPictureMCQQuestionsText", &SaveLoadLocalDB::SetLessonPictureMCQQuestionsText);
    t.Method("SetOrderQuestionsText", &SaveLoadLocalDB::SetOrderQuestionsText);
    t.Method("SetOrderWithImageQuestionsText", &SaveLoadLocalDB::SetOrderWithImageQuestionsText);
    t.Method("SetMatchQuestionsText", &SaveLoadLocalDB::SetMatchQuestionsText);
    t.Method("Set_OneTextTwoImages_CircleQuestionsText", &SaveLoadLocalDB::Set_OneTextTwoImages_CircleQuestionsText);
    t.Method("Set_OneImageTwoTexts_CircleQuestionsText", &SaveLoadLocalDB::Set_OneImageTwoTexts_CircleQuestionsText);
    t.Method("Set_TrueFalse_CircleQuestionsText", &SaveLoadLocalDB::Set_TrueFalse_CircleQuestionsText);
    t.Method("SetMissingLettersQuestionsText", &SaveLoadLocalDB::SetMissingLettersQuestionsText);
    t.Method("SetWriteTheWordQuestionsText", &SaveLoadLocalDB::SetWriteTheWordQuestionsText);
    t.Method("SetCompleteTheTextQuestionsText", &SaveLoadLocalDB::SetCompleteTheTextQuestionsText);
    t.Method("SetlessonDictationQuestionsText", &SaveLoadLocalDB::SetlessonDictationQuestionsText);
    t.Method("SetQuestionSceneTitleText", &SaveLoadLocalDB::SetQuestionSceneTitleText);
    t.Method("SetLessonVocabularyDataBase", &SaveLoadLocalDB::SetLessonVocabularyDataBase);
    t.Method("EnableGameObjAd", &SaveLoadLocalDB::EnableGameObjAd);
  });
}
