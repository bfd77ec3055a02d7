// NotebookScreen: the player's journal, opened over the scene from the HUD's notebook button. It shows the notes
// of NotebookInfo chapter by chapter, one per page, with the chapter title, a page counter, a sketch per note when
// one exists, bookmarks for notes and letters, page arrows, and a map of the discovered chapters and locations
// whose icons turn the notebook to their chapter; a four-step lesson runs the first time a profile opens it.
#pragma once

#include "base/TRect.h"
#include "game/core/TakeUseGamesBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ActiveObject;
class NotebookInfo;
class TFader;
class TRenderableString;
class TWaver;

class NotebookScreen : public TakeUseGamesBase {
public:
    static constexpr const char* kSceneFile = "properties\\SceneNotebook.xml";
    static constexpr const char* kTextsFile = "properties\\localized\\Notebook.xml";
    static constexpr const char* kGroup = "Notebook";
    static constexpr const char* kAtlas = "properties/atlases/Notebook_atlas.xml";
    // The completed-game record of the lesson.
    static constexpr const char* kLessonRecord = "NotebookScreen";
    // Note type masks of the two bookmarks.
    static constexpr int kLettersMask = 1;
    static constexpr int kNotesMask = 6;

    // Without side effects: loading a save builds one first.
    NotebookScreen();
    // Reads the notebook back from the current profile.
    explicit NotebookScreen(MivoAppBase* app);
    ~NotebookScreen() override;

    std::string GetClassName() const override { return "NotebookScreen"; }
    // The scene base's, the cover gone, the build scheduled, then the group queued for the loader.
    void AddedToManager(WidgetManager* manager) override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    // Escape closes the notebook: its HUD is never drawn here, so the in-game menu it would open stays
    // invisible and holds the input.
    void KeyDown(int key) override;
    void mReset() override;
    void StartSceneInit() override;
    // Pops the screen after the leave delay and gives the cursor back; once.
    void CloseScene() override;
    // The chapter's title and the page's text, the bookmarks' labels and the map's chapter names: the lesson's pointers
    // and texts leave them readable.
    std::vector<TRect<float>> GetWordsKeptInSight() const override;

    // Builds the pages from the scene file once the group's pictures are in.
    void SceneInit();
    // Another scene file in place of the notebook's own (tests of other layouts); before the screen is shown.
    void SetSceneFile(const std::string& file) { mSceneFile = file; }

    // ---- pages

    void RefreshNotes();
    void ShowPage();
    void UpdatePageTexts();
    void FadeOutPage();
    void FadeInPage();
    void OnNextPage();
    void OnPreviousPage();
    void OnNotesBookmark();
    void OnLettersBookmark();
    void OnBookmarkEnter(const std::string& path);
    void OnBookmarkLeave(const std::string& path);
    void OnArrowEnter(const std::string& path);
    void OnArrowLeave(const std::string& path);

    // ---- map and lesson

    void CreateMapButtons();
    void RevealMap();
    void RevealChapterMap(const std::string& chapter);
    void RevealLocationIcon(const std::string& locationId);
    void SetChapterGlow(const std::string& chapter, bool on);
    void OnMapIconClick(ActiveObject& object);
    void OnMapIconEnter(const std::string& path);
    void OnMapIconLeave(const std::string& path);
    void TutorialStep(int step);

    // ---- state, for tests

    const std::string& GetChapter() const { return mChapter; }
    bool IsLettersMode() const { return mLettersMode; }
    int GetPageIndex() const { return mPageIndex; }
    int GetPageCount() const { return mPageTexts != nullptr ? static_cast<int>(mPageTexts->size()) : 0; }
    const std::wstring& GetPageText() const { return mPageText; }
    const std::wstring& GetChapterTitle() const { return mChapterTitle; }
    const std::wstring& GetPageCounter() const { return mPageCounter; }
    const std::vector<std::string>& GetPageNames() const { return mPageNames; }
    const std::vector<std::shared_ptr<ActiveObject>>& GetMapButtons() const { return mMapButtons; }
    // The text id of the name of the place whose mark the pointer is on (empty for none), and where it was drawn
    // last (empty when it was not).
    const std::string& GetMarkNameId() const { return mMarkNameId; }
    const TRect<float>& GetMarkNameBox() const { return mMarkNameBox; }
    std::shared_ptr<ActiveObject> GetLeftArrow() const { return mLeftArrow; }
    std::shared_ptr<ActiveObject> GetRightArrow() const { return mRightArrow; }
    std::shared_ptr<ActiveObject> GetLettersBookmark() const { return mLettersBookmark; }
    std::shared_ptr<ActiveObject> GetNotesBookmark() const { return mNotesBookmark; }
    std::shared_ptr<ActiveObject> GetExit2() const { return mExit2; }
    std::shared_ptr<ActiveObject> GetExit3() const { return mExit3; }
    std::shared_ptr<TWaver> GetLeftWaver() const { return mLeftWaver; }
    std::shared_ptr<TWaver> GetRightWaver() const { return mRightWaver; }
    std::shared_ptr<TRenderableString> GetPageTextContent() const { return mPageTextContent; }
    std::shared_ptr<TRenderableString> GetCounterContent() const { return mCounterContent; }
    std::shared_ptr<TRenderableString> GetTitleContent() const { return mTitleContent; }
    float GetTextFadingTime() const { return mTextFadingTime; }
    float GetBookmarkSlideTime() const { return mBookmarkSlideTime; }
    float GetMapFadeTime() const { return mMapFadeTime; }
    Scene* GetNotebookScene() const { return mSubGame.mScene.get(); }

private:
    // A tuning variable of the scene file; a missing or non-numeric one is reported and taken as 0.
    float ReadTuning(const char* name) const;
    std::shared_ptr<ActiveObject> CreateButton(const char* parent, const char* name, const char* definition,
                                               const std::function<void()>& onClick);
    std::shared_ptr<TRenderableString> AddText(const std::string& clip, const std::string& child,
                                               const std::string& textId, const char* fontId, int align);
    // Moves the clip by (dx, dy) over the bookmark slide time; at once when that time is 0.
    void SlideClip(const std::string& path, float dx, float dy);
    void SlideTabLook(const std::string& path, float dx, float dy);
    // Fades the text's or image's fader to 1 or to 0 over the time; at once when the time is 0.
    CommandPtr FadeTo(const std::shared_ptr<TFader>& fader, bool in, float seconds);
    void FadeArrows(bool in);
    void SelectBookmark(bool letters);
    // The page index's last page, 0 without pages.
    int LastPage() const;
    void ReleaseButtons();
    // The hovered mark's place name under the mark, on the map's page.
    void DrawMarkName(Graphics* g);
    static std::wstring Text(const std::string& id);

    sSubGame mSubGame;
    std::string mSceneFile = kSceneFile;
    bool mLoadResources = true;
    std::shared_ptr<NotebookInfo> mNotebook;
    const std::vector<std::wstring>* mPageTexts = nullptr;
    std::vector<std::string> mPageNames;
    std::wstring mPageText;
    std::wstring mChapterTitle;
    std::wstring mPageCounter;
    std::vector<std::shared_ptr<ActiveObject>> mMapButtons;
    std::weak_ptr<ActiveObject> mNamedMark;
    std::string mMarkNameId;
    std::wstring mMarkNameText;
    TRect<float> mMarkNameBox;
    std::shared_ptr<ActiveObject> mLeftArrow;
    std::shared_ptr<ActiveObject> mRightArrow;
    std::shared_ptr<ActiveObject> mLettersBookmark;
    std::shared_ptr<ActiveObject> mNotesBookmark;
    std::shared_ptr<TWaver> mLeftWaver;
    std::shared_ptr<TWaver> mRightWaver;
    std::shared_ptr<TRenderableString> mPageTextContent;
    std::shared_ptr<TRenderableString> mTitleContent;
    std::shared_ptr<TRenderableString> mCounterContent;
    CommandPtr mLeftArrowFade;
    CommandPtr mRightArrowFade;
    std::string mChapter;
    bool mLettersMode = false;
    int mPageIndex = 0;
    bool mLettersHovered = false;
    bool mNotesHovered = false;
    float mTextFadingTime = 0.0f;
    float mWaverScale = 0.0f;
    float mWaverSpeed = 0.0f;
    float mWaverDamping = 0.0f;
    float mBookmarkSlideTime = 0.0f;
    float mMapFadeTime = 0.0f;
    std::shared_ptr<ActiveObject> mExit3;
    std::shared_ptr<ActiveObject> mExit2;
    int mSavedCursor = 0;
    bool mClosePending = false;
    // The notes' texts when there is no model.
    std::vector<std::wstring> mNoTexts;
};

} // namespace Mivo
