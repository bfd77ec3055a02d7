// HiddenObjectsList: entries, the pulse and flight of picked items, counting, the misclick penalty, the panel's
// layout and drawing, and the saved form.
#include "game/core/HiddenObjectsList.h"

#include "app/MivoAppBase.h"
#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtrLoad.h"
#include "game/core/Item.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "resources/ArchiveSupport.h"
#include "resources/ResourceManager.h"
#include "scene/Path.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "game/core/SoundIds.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace Mivo {

const char* const SND_COMMON_HO_START = Snd::SND_COMMON_HO_START;
const char* const SND_COMMON_HO_FINISH = Snd::SND_COMMON_HO_FINISH;
const char* const SOUND_PENALTY = Snd::SOUND_PENALTY;

// While this is null, text measures zero wide and zero high, and Draw leaves out the text and its
// background.
Font* HiddenObjectsList::sFont = nullptr;
Image* HiddenObjectsList::sCrossOut = nullptr;
// Panel size shared by all lists. Arrange reads it, so a list already arranged keeps its old
// layout until Arrange runs again.
int HiddenObjectsList::sPanelWidth = 710;
int HiddenObjectsList::sPanelHeight = 50;

namespace {

constexpr float kPi = 3.1415927f;
// Added at the top of the pulse, so an item grows to 1.3 times its size.
constexpr float kPulseGrowth = 0.3f;
// Pixels per hundredth of a second of a flying item, and the distance over which it slows down.
constexpr float kFlightStep = 8.0f;
constexpr float kSlowDistance = 100.0f;
// A flying item shrinks until its diagonal fits this.
constexpr float kLandingDiagonal = 150.0f;
// Taken off once per update and not scaled by the time passed, unlike the flight step.
constexpr float kShrinkStep = 0.02f;
constexpr float kTargetShiftX = 10.0f;
// Holds even when the columns do not fit the panel, so neighbouring columns do not touch.
constexpr int kMinColumnSpacing = 5;
// Control points of the penalty's curve keep this far from the other points.
constexpr float kControlPointGap = 20.0f;
// Bounds the search for a point: after this many tries the last one is used even if it is too
// close.
constexpr int kControlPointTries = 1000;

float Distance(const MivoVector2& a, const MivoVector2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// 220 to 290 pixels in steps of 10.
float ThrowDistance()
{
    return static_cast<float>((std::rand() % 8) * 10 + 220);
}

// A random point between a and b in either order, in hundredths of the span and without its far
// end. For 100 and 320 it runs from 100 to 100 + 99 * 2.2 = 317.8.
float PointInside(float a, float b)
{
    const float low = std::min(a, b);
    return low + static_cast<float>(std::rand() % 100) * std::fabs(b - a) / 100.0f;
}

} // namespace

// ---------------------------------------------------------------- construction

HiddenObjectsList::HiddenObjectsList(const std::string& name) : HiddenObjectsList(nullptr, name) {}

// mSelf stays empty here, because a shared pointer to the object does not exist yet. Create fills
// it, and the methods that hold on to the list during callbacks depend on that.
HiddenObjectsList::HiddenObjectsList(const std::shared_ptr<TakeUseGamesBase>& owner, const std::string& name)
    : mPosition(0.0f, 0.0f), mTextOrigin(16.0f, 16.0f), mRemaining(0), mClickCount(0), mRowsPerColumn(99),
      mColumnSpacing(0), mStrikeOffset(0), mStrikeOut(false), mRecolourFound(false), mActive(true), mStarted(false),
      mFinished(false), mShowCounts(true), mDrawBackground(true), mTextColor(0, 0, 0, 255),
      mFoundColor(255, 255, 255, 255), mName(name), mOwner(owner), mClickTimer(0.0f), mArranged(false)
{
}

// A search still running is closed as incomplete: its timer stops and the result is reported, but
// the completion handler is not called. mSelf can no longer be locked at this point, so Finish
// runs without its extra reference.
HiddenObjectsList::~HiddenObjectsList()
{
    if (mStarted)
        Finish(false);
}

std::shared_ptr<HiddenObjectsList> HiddenObjectsList::Create(const std::shared_ptr<TakeUseGamesBase>& owner,
                                                             const std::string& name)
{
    if (!owner)
        return nullptr;
    auto list = std::make_shared<HiddenObjectsList>(owner, name);
    // Set before the owner learns of the list, so that the list can already refer to itself when
    // it is registered.
    list->mSelf = list;
    owner->AddHiddenObjectsList(list);
    return list;
}

// An empty or unknown id clears the image, and Draw then leaves found entries without a line.
void HiddenObjectsList::SetCrossOutImage(const std::string& imageId)
{
    ResourceManager* resources = GetGlobalResourceManager();
    sCrossOut = resources != nullptr && !imageId.empty() && resources->HasImage(imageId) ? resources->GetImage(imageId)
                                                                                          : nullptr;
}

void HiddenObjectsList::SetPanelSize(int width, int height)
{
    sPanelWidth = width;
    sPanelHeight = height;
}

void HiddenObjectsList::SetRowsPerColumn(int rows)
{
    // Entries are laid out by division by this.
    mRowsPerColumn = std::max(rows, 1);
}

// ---------------------------------------------------------------- entries

void HiddenObjectsList::AddHiddenType(const std::string& label, const std::string& type, int count)
{
    count = std::max(count, 0);
    mTypes.push_back(sHiddenType{label, type, count, 0, std::wstring()});
    mRemaining += count;
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock())
        owner->AddHiddenObjectsList(mSelf);
}

void HiddenObjectsList::AddHiddenObject(const std::string& label, const std::string& type)
{
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock())
        owner->AddHiddenObjectsList(mSelf);
    // Objects with the same label share one line: three calls with one label give a single entry
    // with mCount 3, shown as "0/3". The type kept is that of the first call.
    for (sHiddenType& entry : mTypes) {
        if (entry.mLabel == label) {
            ++entry.mCount;
            ++mRemaining;
            return;
        }
    }
    mTypes.push_back(sHiddenType{label, type, 1, 0, std::wstring()});
    ++mRemaining;
}

// Counts the items accepted for this entry that have not landed yet. mFound does not include them.
int HiddenObjectsList::CountPending(int index) const
{
    int pending = 0;
    for (const sSizingItem& pulsing : mPulsing)
        pending += pulsing.mIndex == index ? 1 : 0;
    for (const sFloatingItem& flying : mFlying)
        pending += flying.mIndex == index ? 1 : 0;
    return pending;
}

// Finds the first entry of the type with room left. With mCount 2, mFound 1 and one item in
// flight, 1 + 1 < 2 fails when pending items count, so the search goes on to the next entry. A
// landing item passes false, since a place must not be refused because of others still on their
// way.
int HiddenObjectsList::FindOpenEntry(const std::string& type, bool countPending) const
{
    for (size_t i = 0; i < mTypes.size(); ++i) {
        const sHiddenType& entry = mTypes[i];
        if (entry.mType != type)
            continue;
        const int pending = countPending ? CountPending(static_cast<int>(i)) : 0;
        if (entry.mFound + pending < entry.mCount)
            return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------- the search

void HiddenObjectsList::Start()
{
    // A completed search cannot be started again; one closed as incomplete can.
    if (mFinished)
        return;
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    // Tied to the scene the player stands in at the first start and kept on later ones, until
    // Finish lets go of it. OnMisclick counts clicks in this scene alone.
    if (mScene.expired() && owner && owner->GetCurrentSubGame() != nullptr)
        mScene = owner->GetCurrentSubGame()->mScene;
    mStarted = true;
    if (owner) {
        // The finish sound at the start and the start sound at the finish: the game has always played them
        // this way round, and its sounds were made for it.
        owner->PlaySound(SND_COMMON_HO_FINISH, 0, 1.0, false);
        // The timer goes by the list's name, and Finish stops it by that same name, so lists with
        // one owner need different names.
        owner->StartTimer(mName);
    }
}

// Ends the search: true means everything was found and bars another Start, false leaves it open to
// one. The handler is called for true only, while the timer is stopped and reported both ways.
void HiddenObjectsList::Finish(bool complete)
{
    // The completion handler may drop the owner's last reference to the list.
    const std::shared_ptr<HiddenObjectsList> keep = mSelf.lock();
    // The flags change before the handler runs, so the handler sees a finished search, and the
    // destructor will not call Finish a second time.
    mStarted = false;
    mFinished = complete;
    mScene.reset();
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (complete && mOnAllFound) {
        // The owner's flag is cleared only if this is the list it currently holds, so finishing
        // one list does not disturb another.
        if (owner && owner->GetHiddenObjects().get() == this)
            owner->SetHiddenObjectsCreated(false);
        // Called through a copy, because the handler may call Clear or SetOnAllFound, which would
        // destroy the function while it runs.
        const Action handler = mOnAllFound;
        handler();
    }
    if (owner) {
        if (complete)
            owner->PlaySound(SND_COMMON_HO_START, 0, 1.0, false);
        StatsReportHiddenObjectsDone(complete, owner->StopTimer(mName));
    }
}

// Takes a picked item over if an open entry wants its type. On true the caller's pointer is empty
// and the list owns a reference until the item lands; on false the item and the pointer are
// unchanged. The count does not move yet: Land does that at the end of the flight.
bool HiddenObjectsList::TryPickItem(std::shared_ptr<Item>& item)
{
    const std::shared_ptr<HiddenObjectsList> keep = mSelf.lock();
    if (!mStarted || !item)
        return false;
    // Pending items count here, so two quick picks cannot both claim the last free place of an
    // entry.
    const int index = FindOpenEntry(item->GetType(), true);
    if (index < 0)
        return false;
    mPulsing.push_back(sSizingItem{item, 0.0f, index});
    item->ApplyState(Item::StateHidden, true);
    item->PlayPickSound();
    // The scene stops showing the item and the list draws it from now on, through
    // DrawFromContainer in Draw.
    item->SetHidden(true);
    item->SetDrawnByContainer(true);
    // The list's own copy was stored above, so this empties the caller's pointer without losing
    // the item.
    item.reset();
    // A correct pick breaks a run of misclicks.
    mClickCount = 0;
    return true;
}

// Counts one object at once, with no item, pulse or flight. Items still on their way are left out
// of the check for room.
bool HiddenObjectsList::CountFound(const std::string& type)
{
    const std::shared_ptr<HiddenObjectsList> keep = mSelf.lock();
    const int index = FindOpenEntry(type, false);
    if (index < 0)
        return false;
    ++mTypes[static_cast<size_t>(index)].mFound;
    const int before = mRemaining;
    mRemaining = std::max(mRemaining - 1, 0);
    // Tests for the step from 1 to 0, so the handler runs on the last object and not again when
    // mRemaining was 0 already.
    if (before == 1 && mOnAllFound) {
        const Action handler = mOnAllFound;
        handler();
    }
    return true;
}

void HiddenObjectsList::OnMisclick()
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    // Clicks count only while the list is running and shown, so none add up while the menu is
    // still changing over.
    if (!mStarted || !mActive || !owner)
        return;
    const TakeUseGamesBase::sSubGame* current = owner->GetCurrentSubGame();
    const std::shared_ptr<Scene> scene = mScene.lock();
    if (current == nullptr || !scene || current->mScene != scene)
        return;
    // The timer restarts on every click that gets this far, so the pause is measured between
    // neighbouring clicks and not from the first of a run.
    const float since = mClickTimer;
    mClickTimer = 0.0f;
    // A click after a pause only starts the count again: a slow, searching player is not punished.
    if (since > kMisclickPause) {
        mClickCount = 0;
        return;
    }
    // The click after a pause set the count to 0 and is not part of the run. With a limit of 3 the
    // penalty therefore comes on the third quick click after it, the fourth in all.
    if (++mClickCount < kMisclicksForPenalty)
        return;
    mClickCount = 0;
    ThrowPointer();
}

// Carries the pointer off along a random curve as the penalty. From (600, 100) with both distances
// 220, x turns negative and the end is (380, 320). Moving towards the middle by at most 290 pixels
// also keeps the end inside the area when the start was inside.
void HiddenObjectsList::ThrowPointer()
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    if (!owner)
        return;
    const MivoVector2 start = owner->GetPointerPosition();
    // Towards the middle of the 1024 x 768 area.
    float dx = ThrowDistance();
    float dy = ThrowDistance();
    if (start.x >= 512.0f)
        dx = -dx;
    if (start.y >= 384.0f)
        dy = -dy;
    const MivoVector2 end(start.x + dx, start.y + dy);
    // Control points come from the rectangle between start and end, so the curve does not bulge
    // out of it.
    const auto inside = [&] { return MivoVector2(PointInside(start.x, end.x), PointInside(start.y, end.y)); };
    MivoVector2 first = inside();
    for (int i = 0; i < kControlPointTries && (Distance(first, start) < kControlPointGap ||
                                               Distance(first, end) < kControlPointGap);
         ++i)
        first = inside();
    // Kept away from the first control point as well, so the two do not fall together.
    MivoVector2 second = inside();
    for (int i = 0; i < kControlPointTries &&
                    (Distance(second, start) < kControlPointGap || Distance(second, end) < kControlPointGap ||
                     Distance(second, first) < kControlPointGap);
         ++i)
        second = inside();
    const auto path = std::make_shared<cBezierPath>();
    path->mDuration = kPenaltyTime;
    path->AddPoint(start);
    path->AddPoint(first);
    path->AddPoint(second);
    path->AddPoint(end);
    // The path carries the same duration as the move, and the two need to stay equal for the
    // pointer to reach the end on time.
    owner->MoveCursorAlongPath(path, kPenaltyTime);
    owner->PlaySound(SOUND_PENALTY, 0, 1.0, false);
}

void HiddenObjectsList::UpdateF(float dt)
{
    // A landing can finish the search, and the handler may release the last other reference; this
    // one keeps the list alive until the update is over.
    const std::shared_ptr<HiddenObjectsList> keep = mSelf.lock();
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.lock();
    // While the owner is frozen nothing advances, the click timer included, so a frozen spell does
    // not count as a pause between clicks.
    if (owner && owner->IsFrozen())
        return;
    mClickTimer += dt;
    // Pulses go first, so an item whose pulse ends now already starts its flight in this update.
    UpdatePulsing(dt);
    UpdateFlying(dt);
}

void HiddenObjectsList::UpdatePulsing(float dt)
{
    for (size_t i = 0; i < mPulsing.size();) {
        sSizingItem& pulsing = mPulsing[i];
        pulsing.mTime += dt;
        // Capped so that a long frame cannot carry the sine past the end of the pulse.
        const float t = std::min(pulsing.mTime, kPulseTime);
        // Half a sine wave lasts two seconds: 1.3 at t = 1 and back to 1.0 at t = 2.
        pulsing.mItem->SetScale(1.0f + kPulseGrowth * std::sin(t * 0.5f * kPi));
        if (pulsing.mTime < kPulseTime) {
            ++i;
            continue;
        }
        // Copied out, because the erase below invalidates the reference to the element. The copy
        // also keeps the item alive between the two lists.
        const std::shared_ptr<Item> item = pulsing.mItem;
        const int index = pulsing.mIndex;
        item->ApplyState(Item::StateCarried, true);
        item->StartFloating();
        // Stored relative to the panel; UpdateFlying adds the panel's position on every step, so a
        // flight follows a panel that moves.
        MivoVector2 target = GetEntryPosition(index);
        target.x += kTargetShiftX;
        mFlying.push_back(sFloatingItem{item, target, 1.0f, index});
        // The next entry takes this index.
        mPulsing.erase(mPulsing.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void HiddenObjectsList::UpdateFlying(float dt)
{
    for (size_t i = 0; i < mFlying.size();) {
        sFloatingItem& flying = mFlying[i];
        Item& item = *flying.mItem;
        // Scaled by time: a frame of 0.02 seconds gives 16 pixels.
        float step = dt / 0.01f * kFlightStep;
        const MivoVector2 target(mPosition.x + flying.mTarget.x, mPosition.y + flying.mTarget.y);
        const MivoVector2 at = item.GetPosition();
        const float r = Distance(at, target);
        const float w = static_cast<float>(item.GetWidth());
        const float h = static_cast<float>(item.GetHeight());
        const float diagonal = std::sqrt(w * w + h * h);
        // Shrinking stops once the scale is down to 150 / diagonal. An item whose diagonal
        // measures 300 goes from 1.0 to about 0.5, in some 25 updates; one of 150 or less keeps
        // its size.
        if (diagonal > kLandingDiagonal && kLandingDiagonal / diagonal < flying.mScale) {
            flying.mScale -= kShrinkStep;
            item.SetScale(flying.mScale);
        }
        // Slows down in proportion to the distance: at 50 pixels a step of 8 becomes 4. The floor
        // of 1 pixel lets the item arrive instead of creeping closer for ever.
        if (r < kSlowDistance)
            step = std::max(r / kSlowDistance * step, 1.0f);
        // Moves along the straight line without overshooting. The division is sound because r is
        // at least 1 here: below 100 pixels the step is no smaller than 1, and otherwise r is 100
        // or more.
        if (r >= step) {
            item.MoveTo(at.x + (target.x - at.x) / r * step, at.y + (target.y - at.y) / r * step);
            ++i;
            continue;
        }
        // Land removes element i, so the index stays and the references above are dead afterwards.
        // The size is read again on each pass, since a completion handler may have emptied the
        // list.
        Land(i);
    }
}

void HiddenObjectsList::Land(size_t flight)
{
    // A copy, since the element is erased before its values are used.
    const sFloatingItem landed = mFlying[flight];
    landed.mItem->StopFloating();
    // Removed before counting, so the flight is gone by the time Finish calls the handler and
    // cannot land twice.
    mFlying.erase(mFlying.begin() + static_cast<std::ptrdiff_t>(flight));
    // Its own entry counts it; one that is full already (a damaged save) passes it to the next open one.
    int index = landed.mIndex;
    if (index < 0 || index >= static_cast<int>(mTypes.size()) ||
        mTypes[static_cast<size_t>(index)].mType != landed.mItem->GetType() ||
        mTypes[static_cast<size_t>(index)].mFound >= mTypes[static_cast<size_t>(index)].mCount)
        index = FindOpenEntry(landed.mItem->GetType(), false);
    // No entry has room for it, so the item is let go without being counted.
    if (index < 0)
        return;
    ++mTypes[static_cast<size_t>(index)].mFound;
    mRemaining = std::max(mRemaining - 1, 0);
    // The flag guards against finishing twice when another item lands after the last one was
    // counted.
    if (mRemaining == 0 && !mFinished)
        Finish(true);
}

// Items still pulsing or flying are let go without being counted. The completion handler goes too,
// so a list that is filled again needs a new one.
void HiddenObjectsList::Clear()
{
    mTypes.clear();
    mFlying.clear();
    mPulsing.clear();
    mOnAllFound = nullptr;
}

// Governs the text and the counting of misclicks. Picks, pulses and flights go on while the list
// is inactive, and Draw still shows the moving items.
void HiddenObjectsList::mSetActive(bool active)
{
    mActive = active;
}

// ---------------------------------------------------------------- layout

std::wstring HiddenObjectsList::GetEntryText(const sHiddenType& entry) const
{
    MivoAppBase* app = GetMivoApp();
    // Without an application the label itself is shown, widened character by character, in place
    // of the string it stands for.
    std::wstring text = app != nullptr ? app->GetString(entry.mLabel)
                                       : std::wstring(entry.mLabel.begin(), entry.mLabel.end());
    // A single object needs no counter; one found of three reads " 1/3" after the name.
    if (mShowCounts && entry.mCount > 1) {
        wchar_t counter[32];
        std::swprintf(counter, sizeof(counter) / sizeof(counter[0]), L" %d/%d", static_cast<int>(entry.mFound),
                      static_cast<int>(entry.mCount));
        text += counter;
    }
    return text;
}

// Rounds up: 7 entries in columns of 3 give (7 + 2) / 3 = 3. An empty list has no columns.
int HiddenObjectsList::GetColumnCount() const
{
    const int entries = static_cast<int>(mTypes.size());
    return (entries + mRowsPerColumn - 1) / mRowsPerColumn;
}

// Returns the widest text of the column in whole pixels, or -1 for a column that has no entries.
int HiddenObjectsList::GetColumnWidth(int column) const
{
    const int first = column * mRowsPerColumn;
    const int last = std::min(first + mRowsPerColumn, static_cast<int>(mTypes.size()));
    if (column < 0 || first >= last)
        return -1;
    int widest = 0;
    for (int i = first; i < last; ++i) {
        // Measured with the widest counter it starts with.
        const sHiddenType& entry = mTypes[static_cast<size_t>(i)];
        MivoAppBase* app = GetMivoApp();
        std::wstring text = app != nullptr ? app->GetString(entry.mLabel)
                                           : std::wstring(entry.mLabel.begin(), entry.mLabel.end());
        if (mShowCounts && entry.mCount > 1)
            text += L" 0/0";
        float width = 0.0f;
        if (sFont != nullptr)
            for (wchar_t ch : text)
                width += sFont->CharWidth(ch);
        widest = std::max(widest, static_cast<int>(width));
    }
    return widest;
}

// Text widths alone; the callers add the spacing between columns and the margins.
int HiddenObjectsList::GetTotalWidth() const
{
    int total = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        total += GetColumnWidth(c);
    return total;
}

// Fits the entries to the panel by changing the text origin and the column spacing. Call it again
// after entries, font, rows per column or panel size change, because nothing else here does so
// except load.
void HiddenObjectsList::Arrange()
{
    mArranged = true;
    const int columns = GetColumnCount();
    if (columns == 1) {
        mColumnSpacing = 0;
        // A single column is centred: a text 210 wide in a panel of 710 starts at 250.
        mTextOrigin.x = (static_cast<float>(sPanelWidth) - static_cast<float>(GetColumnWidth(0))) * 0.5f;
    } else {
        // The free room is shared among the gaps. With a margin of 16 and three columns 400 wide
        // in all, 710 - 32 - 400 = 278, which makes two gaps of 139.
        const float room = static_cast<float>(sPanelWidth) - 2.0f * mTextOrigin.x - static_cast<float>(GetTotalWidth());
        mColumnSpacing = std::max(static_cast<int>(room / static_cast<float>(columns - 1)), kMinColumnSpacing);
    }
    // No column is taller than this: a list shorter than one column uses its own length.
    const int rows = std::min(static_cast<int>(mTypes.size()), mRowsPerColumn);
    const float lineHeight = sFont != nullptr ? sFont->GetHeight() : 0.0f;
    // Centres the rows vertically: two rows of 20 in a panel of 50 start at 5. Rows taller than
    // the panel give a negative start and stick out evenly above and below.
    mTextOrigin.y = (static_cast<float>(sPanelHeight) - lineHeight * static_cast<float>(rows)) * 0.5f;
}

// Entries fill a column downwards before the next begins: with 3 rows, index 7 is row 1 of column
// 2. The result is relative to the panel, and y includes the font's ascent, so it is not the top
// of the text.
MivoVector2 HiddenObjectsList::GetEntryPosition(int index) const
{
    const int row = index % mRowsPerColumn;
    const int column = index / mRowsPerColumn;
    float x = mTextOrigin.x;
    for (int c = 0; c < column; ++c)
        x += static_cast<float>(GetColumnWidth(c) + mColumnSpacing);
    float y = mTextOrigin.y;
    if (sFont != nullptr)
        y += sFont->GetHeight() * static_cast<float>(row) + sFont->GetAscent() - sFont->GetAscentPadding();
    return MivoVector2(x, y);
}

// ---------------------------------------------------------------- drawing

void HiddenObjectsList::Draw(Graphics* g, const MivoTransform2D& m)
{
    if (g == nullptr)
        return;
    Graphics& gui = *GuiGraphics::GetInstance(g);
    // The flights aim at where the list was drawn last.
    mPosition = m.GetTranslation();
    if (mActive && mStarted && sFont != nullptr) {
        // The texts are made again on every draw, as counters change when items land.
        for (sHiddenType& entry : mTypes)
            entry.mText = GetEntryText(entry);
        gui.SetColor(Color(0, 0, 0, 96));
        gui.SetDrawMode(0);
        gui.SetColorizeImages(true);
        gui.SetBlendEnabled(true);
        gui.SetSnapToPixels(false);
        gui.SetFont(sFont);
        const int entries = static_cast<int>(mTypes.size());
        const float lineHeight = sFont->GetHeight();
        if (mDrawBackground) {
            const int columns = GetColumnCount();
            // Spacing lies between columns only, so there is one gap fewer than columns, and the
            // margin counts once on each side.
            const float width =
                static_cast<float>(GetTotalWidth() + (columns - 1) * mColumnSpacing) + 2.0f * mTextOrigin.x;
            const float height =
                lineHeight * static_cast<float>(std::min(entries, mRowsPerColumn)) + 2.0f * mTextOrigin.y;
            gui.FillRect(mPosition.x, mPosition.y, width, height);
        }
        for (int i = 0; i < entries; ++i) {
            sHiddenType& entry = mTypes[static_cast<size_t>(i)];
            const MivoVector2 at = GetEntryPosition(i);
            const float x = mPosition.x + at.x;
            const float y = mPosition.y + at.y;
            const bool found = entry.mFound == entry.mCount;
            gui.SetColor(found && mRecolourFound ? mFoundColor : mTextColor);
            gui.DrawString(entry.mText, x, y, -1, nullptr);
            if (found && mStrikeOut && sCrossOut != nullptr) {
                gui.SetColor(Color(255, 255, 255, 255));
                gui.SetDrawMode(0);
                gui.SetColorizeImages(true);
                gui.SetBlendEnabled(true);
                gui.SetLinearFilter(true);
                gui.SetSnapToPixels(false);
                gui.SetWrapMode(1);
                // Stretched to the width of the text but kept at the image's own height. It sits
                // 12 pixels above the text's y, shifted by mStrikeOffset.
                gui.DrawImageStretched(sCrossOut, x, y - 12.0f + static_cast<float>(mStrikeOffset),
                                       sFont->StringWidth(entry.mText), sCrossOut->GetHeight());
            }
        }
    }
    // Outside the check above and after the text, so items on their way stay visible on top of the
    // panel even while the list is inactive.
    for (const sSizingItem& pulsing : mPulsing)
        pulsing.mItem->DrawFromContainer(&gui);
    for (const sFloatingItem& flying : mFlying)
        flying.mItem->DrawFromContainer(&gui);
}

// ---------------------------------------------------------------- saved form

template <class Archive>
void HiddenObjectsList::sHiddenType::serialize(Archive& ar, const unsigned int)
{
    // mText is left out, since Draw builds it before using it.
    ar& mLabel& mType& mCount& mFound;
}

template <class Archive>
void HiddenObjectsList::sSizingItem::serialize(Archive& ar, const unsigned int)
{
    ar& mItem& mTime& mIndex;
}

template <class Archive>
void HiddenObjectsList::sFloatingItem::serialize(Archive& ar, const unsigned int)
{
    // The index is not stored with a flight; load works it out again from the item's type.
    ar& mItem& mTarget& mScale;
}

// load must read the same fields in the same order, so a new field goes into both at the same
// place.
template <class Archive>
void HiddenObjectsList::save(Archive& ar, const unsigned int) const
{
    ar << boost::serialization::base_object<TRenderable>(*this);
    ar << mPosition << mTextOrigin << mTypes << mFlying << mPulsing;
    ar << mRemaining << mClickCount << mRowsPerColumn << mColumnSpacing;
    ar << mStrikeOut << mRecolourFound << mActive;
    ar << mStarted << mFinished << mShowCounts << mDrawBackground;
    nsFunctionInfo::SaveFunctor(ar, mOnAllFound);
    ar << mExtraText << mTextColor << mFoundColor << mName << mOwner << mSelf << mClickTimer << mScene
       << mStrikeOffset << mArranged;
}

template <class Archive>
void HiddenObjectsList::load(Archive& ar, const unsigned int)
{
    ar >> boost::serialization::base_object<TRenderable>(*this);
    ar >> mPosition >> mTextOrigin >> mTypes >> mFlying >> mPulsing;
    ar >> mRemaining >> mClickCount >> mRowsPerColumn >> mColumnSpacing;
    ar >> mStrikeOut >> mRecolourFound >> mActive;
    ar >> mStarted >> mFinished >> mShowCounts >> mDrawBackground;
    nsFunctionInfo::LoadFunction(ar, mOnAllFound);
    ar >> mExtraText >> mTextColor >> mFoundColor >> mName;
    LoadStoredWeakPtr(ar, mOwner);
    ar >> mSelf >> mClickTimer >> mScene >> mStrikeOffset >> mArranged;
    // Layout divides by this, and a stored 0 would bring a division by zero.
    mRowsPerColumn = std::max<int32_t>(mRowsPerColumn, 1);
    // A damaged archive must not leave holes or entries out of range.
    mPulsing.erase(std::remove_if(mPulsing.begin(), mPulsing.end(), [](const sSizingItem& p) { return !p.mItem; }),
                   mPulsing.end());
    mFlying.erase(std::remove_if(mFlying.begin(), mFlying.end(), [](const sFloatingItem& f) { return !f.mItem; }),
                  mFlying.end());
    for (sSizingItem& pulsing : mPulsing) {
        // The index points into the entries just read. One out of range is replaced by an open
        // entry of the item's type, or by -1 if there is none.
        if (pulsing.mIndex < 0 || pulsing.mIndex >= static_cast<int32_t>(mTypes.size()))
            pulsing.mIndex = FindOpenEntry(pulsing.mItem->GetType(), false);
        pulsing.mItem->SetDrawnByContainer(true);
    }
    // Each flight counts for the first entry of its type that still has room for it.
    for (sFloatingItem& flying : mFlying) {
        // Cleared first so that CountPending does not count this flight against its own entry.
        flying.mIndex = -1;
        flying.mIndex = FindOpenEntry(flying.mItem->GetType(), true);
        flying.mItem->SetDrawnByContainer(true);
    }
    // Measured anew with the current font and panel size, which may differ from those in use when
    // the state was saved.
    if (mArranged)
        Arrange();
}

// The bodies of save and load live in this file, so each archive type used elsewhere has to be
// instantiated here.
template void HiddenObjectsList::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                                       const unsigned int) const;
template void HiddenObjectsList::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&,
                                                                       const unsigned int);

// HOSubgame passes this method to the menu through Bind, as a named handler and not a transient
// one.
MIVO_REGISTER_HANDLER(HiddenObjectsList, mSetActive);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::HiddenObjectsList)
