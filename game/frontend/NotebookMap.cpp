// NotebookScreen's map of the discovered chapters and locations, whose icons turn the notebook to their chapter,
// and the four-step lesson of a profile's first opening.
#include "game/frontend/NotebookScreen.h"

#include "bindings/BoundCall.h"
#include "game/core/Hint.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "game/core/MenuWidget.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileAccess.h"
#include "game/frontend/NotebookTexts.h"
#include "scene/FaderControler2.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <algorithm>
#include <cstring>

namespace Mivo {

namespace {

const char* const kIconPrefix = "ICON_";
// Where the lesson points when there is no icon, then at the bookmarks and the arrows.
const MivoVector2 kMapPoint(333.0f, 240.0f);
const MivoVector2 kBookmarksPoint(700.0f, 230.0f);
const MivoVector2 kArrowsPoint(601.0f, 734.0f);
// How high the current chapter's glow stays while it pulses.
constexpr float kGlowFloor = 0.5f;
// A place's name under its mark, light on a dark plate, kept on the map's (left) page.
const Color kMarkNameBox(0, 0, 0, 170);
const Color kMarkNameInk(255, 255, 255, 255);
constexpr float kMarkNamePad = 3.0f;
constexpr float kMarkNameGap = 2.0f;
constexpr float kMapPageLeft = 16.0f;
constexpr float kMapPageRight = 500.0f;

} // namespace

void NotebookScreen::CreateMapButtons()
{
    if (!mNotebook || !mSubGame.mScene)
        return;
    // A copy: the model's list is replaced by its next query.
    const std::vector<std::string> locations = mNotebook->GetDiscoveredLocations();
    for (const std::string& id : locations) {
        const std::string name = kIconPrefix + id;
        const std::string path = "_root.Map." + name;
        // A location the scene file has no place for gets no button.
        if (!mSubGame.mScene->GetClip(path))
            continue;
        const std::shared_ptr<ActiveObject> button = CreateActiveObject("_root.Map", name.c_str(), "MapButtonDef");
        if (!button)
            continue;
        button->SetClickHandler(nsFunctionInfo::Transient([this](ActiveObject& object) { OnMapIconClick(object); }));
        button->SetEnterHandler(nsFunctionInfo::Transient([this, path] { OnMapIconEnter(path); }));
        button->SetLeaveHandler(nsFunctionInfo::Transient([this, path] { OnMapIconLeave(path); }));
        // No line at the pointer: the place's name stands under its mark (DrawMarkName).
        button->SetHoverText(std::string());
        mMapButtons.push_back(button);
    }
}

void NotebookScreen::RevealMap()
{
    if (!mNotebook)
        return;
    const std::vector<std::string> chapters = mNotebook->GetDiscoveredChapters();
    for (const std::string& chapter : chapters)
        RevealChapterMap(chapter);
    const std::vector<std::string> locations = mNotebook->GetDiscoveredLocations();
    for (const std::string& id : locations)
        RevealLocationIcon(id);
}

namespace {

// The picture made visible and faded in from 0 over the time; nothing when the scene lacks it.
void FadeInPicture(Scene& scene, TCommandManager& commands, const std::string& path, float seconds)
{
    const auto picture = scene.GetContentAs<TImageExRenderable>(path);
    if (!picture)
        return;
    picture->mSetVisible(true);
    const std::shared_ptr<TFader> fader = picture->GetFader();
    fader->SetValue(0.0f);
    cFaderControler2::Start(fader, commands, true, seconds, 0.0f);
}

} // namespace

void NotebookScreen::RevealChapterMap(const std::string& chapter)
{
    if (mSubGame.mScene)
        FadeInPicture(*mSubGame.mScene, mCommands, "_root.Map.MAP_" + chapter, mMapFadeTime);
}

void NotebookScreen::RevealLocationIcon(const std::string& locationId)
{
    if (mSubGame.mScene)
        FadeInPicture(*mSubGame.mScene, mCommands, "_root.Map." + std::string(kIconPrefix) + locationId + ".icon",
                      mMapFadeTime);
}

void NotebookScreen::SetChapterGlow(const std::string& chapter, bool on)
{
    if (!mSubGame.mScene)
        return;
    const std::string name = "_root.Map.MAP_" + chapter + "_GLOW";
    const auto glow = mSubGame.mScene->GetContentAs<TFaderInf>(name);
    if (!glow)
        return;
    if (on) {
        // Pulses between the floor and its maximum from now on.
        glow->SetMinValue(kGlowFloor);
        StartSceneFader(name, mSubGame.mScene, 0.0f, true);
        return;
    }
    // Dark at once, and held there until the chapter is current again.
    glow->SetMinValue(0.0f);
    glow->SetValue(0.0f);
    glow->SetPaused(true);
}

void NotebookScreen::OnMapIconEnter(const std::string& path)
{
    SetVisible(path + ".glow", true);
    const size_t at = path.rfind(kIconPrefix);
    if (at == std::string::npos)
        return;
    const std::string name = path.substr(at);
    for (const std::shared_ptr<ActiveObject>& mark : mMapButtons)
        if (mark && mark->GetName() == name) {
            mMarkNameId = NotebookTexts::kLocationNamePrefix + name.substr(std::strlen(kIconPrefix));
            mMarkNameText = Text(mMarkNameId);
            mNamedMark = mark;
        }
}

void NotebookScreen::OnMapIconLeave(const std::string& path)
{
    SetVisible(path + ".glow", false);
    const std::shared_ptr<ActiveObject> named = mNamedMark.lock();
    if (named && path.size() >= named->GetName().size() &&
        path.compare(path.size() - named->GetName().size(), std::string::npos, named->GetName()) == 0) {
        mNamedMark.reset();
        mMarkNameId.clear();
        mMarkNameText.clear();
    }
}

void NotebookScreen::DrawMarkName(Graphics* g)
{
    mMarkNameBox = TRect<float>();
    const std::shared_ptr<ActiveObject> mark = mNamedMark.lock();
    const std::shared_ptr<ButtonEx> button = mark ? mark->GetButton() : nullptr;
    Font* font = Hint::GetFont();
    if (g == nullptr || !button || font == nullptr || mMarkNameText.empty())
        return;
    const float width = font->StringWidth(mMarkNameText) + 2.0f * kMarkNamePad;
    const float height = font->GetHeight() + 2.0f * kMarkNamePad;
    // Centred under the mark, in the band below the row of marks: it covers no other mark and no chapter's name,
    // and stays on the map's page.
    const TPoint<int> at = button->GetAbsPos();
    const float centre = static_cast<float>(at.mX) + static_cast<float>(button->mWidth) * 0.5f;
    const float left = std::clamp(centre - width * 0.5f, kMapPageLeft, std::max(kMapPageLeft, kMapPageRight - width));
    const float top = static_cast<float>(at.mY + button->mHeight) + kMarkNameGap;
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetBlendEnabled(true);
    g->SetColor(kMarkNameBox);
    g->FillRect(left, top, width, height);
    g->SetFont(font);
    g->SetColor(kMarkNameInk);
    std::wstring text = mMarkNameText;
    g->DrawString(text, left + kMarkNamePad, top + kMarkNamePad + font->GetAscent(), -1, nullptr);
    mMarkNameBox = TRect<float>(left, top, width, height);
}

void NotebookScreen::OnMapIconClick(ActiveObject& object)
{
    if (!mNotebook)
        return;
    const std::string& name = object.GetName();
    const std::string id = name.size() > 5 ? name.substr(5) : std::string();
    const std::string chapter = mNotebook->GetChapterOfLocation(id);
    if (chapter == mChapter)
        return;
    SetChapterGlow(mChapter, false);
    mChapter = chapter;
    SetChapterGlow(mChapter, true);
    RefreshNotes();
    mPageIndex = LastPage();
    ShowPage();
}

void NotebookScreen::TutorialStep(int step)
{
    if (ProfileIsGameCompleted(kLessonRecord))
        return;
    const auto next = [this](int nextStep) {
        return nsFunctionInfo::Transient([this, nextStep] { TutorialStep(nextStep); });
    };
    switch (step) {
    case 0:
        ShowModalMessage(NotebookTexts::kTutHint1.mId, next(1));
        break;
    case 1:
        if (!mMapButtons.empty()) {
            ShowModalMessage(NotebookTexts::kTutHint2.mId, next(2));
            ZoomToObjectDefault(mMapButtons.front()->GetButton());
        } else {
            ZoomToPoint(NotebookTexts::kTutHint2.mId, kMapPoint.x, kMapPoint.y, next(2), true, true);
        }
        break;
    case 2:
        if (!mMapButtons.empty())
            EndObjectHighlight(mMapButtons.front()->GetButton().get());
        ZoomToPoint(NotebookTexts::kTutHint3.mId, kBookmarksPoint.x, kBookmarksPoint.y, next(3), true, true);
        break;
    case 3:
        ZoomToPoint(NotebookTexts::kTutHint4.mId, kArrowsPoint.x, kArrowsPoint.y, next(4), true, true);
        break;
    case 4:
        EndObjectHighlight(nullptr);
        ProfileAddCompletedGame(kLessonRecord);
        if (mMenu)
            mMenu->SetAllButtonsLocked(true);
        break;
    default:
        break;
    }
}

} // namespace Mivo
