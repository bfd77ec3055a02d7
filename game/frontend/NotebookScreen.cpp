// NotebookScreen: building the pages from the scene file, turning pages, the bookmarks and arrows, and closing.
#include "game/frontend/NotebookScreen.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/HeldGroups.h"
#include "game/profile/NotebookData.h"
#include "graphics/GuiGraphics.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Fader.h"
#include "scene/FaderControler2.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/Transform.h"
#include "game/core/SoundIds.h"
#include "game/frontend/NotebookTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace Mivo {

namespace {

// Builds the notebook from a scene file and shows one page of notes at a time. AddedToManager asks
// for the pictures and queues SceneInit, which queues itself again until they are loaded, then
// makes the buttons and texts and shows the starting page. mChapter and mLettersMode choose a
// list, RefreshNotes fetches it, mPageIndex picks from it, and ShowPage swaps the words between a
// fade out and a fade in; a change of chapter or mode has to follow that order. Bookmarks move by
// relative offsets, so a rise needs its opposite later. CloseScene waits, then pops the screen.
const char* const kTuningNames[] = {"TextFadingTime", "WaverScale", "WaverSpeed",
                                    "WaverDamping", "BookmarkSlideTime", "MapFadeTime"};
const Color kInkColour(56, 43, 34, 255);
constexpr float kPageTextWidth = 370.0f;
// How far a selected bookmark rises, and a hovered one.
constexpr float kSelectedDx = -1.0f;
constexpr float kSelectedDy = -10.0f;
constexpr float kHoverDx = -3.0f;
constexpr float kHoverDy = -25.0f;
constexpr float kLessonDelay = 0.3f;
// The top part of a map piece that holds its chapter's name.
constexpr float kPieceTitlePart = 1.0f / 3.0f;

Font* FindFont(const char* id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr ? resources->FindFont(id) : nullptr;
}

} // namespace

NotebookScreen::NotebookScreen() = default;

NotebookScreen::NotebookScreen(MivoAppBase* app) : TakeUseGamesBase(app)
{
    // The sub-scene comes with a fresh empty scene of its own.
    SetCurrentSubGame(&mSubGame);
    // Without an app there is no model: RefreshNotes then falls back to the empty list, and
    // SceneInit starts at chapter "1".
    mNotebook = app != nullptr ? NotebookOf(app) : nullptr;
    SetFont(FindFont("FONT_DEFAULT"));
    if (mNotebook)
        mNotebook->LoadFromProfile();
    if (mMenu)
        mMenu->SetNoteIconPassive(true);
}

NotebookScreen::~NotebookScreen()
{
    // The objects go before the sub-scene that holds their scene.
    ReleaseButtons();
}

// Without an app the id itself comes back, widened character by character, so a label shows its id
// instead of nothing.
std::wstring NotebookScreen::Text(const std::string& id)
{
    MivoAppBase* app = GetMivoApp();
    return app != nullptr ? app->GetString(id) : std::wstring(id.begin(), id.end());
}

// The build is queued before the group is requested. That order works because SceneInit checks the
// group itself and waits for it. With mLoadResources clear nothing is requested here and SceneInit
// does not wait.
void NotebookScreen::AddedToManager(WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    ClosePopupWidget();
    StartSceneInit();
    if (!mLoadResources)
        return;
    static const NameList groups = {kGroup};
    static const NameList atlases = {kAtlas};
    if (ResourceManager* resources = GetGlobalResourceManager())
        resources->LoadAtlasFile(kAtlas);
    LoadResourceGroupList(groups, atlases);
}

void NotebookScreen::StartSceneInit()
{
    // The queue is emptied first: a fade-in or a build still waiting from before would otherwise
    // run against the cleared scene. The new build is added last so that this call does not remove
    // it.
    mCommands.RemoveAll();
    mReset();
    AddCommand(nsFunctionInfo::Transient([this] { SceneInit(); }), 0.0f, GetLeaveDelay(), false);
}

// Drops what SceneInit and the map code took from the scene. These are shared handles, so one left
// out here would keep its object alive after the scene is replaced. A new member of that kind
// belongs in this list.
void NotebookScreen::ReleaseButtons()
{
    mMapButtons.clear();
    mNamedMark.reset();
    mMarkNameId.clear();
    mMarkNameText.clear();
    mLeftArrow.reset();
    mRightArrow.reset();
    mLettersBookmark.reset();
    mNotesBookmark.reset();
    mExit2.reset();
    mExit3.reset();
    mLeftWaver.reset();
    mRightWaver.reset();
    mPageTextContent.reset();
    mTitleContent.reset();
    mCounterContent.reset();
    mLeftArrowFade.reset();
    mRightArrowFade.reset();
}

// The objects and the handles to them go before mSubGame.Reset, which replaces the scene they
// belong to. SceneInit uses mSubGame.mScene right after this call without a test, so the reset has
// to leave a scene in place.
void NotebookScreen::mReset()
{
    SetCurrentSubGame(&mSubGame);
    mSubGame.mObjects.clear();
    ReleaseButtons();
    TakeUseGamesBase::mReset();
    mSubGame.Reset();
}

void NotebookScreen::KeyDown(int key)
{
    if (key == 27)
        CloseScene();
    else
        TakeUseGamesBase::KeyDown(key);
}

void NotebookScreen::UpdateF(float dt)
{
    TakeUseGamesBase::UpdateF(dt);
    if (mSubGame.mScene)
        mSubGame.mScene->Update(dt);
    if (mInventory)
        mInventory->LayoutItems(dt);
}

void NotebookScreen::Draw(Graphics* g)
{
    if (mCurrentSubGame != nullptr && mCurrentSubGame->mScene) {
        mCurrentSubGame->mScene->Draw(g);
        // A carried item shows where "_root.Picked" puts it.
        if (mCarried)
            if (const std::shared_ptr<ClipBase> picked = mCurrentSubGame->mScene->GetClip("_root.Picked"))
                if (picked->IsVisible())
                    mCarried->DrawObject(g);
        // Later drawing covers earlier: the place's name lies over the scene and the particles,
        // and the overlay lies over the name.
        DrawParticles(g);
        DrawMarkName(GuiGraphics::GetInstance(g));
        DrawOverlay(GuiGraphics::GetInstance(g));
    }
    TakeUseGamesBase::Draw(g);
}

// A missing or malformed value becomes 0 with a message on the error stream, and the build goes
// on. Code that divides by a tuning value must therefore expect 0, as SlideClip does.
float NotebookScreen::ReadTuning(const char* name) const
{
    std::string text;
    if (!mSubGame.mScene || !mSubGame.mScene->GetStringVar(name, text, std::string())) {
        std::cerr << "NotebookScreen: the scene has no tuning value \"" << name << "\"; 0 is used" << std::endl;
        return 0.0f;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // Trailing blanks and tabs are accepted, anything else after the number is not: "0.5 " gives
    // 0.5, while "0.5s" stops at the s and gives 0. An empty text leaves end at begin and also
    // gives 0.
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == begin || end == nullptr || *end != '\0') {
        std::cerr << "NotebookScreen: the tuning value \"" << name << "\" is not a number (\"" << text
                  << "\"); 0 is used" << std::endl;
        return 0.0f;
    }
    return value;
}

// Needs a scene, which it uses without a test. The result is null when the clip is missing, so
// callers test it before use. An empty onClick leaves the button without a click handler.
std::shared_ptr<ActiveObject> NotebookScreen::CreateButton(const char* parent, const char* name,
                                                           const char* definition,
                                                           const std::function<void()>& onClick)
{
    // A button without its clip in the scene file is left out.
    if (!mSubGame.mScene->GetClip(std::string(parent) + "." + name))
        return nullptr;
    const std::shared_ptr<ActiveObject> object = CreateActiveObject(parent, name, definition);
    if (object && onClick)
        object->SetClickHandler(nsFunctionInfo::Transient([onClick](ActiveObject&) { onClick(); }));
    return object;
}

// Puts a new text under the clip as a child of the given name. The page's three texts are made
// with an empty id because FadeInPage writes their words later; the bookmark labels get their id
// at once. Null when the scene lacks the clip.
std::shared_ptr<TRenderableString> NotebookScreen::AddText(const std::string& clip, const std::string& child,
                                                           const std::string& textId, const char* fontId, int align)
{
    const std::shared_ptr<ClipBase> parent = mSubGame.mScene->GetClip(clip);
    if (!parent)
        return nullptr;
    const auto text = std::make_shared<TRenderableString>(textId, FindFont(fontId));
    text->SetAlign(align);
    parent->AddChildWithContentPtr(text, child);
    return text;
}

// Runs from the command queue, and may run several times before the group is loaded. Past that
// check it starts from a full reset, so a repeated build does not add a second set of buttons and
// texts.
void NotebookScreen::SceneInit()
{
    // The scene's pictures come from the group: a build before the loader has them waits a frame.
    if (mLoadResources && !AreHeldGroupsLoaded(*this, {kGroup})) {
        AddCommand(nsFunctionInfo::Transient([this] { SceneInit(); }), 0.0f, 0.0f, false);
        return;
    }
    // The scene file.
    mReset();
    mSubGame.mScene->SetOwner(this);
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    // The texts file is read before the titles and labels further down look up their ids.
    if (app != nullptr)
        app->LoadProperties(kTextsFile, false);
    // After a failed load there are no buttons or texts, but KeyDown can still close the screen.
    if (!mSubGame.mScene->Load(mSceneFile))
        return;

    // Its own sub-scene current, the tuning values read.
    SetCurrentSubGame(&mSubGame);
    // Pairs with kTuningNames by position: entry 4 here, mBookmarkSlideTime, receives
    // "BookmarkSlideTime". A value added to one list goes at the same place in the other. The
    // reading comes before the wavers, slides and fades below, which use these values.
    float* const tuning[] = {&mTextFadingTime, &mWaverScale, &mWaverSpeed,
                             &mWaverDamping, &mBookmarkSlideTime, &mMapFadeTime};
    for (size_t i = 0; i < sizeof(tuning) / sizeof(tuning[0]); ++i)
        *tuning[i] = ReadTuning(kTuningNames[i]);

    // The exits.
    mExit2 = CreateButton("_root", "Exit2", "Exit2Def", [this] { CloseScene(); });
    mExit3 = CreateButton("_root", "Exit3", "Exit3Def", [this] { CloseScene(); });

    // The map's location buttons.
    CreateMapButtons();

    // The arrows' wavers, still until hovered.
    const std::pair<const char*, std::shared_ptr<TWaver>*> wavers[] = {{"_root.ArrowLeft.ArrowClip", &mLeftWaver},
                                                                       {"_root.ArrowRight.ArrowClip", &mRightWaver}};
    for (const auto& [path, slot] : wavers) {
        const std::shared_ptr<ClipBase> clip = mSubGame.mScene->GetClip(path);
        // The slot stays null for a missing clip, which the hover handlers test for.
        if (!clip)
            continue;
        const auto waver = std::make_shared<TWaver>();
        waver->mAmplitudeY = mWaverScale;
        waver->mSpeedY = mWaverSpeed;
        waver->SetWaveFactor(mWaverDamping);
        waver->mEnabled = false;
        clip->SetTransModifier(waver);
        *slot = waver;
    }

    // The arrow buttons, off until a page needs them.
    mLeftArrow = CreateButton("_root.ArrowLeft", "ArrowClip", "ArrowButtonDef", [this] { OnPreviousPage(); });
    mRightArrow = CreateButton("_root.ArrowRight", "ArrowClip", "ArrowButtonDef", [this] { OnNextPage(); });
    for (const auto& [arrow, path] : {std::make_pair(mLeftArrow, "_root.ArrowLeft.ArrowClip"),
                                      std::make_pair(mRightArrow, "_root.ArrowRight.ArrowClip")}) {
        if (!arrow)
            continue;
        // The handlers keep their own string: a C++17 lambda cannot capture the structured binding
        // by name.
        const std::string clip = path;
        arrow->SetEnterHandler(nsFunctionInfo::Transient([this, clip] { OnArrowEnter(clip); }));
        arrow->SetLeaveHandler(nsFunctionInfo::Transient([this, clip] { OnArrowLeave(clip); }));
        arrow->SetEnabled(false);
    }

    // The bookmarks.
    mLettersBookmark = CreateButton("_root", "BookmarkLetters", "BookmarkButtonDef", [this] { OnLettersBookmark(); });
    mNotesBookmark = CreateButton("_root", "BookmarkNotes", "BookmarkButtonDef", [this] { OnNotesBookmark(); });
    for (const auto& [bookmark, path] : {std::make_pair(mLettersBookmark, "_root.BookmarkLetters"),
                                         std::make_pair(mNotesBookmark, "_root.BookmarkNotes")}) {
        if (!bookmark)
            continue;
        const std::string clip = path;
        bookmark->SetEnterHandler(nsFunctionInfo::Transient([this, clip] { OnBookmarkEnter(clip); }));
        bookmark->SetLeaveHandler(nsFunctionInfo::Transient([this, clip] { OnBookmarkLeave(clip); }));
    }

    // The texts.
    mPageTextContent = AddText("_root.Text", "TextObj", std::string(), "FONT_NOTEBOOK_TEXT", TRenderableString::kLeft);
    if (mPageTextContent)
        mPageTextContent->SetWidth(kPageTextWidth);
    mTitleContent =
        AddText("_root.ChapterNameText", "TextObj", std::string(), "FONT_NOTEBOOK_TEXT", TRenderableString::kCentre);
    mCounterContent =
        AddText("_root.PageNrText", "TextObj", std::string(), "FONT_NOTEBOOK_TEXT", TRenderableString::kCentre);
    for (const std::shared_ptr<TRenderableString>& text : {mPageTextContent, mTitleContent, mCounterContent})
        if (text)
            text->SetOwnColor(kInkColour);
    // The map's bookmark gets a label here but no button above, so it cannot be selected like the
    // other two.
    const std::pair<const char*, const char*> labels[] = {
        {"_root.BookmarkLetters.text", NotebookTexts::kNoteLetters.mId},
        {"_root.BookmarkNotes.text", NotebookTexts::kNoteNotes.mId},
        {"_root.BookmarkMap.text", NotebookTexts::kNoteMapContext.mId}};
    for (const auto& [clip, id] : labels)
        if (const auto label = AddText(clip, "string", id, "FONT_NOTEBOOK_BOOKMARKS", TRenderableString::kCentre))
            label->SetOwnColor(Color(255, 255, 255, 255));

    // The starting page: the newest note's, else chapter "1".
    mPageIndex = 0;
    mLettersMode = false;
    // The freshly loaded tabs stand unraised. A flag left set by an earlier build would block the
    // first rise, and the leave after it would lower a tab that had not risen.
    mLettersHovered = false;
    mNotesHovered = false;
    std::string location;
    std::string name;
    int type = 0;
    // The mode follows the newest note's type, so that its own list is fetched, and the list must
    // be fetched before LastPage counts it. With three letters in the chapter and a letter as the
    // newest note, the index becomes 2 and the counter reads "3/3".
    if (mNotebook && mNotebook->GetLastNote(location, name, type)) {
        mChapter = mNotebook->GetChapterOfLocation(location);
        mLettersMode = type == NotebookInfo::NoteLetter;
        RefreshNotes();
        mPageIndex = LastPage();
    } else {
        mChapter = "1";
        RefreshNotes();
    }

    // The page, and the glow of its chapter.
    ShowPage();
    SetChapterGlow(mChapter, true);

    // The selected bookmark stands out and takes no clicks.
    SlideClip(mLettersMode ? "_root.BookmarkLetters" : "_root.BookmarkNotes", kSelectedDx, kSelectedDy);
    // Its click would slide it a second time; SelectBookmark relies on the selected one being off.
    if (const std::shared_ptr<ActiveObject>& selected = mLettersMode ? mLettersBookmark : mNotesBookmark)
        selected->SetEnabled(false);

    // The discovered map fades in; the lesson begins.
    RevealMap();
    // Queued on every build; TutorialStep returns at once when the profile already has the lesson
    // recorded.
    AddCommand(nsFunctionInfo::Transient([this] { TutorialStep(0); }), 0.0f, kLessonDelay, false);

    // The plain cursor while the notebook is open.
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager()) {
        // Kept for CloseScene, which puts it back after the screen is popped.
        mSavedCursor = cursors->GetCursor();
        cursors->SetCursor(0);
    }

    // The HUD's buttons take no clicks here; its overlay draws only the yes/no question.
    if (mMenu) {
        mMenu->RaiseWidgets();
        mMenu->SetAllButtonsLocked(true);
        mMenu->SetCustomDraw(true);
    }
}

// An empty list gives 0, not -1; UpdatePageTexts then finds no page at that index and shows the
// empty-page text.
int NotebookScreen::LastPage() const
{
    const int count = GetPageCount();
    return count > 0 ? count - 1 : 0;
}

// mPageTexts points at the model's own list, or at the empty member list, and is not a copy;
// mPageNames is filled by the same query, so one index serves both. mPageIndex is left alone:
// callers set it after the fetch if it depends on the new count, and in any case before ShowPage.
void NotebookScreen::RefreshNotes()
{
    if (!mNotebook) {
        mPageTexts = &mNoTexts;
        mPageNames.clear();
        return;
    }
    mPageTexts = &mNotebook->GetNotesForChapter(mChapter, mLettersMode ? kLettersMask : kNotesMask, mPageNames);
}

// The new words are worked out at once, but the old ones stay in the scene while they fade;
// FadeInPage writes the new ones after mTextFadingTime. The queued call reads the members when it
// runs, so after two quick turns even the first one shows the latest page.
void NotebookScreen::ShowPage()
{
    UpdatePageTexts();
    FadeOutPage();
    AddCommand(nsFunctionInfo::Transient([this] { FadeInPage(); }), 0.0f, mTextFadingTime, false);
}

// Works out the words and the arrows' state without touching the scene's texts. At index 2 of 5
// both arrows are on and the counter reads "3/5"; at index 4 the right arrow goes off.
void NotebookScreen::UpdatePageTexts()
{
    const int count = GetPageCount();
    const bool valid = mPageIndex >= 0 && mPageIndex < count;
    mPageText = valid ? (*mPageTexts)[static_cast<size_t>(mPageIndex)] : std::wstring();
    if (mRightArrow)
        mRightArrow->SetEnabled(mPageIndex < count - 1);
    if (mLeftArrow)
        mLeftArrow->SetEnabled(mPageIndex > 0);
    // Covers an empty list, an index outside it and a note without text alike.
    if (mPageText.empty()) {
        for (const std::shared_ptr<ActiveObject>& arrow : {mLeftArrow, mRightArrow})
            if (arrow)
                arrow->SetEnabled(false);
        mPageText = Text(NotebookTexts::kNoteEmptyPage.mId);
        if (mPageText.empty())
            mPageText = L" ";
    }
    // Chapter "1" takes the text "NOTE_CHAPTER_NAME_1".
    mChapterTitle = Text("NOTE_CHAPTER_NAME_" + mChapter);
    if (count == 0) {
        mPageCounter = L" ";
    } else {
        char counter[32];
        // Two numbers of at most 11 characters, the slash and the terminator need 24 bytes, so
        // nothing is cut off. Digits and slash are plain ASCII, which makes widening them one by
        // one correct.
        std::snprintf(counter, sizeof(counter), "%d/%d", mPageIndex + 1, count);
        const std::string narrow = counter;
        mPageCounter.assign(narrow.begin(), narrow.end());
    }
}

// The command is handed back so that a caller can stop the fade, as FadeArrows does; null means
// there was nothing to fade.
TGameBaseWidget::CommandPtr NotebookScreen::FadeTo(const std::shared_ptr<TFader>& fader, bool in, float seconds)
{
    if (!fader)
        return nullptr;
    return cFaderControler2::Start(fader, mCommands, in, seconds, 0.0f);
}

void NotebookScreen::FadeArrows(bool in)
{
    const std::pair<CommandPtr*, const std::shared_ptr<ActiveObject>*> arrows[] = {
        {&mLeftArrowFade, &mLeftArrow}, {&mRightArrowFade, &mRightArrow}};
    const char* const images[] = {"_root.ArrowLeft.ArrowClip.image", "_root.ArrowRight.ArrowClip.image"};
    for (size_t i = 0; i < 2; ++i) {
        CommandPtr& running = *arrows[i].first;
        const std::shared_ptr<ActiveObject>& button = *arrows[i].second;
        // Fading out takes both arrows, fading in leaves out one that is missing or not active, so
        // it stays dark after the fade out. The skip comes before the stop below, which lets that
        // arrow's fade out finish.
        if (in && !(button && button->IsActive()))
            continue;
        // The earlier fade is stopped first, as two commands would otherwise drive the same fader
        // in opposite directions.
        if (running) {
            running->Stop();
            running.reset();
        }
        if (const auto image = mSubGame.mScene->GetContentAs<TImageExRenderable>(images[i]))
            running = FadeTo(image->GetFader(), in, mTextFadingTime);
    }
}

// Handles the picture the last page left under the sketch clip as well as the texts. It changes no
// words, so what fades is still the old page.
void NotebookScreen::FadeOutPage()
{
    if (!mSubGame.mScene)
        return;
    for (const std::shared_ptr<TRenderableString>& text : {mPageTextContent, mTitleContent, mCounterContent})
        if (text)
            FadeTo(text->GetFader(), false, mTextFadingTime);
    FadeArrows(false);
    // A page without a sketch has no picture to fade: asked quietly.
    const std::shared_ptr<ClipBase> shown = mSubGame.mScene->FindClip("_root.Sketch.image", 0);
    if (const auto sketch = std::dynamic_pointer_cast<TImageExRenderable>(shown ? shown->GetContent() : nullptr))
        FadeTo(sketch->GetFader(), false, mTextFadingTime);
}

// Runs from the queue once the old page has had its fading time, so the words are exchanged while
// they are dark. It depends on UpdatePageTexts having filled the three strings.
void NotebookScreen::FadeInPage()
{
    if (!mSubGame.mScene)
        return;
    const std::pair<std::shared_ptr<TRenderableString>, const std::wstring*> texts[] = {
        {mPageTextContent, &mPageText}, {mTitleContent, &mChapterTitle}, {mCounterContent, &mPageCounter}};
    for (const auto& [content, text] : texts) {
        if (!content)
            continue;
        content->SetText(*text);
        FadeTo(content->GetFader(), true, mTextFadingTime);
    }
    FadeArrows(true);
    // No name for this index means no sketch. The earlier picture then stays under the clip, faded
    // out by FadeOutPage; the return below for an unknown image leaves it the same way.
    if (mPageIndex < 0 || mPageIndex >= GetPageCount() || static_cast<size_t>(mPageIndex) >= mPageNames.size())
        return;
    const std::string sketchId = "IMAGE_NOTE_SKETCH_" + mPageNames[static_cast<size_t>(mPageIndex)];
    ResourceManager* resources = GetGlobalResourceManager();
    const std::shared_ptr<ClipBase> sketch = mSubGame.mScene->GetClip("_root.Sketch");
    if (resources == nullptr || !sketch || !resources->HasImage(sketchId))
        return;
    // The old picture goes first so that the clip holds one child named "image", the path under
    // which FadeOutPage looks for it.
    sketch->RemoveAllChildren();
    const auto picture = std::make_shared<TImageExRenderable>(sketchId);
    sketch->AddChildWithContentPtr(picture, "image");
    const std::shared_ptr<TFader> fader = picture->GetFader();
    // Starts dark, or the sketch could show at full strength before the fade's first step.
    fader->SetValue(0.0f);
    FadeTo(fader, true, mTextFadingTime);
}

void NotebookScreen::OnNextPage()
{
    // Holds even if a click arrives after the arrow should be off, and with no pages too: 0 >= -1
    // returns. The sound is therefore played just for a real turn.
    if (mPageIndex >= GetPageCount() - 1)
        return;
    ++mPageIndex;
    ShowPage();
    PlaySound(Snd::SND_COMMON_NOTEBOOK_PAGE);
}

void NotebookScreen::OnPreviousPage()
{
    if (mPageIndex <= 0)
        return;
    --mPageIndex;
    ShowPage();
    PlaySound(Snd::SND_COMMON_NOTEBOOK_PAGE);
}

// Expects the bookmark that is not selected now. The slides are relative, so choosing the selected
// one again would raise it by another 10 and lower the other below its place; the enabled flags
// set at the end prevent such a click. The index starts at 0 here, whereas the first build and a
// map icon open the last page.
void NotebookScreen::SelectBookmark(bool letters)
{
    mLettersMode = letters;
    mPageIndex = 0;
    RefreshNotes();
    ShowPage();
    SlideClip(letters ? "_root.BookmarkLetters" : "_root.BookmarkNotes", kSelectedDx, kSelectedDy);
    // The opposite offset, (1, 10), takes the old bookmark back to where it stood before it was
    // selected.
    SlideClip(letters ? "_root.BookmarkNotes" : "_root.BookmarkLetters", -kSelectedDx, -kSelectedDy);
    if (mLettersBookmark)
        mLettersBookmark->SetEnabled(!letters);
    if (mNotesBookmark)
        mNotesBookmark->SetEnabled(letters);
}

void NotebookScreen::OnNotesBookmark() { SelectBookmark(false); }

void NotebookScreen::OnLettersBookmark() { SelectBookmark(true); }

// Moves the clip by an offset from where it is, not to a position, so callers must pair each move
// with its reverse.
void NotebookScreen::SlideClip(const std::string& path, float dx, float dy)
{
    if (!mSubGame.mScene)
        return;
    const std::shared_ptr<ClipBase> clip = mSubGame.mScene->GetClip(path);
    if (!clip)
        return;
    // A missing tuning value reads as 0, and the division below needs a time above 0; the clip
    // then jumps to its place at once.
    if (mBookmarkSlideTime <= 0.0f) {
        clip->TranslateBy(MivoVector2(dx, dy));
        return;
    }
    // StartMove takes speeds: a rise of -10 over 0.5 seconds is passed as -20 per second.
    StartMove(clip->GetTransform(), dx / mBookmarkSlideTime, dy / mBookmarkSlideTime, mBookmarkSlideTime, 0.0f, false);
}

// Gives rectangles as left, top, width and height. The result is empty until the title and the
// page text exist, so a call before the build or after a failed load is harmless.
std::vector<TRect<float>> NotebookScreen::GetWordsKeptInSight() const
{
    if (!mSubGame.mScene || !mTitleContent || !mPageTextContent)
        return {};
    const std::shared_ptr<ClipBase> title = mSubGame.mScene->GetClip("_root.ChapterNameText");
    const std::shared_ptr<ClipBase> text = mSubGame.mScene->GetClip("_root.Text");
    if (!title || !text)
        return {};
    // The column from the title's line down to the page text's last line, a line's height round it.
    const MivoVector2 top = title->GetTranslationAbsolute();
    const MivoVector2 from = text->GetTranslationAbsolute();
    // At least 1, so the margin does not vanish when the title has no height yet.
    const float line = std::max(mTitleContent->GetTextHeight(), 1.0f);
    // The title is centred on its clip and the page text starts at its own, so the title's left
    // edge lies half the column width, 185, before its point. The smaller of the two edges is
    // taken.
    const float left = std::min(from.x, top.x - kPageTextWidth / 2.0f);
    const float upper = top.y - line;
    const float lower = from.y + mPageTextContent->GetTextHeight() + line;
    // With the title at y 100, a line of 20 and page text from y 150 that is 200 high, the column
    // runs from 80 to 370 and is 290 high.
    std::vector<TRect<float>> words = {TRect<float>(left, upper, kPageTextWidth, lower - upper)};
    // The bookmarks' labels on their tabs, then each map piece shown, whose chapter's name runs along its top.
    const auto picture = [this, &words](const std::string& path, float part) {
        // Adds one picture's rectangle, or nothing when the picture is missing or hidden. The part
        // cuts the height from the top down and leaves the width whole.
        const auto image = mSubGame.mScene->GetContentAs<TImageExRenderable>(path);
        const std::shared_ptr<ClipBase> clip = mSubGame.mScene->GetClip(path);
        if (!image || !clip || !image->IsVisible() || !clip->IsVisible())
            return;
        const float width = static_cast<float>(image->GetWidth());
        const float height = static_cast<float>(image->GetHeight());
        const MivoVector2 at = clip->GetTranslationAbsolute();
        // The clip's point is the picture's centre. A piece 90 high at y 200 starts at 155, and a
        // part of one third keeps the strip from 155 to 185.
        words.emplace_back(at.x - width * 0.5f, at.y - height * 0.5f, width, height * part);
    };
    // The image clips are the ones SlideTabLook moves, so the rectangles follow a hovered tab.
    for (const char* bookmark : {"_root.BookmarkMap", "_root.BookmarkNotes", "_root.BookmarkLetters"})
        picture(std::string(bookmark) + ".image", 1.0f);
    if (mNotebook) {
        // A copy: the model's list is replaced by its next query.
        const std::vector<std::string> chapters = mNotebook->GetDiscoveredChapters();
        for (const std::string& chapter : chapters)
            picture("_root.Map.MAP_" + chapter, kPieceTitlePart);
    }
    return words;
}

// The flag makes the rise happen once per hover: a second enter without a leave between them would
// lift the tab by another 25. A path without "Letters" in it counts as the notes bookmark.
void NotebookScreen::OnBookmarkEnter(const std::string& path)
{
    bool& hovered = path.find("Letters") != std::string::npos ? mLettersHovered : mNotesHovered;
    if (hovered)
        return;
    hovered = true;
    SlideTabLook(path, kHoverDx, kHoverDy);
}

void NotebookScreen::OnBookmarkLeave(const std::string& path)
{
    bool& hovered = path.find("Letters") != std::string::npos ? mLettersHovered : mNotesHovered;
    // A leave without an earlier enter is ignored, or the tab would sink 25 below its place.
    if (!hovered)
        return;
    hovered = false;
    SlideTabLook(path, -kHoverDx, -kHoverDy);
}

void NotebookScreen::SlideTabLook(const std::string& path, float dx, float dy)
{
    // Only the tab's picture and label rise: its button stays where the pointer came onto it. Risen with them, it
    // left a pointer on its lower part below it, and a click there went to the bare page.
    SlideClip(path + ".image", dx, dy);
    // These children move inside the bookmark's clip, which SelectBookmark moves as a whole. The
    // two offsets add up without disturbing each other: -10 for selected and -25 for hovered.
    SlideClip(path + ".text", dx, dy);
}

void NotebookScreen::OnArrowEnter(const std::string& path)
{
    // Both are tested because the last line uses whichever the path picks without a further check.
    // If either arrow's clip is missing, neither arrow reacts to the pointer.
    if (!mLeftWaver || !mRightWaver)
        return;
    SetVisible(path + ".glow", true);
    (path.find("Left") != std::string::npos ? mLeftWaver : mRightWaver)->mEnabled = true;
}

void NotebookScreen::OnArrowLeave(const std::string& path)
{
    // The glow goes off even without a waver; below, the one waver concerned is tested by itself.
    SetVisible(path + ".glow", false);
    if (const std::shared_ptr<TWaver>& waver = path.find("Left") != std::string::npos ? mLeftWaver : mRightWaver)
        waver->mEnabled = false;
}

void NotebookScreen::CloseScene()
{
    // A second exit before the screen has gone would pop the scene under it too.
    if (mClosePending)
        return;
    mClosePending = true;
    // The command does nothing itself: it just lets the leave delay pass, and the work hangs on
    // its finish function.
    const CommandPtr leave = AddCommand(nsFunctionInfo::Transient([] {}), 0.0f, GetLeaveDelay(), false);
    if (!leave)
        return;
    leave->AddFinishFunction(nsFunctionInfo::Transient([this] {
        // Copied to a local first, because popping the screen may destroy this object. Nothing
        // after PopScreen may touch a member.
        const int cursor = mSavedCursor;
        if (MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp())
            app->PopScreen();
        if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
            cursors->SetCursor(cursor);
    }));
}

} // namespace Mivo
