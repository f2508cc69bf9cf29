#pragma once
// The lesson store: the single object that holds what the chosen lesson offers to the screens
// loaded above the lesson menu (twelve question-file slots and the screen title), the picture
// catalogue, the sound archive, and the deferred height growth that orders the growths several
// screens ask for on one scroll content.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/SoundArchive.h"
#include "vocabulary/Word.h"

class SaveLoadLocalDB : public platform::Component {
 public:
  platform::NodeHandle lessonsVerticalLayout;
  platform::TextResourcePtr lessonMCQQuestionsText;
  platform::TextResourcePtr lessonPictureMCQQuestionText;
  platform::TextResourcePtr lessonOrderQuestionsText;
  platform::TextResourcePtr lessonOrderWithImageQuestionsText;
  platform::TextResourcePtr lessonMatchQuestionsText;
  platform::TextResourcePtr lesson_OneTextTwoImages_CircleQuestionsText;
  platform::TextResourcePtr lesson_OneImageTwoTexts_CircleQuestionsText;
  platform::TextResourcePtr lesson_TrueFalse_CircleQuestionsText;
  platform::TextResourcePtr lessonMissingLettersQuestionsText;
  platform::TextResourcePtr lessonWriteTheWordQuestionsText;
  platform::TextResourcePtr lessonCompleteTheTextQuestionsText;
  platform::TextResourcePtr lessonDictationText;
  std::string questionSceneTitle;
  // The chosen lesson's word list file, for a vocabulary screen whose design names none.
  platform::TextResourcePtr lessonVocabularyDataBase;
  std::string soundBundleName;
  std::shared_ptr<platform::SoundArchive> soundBundle;
  std::string mainspriteName;
  std::optional<std::vector<platform::PicturePtr>> spritesList;
  bool isCoroutineRunning = false;

  // The live lesson store, or none (then "SaveLoadLocalDB _instance is null" is logged).
  static SaveLoadLocalDB* Instance();

  void SetLessonMCQQuestionsText(platform::TextResourcePtr t) { lessonMCQQuestionsText = std::move(t); }
  void SetLessonPictureMCQQuestionsText(platform::TextResourcePtr t) { lessonPictureMCQQuestionText = std::move(t); }
  void SetOrderQuestionsText(platform::TextResourcePtr t) { lessonOrderQuestionsText = std::move(t); }
  void SetOrderWithImageQuestionsText(platform::TextResourcePtr t) { lessonOrderWithImageQuestionsText = std::move(t); }
  void SetMatchQuestionsText(platform::TextResourcePtr t) { lessonMatchQuestionsText = std::move(t); }
  void Set_OneTextTwoImages_CircleQuestionsText(platform::TextResourcePtr t) { lesson_OneTextTwoImages_CircleQuestionsText = std::move(t); }
  void Set_OneImageTwoTexts_CircleQuestionsText(platform::TextResourcePtr t) { lesson_OneImageTwoTexts_CircleQuestionsText = std::move(t); }
  void Set_TrueFalse_CircleQuestionsText(platform::TextResourcePtr t) { lesson_TrueFalse_CircleQuestionsText = std::move(t); }
  void SetMissingLettersQuestionsText(platform::TextResourcePtr t) { lessonMissingLettersQuestionsText = std::move(t); }
  void SetWriteTheWordQuestionsText(platform::TextResourcePtr t) { lessonWriteTheWordQuestionsText = std::move(t); }
  void SetCompleteTheTextQuestionsText(platform::TextResourcePtr t) { lessonCompleteTheTextQuestionsText = std::move(t); }
  void SetlessonDictationQuestionsText(platform::TextResourcePtr t) { lessonDictationText = std::move(t); }
  void SetQuestionSceneTitleText(std::string newtitle) { questionSceneTitle = std::move(newtitle); }
  void SetLessonVocabularyDataBase(platform::TextResourcePtr t) { lessonVocabularyDataBase = std::move(t); }

  // Reads a word list file afresh: its words in file order, or none when the file holds
  // something other than a list of words. A file that is not a readable word list throws
  // platform::nrbf::ReadError, which is left to the caller.
  std::optional<std::vector<vocabulary::Word>> LoadDataBase(const platform::TextResourcePtr& db) const;

  // The first catalogue picture whose name equals `name` exactly, or none.
  platform::PicturePtr GetSpriteByName(const std::string& name) const;

  platform::Routine LoadSoundBundle(std::string bundleName);
  // The deferred growth: the caller runs it as its own routine. When the caller goes away
  // while the growth holds isCoroutineRunning, the routine's guard releases the flag, so no
  // later growth waits for a frame that will never come.
  platform::Routine AddHeightToLayoutBox(platform::NodeHandle layoutBox, float newHeight);
  void AddHeightToLayoutBoxFunction(platform::NodeHandle layoutBox, float newHeight);
  void EnableGameObjAd();

  void OnCreated() override;
  void OnStarted() override;
  void OnDisabled() override;

  static void Register(platform::ComponentRegistry& registry);

 private:
  platform::Routine StartUp();
  bool duplicate_ = false;
  static platform::Ref<SaveLoadLocalDB> _instance;
};
