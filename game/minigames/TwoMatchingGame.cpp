// TwoMatchingGame: building a stage, judging clicks, locking a stage, moving on and resuming.
#include "game/minigames/TwoMatchingGame.h"

#include "bindings/BoundCall.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonWidget.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

const char* const kSupportImage = "IMAGE_MINIGAME_TWOMATCHING_SUPPORT";
const char* const kGoodMatchSound = Snd::SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH;
const char* const kBadMatchSound = Snd::SOUND_MINIGAME_TWOMATCHING_BAD_MATCH;
const char* const kSelectSound = Snd::SND_COMMON_ROCK_OK;
// A picture turned further than this is drawn smaller, so that its corners stay on the support.
constexpr float kTurnedLimit = 20.0f;
constexpr float kTurnedScale = 0.8f;
// The picture sits this far above the centre of its support.
constexpr float kPictureLift = -10.0f;
// Between the match-done step and the next board.
constexpr float kNextStageDelay = 3.0f;
// The slot is filled this long before the pair arrives.
constexpr float kSlotLead = 0.3f;

} // namespace

TwoMatchingGame::TwoMatchingGame(WidgetContainer* buttonParent, TwoMatchingMinigame* owner)
    : mCurrentStage(0),
      mSelected(-1),
      mBoardClip(Clip::CreateNamed("GameClip")),
      mButtonParent(buttonParent),
      mOwner(owner)
{
}

TwoMatchingGame::~TwoMatchingGame()
{
    for (Stage& stage : mStages)
        for (Elem& elem : stage.mElements)
            DetachButton(elem);
    if (mBoardClip)
        mBoardClip->RemoveAllChildren();
    mOwner = nullptr;
}

TCommandManager& TwoMatchingGame::Commands()
{
    return mOwner->GetCommandManager();
}

TwoMatchingGame::Stage* TwoMatchingGame::GetCurrent()
{
    return mCurrentStage < mStages.size() ? &mStages[mCurrentStage] : nullptr;
}

const TwoMatchingGame::Elem* TwoMatchingGame::GetSelected() const
{
    if (mSelected < 0 || mCurrentStage >= mStages.size())
        return nullptr;
    return &mStages[mCurrentStage].mElements[static_cast<size_t>(mSelected)];
}

void TwoMatchingGame::DetachButton(Elem& elem)
{
    if (!elem.mButton)
        return;
    ButtonWidget* button = elem.mButton.get();
    if (button->mParent != nullptr)
        button->mParent->RemoveWidget(button);
    if (mOwner != nullptr) {
        std::vector<Widget*>& managed = mOwner->mManagedWidgets;
        managed.erase(std::remove(managed.begin(), managed.end(), static_cast<Widget*>(button)), managed.end());
    }
}

void TwoMatchingGame::StartStage()
{
    mSelected = -1;
    mLocked = false;
    mNextStageCommand.reset();
    Stage* stage = GetCurrent();
    if (stage == nullptr || !mBoardClip)
        return;
    if (mLevelsClip)
        mLevelsClip->RemoveAllChildren();
    else
        mLevelsClip = mBoardClip->AddClone(Clip::CreateNamed("LevelsClip"));
    if (!mLevelsClip)
        return;
    stage->mClip = mLevelsClip->AddClone(Clip::CreateNamed(""));
    if (!stage->mClip)
        return;
    stage->mClip->RemoveAllChildren();

    ResourceManager* resources = GetGlobalResourceManager();
    int index = 0;
    for (Elem& elem : stage->mElements) {
        const std::shared_ptr<Clip> clip = Clip::CreateNamed("");
        clip->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(kSupportImage), "ElemSupport");
        const std::shared_ptr<Clip> picture =
            clip->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(elem.mImage), "ElemImage");
        const Image* image = resources != nullptr ? resources->GetImage(elem.mImage) : nullptr;
        const float width = image != nullptr ? image->GetWidth() : 0.0f;
        const float height = image != nullptr ? image->GetHeight() : 0.0f;

        DetachButton(elem);
        elem.mButton = mOwner->CreateButton(mButtonParent, L"", nullptr, kFirstButtonId + index);
        // The button is the picture's size and rides on it, lifted, turned and scaled with it, and takes the
        // click where the picture is opaque: the element answers where it is drawn and nowhere else (a box
        // centred on the support would reach below the lifted picture and miss its top).
        elem.mButton->SetBounds(0, 0, static_cast<int>(width), static_cast<int>(height));
        elem.mButton->mBtnNoDraw = true;
        elem.mButton->mFrameNoDraw = true;
        TGameBaseWidget::HitWherePictureIs(*elem.mButton, elem.mImage);
        const auto placer = std::make_shared<TWidgetUpdatable>(elem.mButton);
        if (!picture || !picture->AddChildWithContentPtr(placer, "ElemButton"))
            clip->SetContentPtr(placer);

        clip->MultiplyScale(MivoVector2(elem.mScale, std::fabs(elem.mScale)));
        if (picture) {
            if (std::fabs(elem.mRotation) > kTurnedLimit)
                picture->MultiplyScale(kTurnedScale);
            picture->Rotate(elem.mRotation);
            picture->Translate(0.0f, kPictureLift);
        }
        clip->Translate(elem.mX, elem.mY);
        elem.mClip = stage->mClip->AddClone(clip);
        ++index;
    }
}

void TwoMatchingGame::OnElementClicked(int id)
{
    Stage* stage = GetCurrent();
    const int k = id - kFirstButtonId;
    if (stage == nullptr || mLocked || k < 0 || static_cast<size_t>(k) >= stage->mElements.size())
        return;
    Elem& elem = stage->mElements[static_cast<size_t>(k)];
    if (mSelected < 0) {
        mSelected = k;
        Highlight(elem);
        SpawnSelectParticles(elem);
        mOwner->PlaySound(kSelectSound);
        return;
    }
    Elem& selected = stage->mElements[static_cast<size_t>(mSelected)];
    if (mSelected == k) {
        Unhighlight(elem);
        mSelected = -1;
        return;
    }
    if (elem.mImage == selected.mImage) {
        Highlight(elem);
        SpawnSelectParticles(elem);
        const float arrival = PlayMatchAnimation(selected, elem);
        const Elem copy = elem;
        Commands().AddCommand(nsFunctionInfo::Transient([this, copy] { FillStageSlot(copy, true); }), 0.0f,
                              arrival - kSlotLead, false);
        LockStage();
        TwoMatchingMinigame* owner = mOwner;
        Commands().AddCommand(nsFunctionInfo::Transient([owner] { owner->OnMatchDone(); }), 0.0f, arrival, false);
        mOwner->PlaySound(kGoodMatchSound);
        mOwner->ReportMove(true);
        return;
    }
    Unhighlight(selected);
    ShakePair(selected, elem);
    mSelected = -1;
    mOwner->PlaySound(kBadMatchSound);
    mOwner->ReportMove(false);
}

const TwoMatchingGame::Elem& TwoMatchingGame::PairOf(const Stage& stage)
{
    const std::vector<Elem>& elements = stage.mElements;
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j)
            if (elements[i].mImage == elements[j].mImage)
                return elements[i];
    return elements.front();
}

bool TwoMatchingGame::FindPair(Elem*& first, Elem*& second)
{
    Stage* stage = GetCurrent();
    if (stage == nullptr)
        return false;
    std::vector<Elem>& elements = stage->mElements;
    for (size_t i = 0; i < elements.size(); ++i) {
        for (size_t j = i + 1; j < elements.size(); ++j) {
            if (elements[i].mImage == elements[j].mImage) {
                first = &elements[i];
                second = &elements[j];
                return true;
            }
        }
    }
    return false;
}

void TwoMatchingGame::LockStage()
{
    mOwner->ReportStageEnd();
    mSelected = -1;
    mLocked = true;
    Stage* stage = GetCurrent();
    if (stage == nullptr)
        return;
    for (Elem& elem : stage->mElements) {
        if (!elem.mButton)
            continue;
        DetachButton(elem);
        elem.mButton->SetDisabled(true);
        elem.mButton->SetVisible(false);
    }
}

void TwoMatchingGame::ScheduleNextStage()
{
    // The tutorial's last step and the pair's own match-done step may both ask; the stage moves on once.
    if (mNextStageCommand)
        return;
    const unsigned int next = mCurrentStage + 1;
    mNextStageCommand = Commands().AddCommand(nsFunctionInfo::Transient([this, next] { SetStage(next); }), 0.0f,
                                              kNextStageDelay, false);
}

void TwoMatchingGame::SetStage(unsigned int index)
{
    mNextStageCommand.reset();
    mOwner->ReportStageStarted();
    mCurrentStage = index;
    if (index < mStages.size())
        StartStage();
    else if (mOnAllStagesDone)
        mOnAllStagesDone();
}

void TwoMatchingGame::RestoreProgress(unsigned int saved)
{
    if (mStages.empty() || saved >= mStages.size())
        return;
    SetStage(saved);
    if (mStages[saved].mElements.empty())
        return;
    for (unsigned int k = 0; k < saved; ++k) {
        // An earlier stage without elements has nothing to show in its slot.
        if (mStages[k].mElements.empty())
            continue;
        mCurrentStage = k;
        // The slot shows again what the player's match put there: the picture of the stage's pair (its first
        // element would be a picture that never filled it, unless the pair comes first).
        FillStageSlot(PairOf(mStages[k]), false);
    }
    mCurrentStage = saved;
}

} // namespace Mivo
