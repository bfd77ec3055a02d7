// SightChecks: what a player would see wrong in the frame a click by sight is chosen from, over any game fixture
// that draws with OpenGL: a carried item drawn outside the HUD's inventory strip, a part of the HUD drawn over the
// object about to be clicked, a lesson's pointer left standing over a board that takes input, a lesson that waits for
// one click pointing elsewhere than the click's target (its arrow as drawn, too) or covering it, or the board's
// question and pieces, with its text; a lesson's mouse picture drawn over another thing a player can click (in a
// location or on a board); a place drawn as it stood before: the picture of a
// thing taken out of play still named, one still in play no longer drawn, or an outline without words across a
// thing to click or round one where a thing out of play stood; words a player reads a thing by covered or dimmed by
// another picture (what was set into it, a glow, a pointer's hover look, a pointer anywhere on its slide and bob), or
// by the count written over a stack in the inventory strip, or running into another picture's words, or written in
// an ink too close to the colour they stand on; a minigame's pointer or a way's arrow hovering in another shape; two
// things' pictures drawn over each other where a click goes to the other; a picture without words in no named place,
// where a click goes to the screen itself; or a picture with words a place draws after a continue that play did not
// draw.
#pragma once

#include "SceneryLooks.h"

#include "base/IZoomManager.h"
#include "base/System.h"
#include "game/core/BaseObjectTable.h"
#include "game/core/BaseObject.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationBase.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"
#include "support/TextBoxes.h"
#include "support/WidgetPictures.h"
#include "tools/qm-data/Rotate.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <typeinfo>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Mivo {

template <class Base>
class SightChecks : public Base {
protected:
    // From now on every click by sight checks its frame first.
    void CheckFramesBeforeClicks()
    {
        // The HUD's notebook button shows its opening, closing and flashing animations in its place.
        this->Pictures().AddLook("IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_OPEN", kNoteFrames);
        this->Pictures().AddLook("IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_CLOSED", kNoteFrames);
        this->Pictures().AddLook("IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_FLASH");
        this->SetFrameCheck([this](const SeenFrame& frame, Widget& target) { return FrameFaults(frame, target); });
    }

    // From now on, at each click frame, a thing of the place whose picture the frame shows while its object takes
    // no clicks yet is clicked once, with nothing in hand, on its picture: a player sees something to click there,
    // and the click must answer in words.
    void CheckWaitingThingsAnswer() { mCheckWaiting = true; }

    std::vector<std::string> FrameFaults(const SeenFrame& frame, Widget& target)
    {
        std::vector<std::string> faults;
        const auto top = std::dynamic_pointer_cast<GamesBase>(this->App().GetTopScreen());
        if (!top)
            return faults;
        CheckLessonAim(*top, target, faults);
        CheckLessonArrowWords(*top, target, faults);
        CheckLessonPointer(*top, target, faults);
        CheckLessonMouse(*top, frame, target, faults);
        CheckLessonBox(*top, frame, faults);
        CheckCoveredThings(*top, frame, faults);
        CheckUnnamedPictures(*top, frame, faults);
        CheckInkContrast(*top, faults);
        if (std::exchange(mContinued, false))
            for (const std::string& id : DrawnIds())
                if (mBeforeQuit.count(id) == 0)
                    faults.push_back(id + " is drawn after a continue and was not drawn in play before the quit");
        if (const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(top)) {
            CheckInventoryStrip(*location, frame, faults);
            CheckHudBeside(*location, frame, target, faults);
            CheckTexts(*location, faults);
            std::vector<std::string> state;
            CheckPlaceFollowsState(*location, frame, target, state);
            if (mCheckWaiting)
                CheckWaitingThings(*location, frame, faults);
            for (std::string& fault : state)
                if (NotMendedYet(*top, fault))
                    std::cout << "not mended yet: " << fault << "\n";
                else
                    faults.push_back(std::move(fault));
        }
        return faults;
    }

public:
    // Before a quit: what the location draws now, to be seen again after its continue.
    void NoteBeforeQuit()
    {
        mBeforeQuit = DrawnIds();
        mContinued = false;
    }
    // After the continue, its first frame check looks at what the location draws then: a picture a continue shows
    // that play did not show just before the quit (a thing of a later step, a bar of a board) is told.
    void NoteContinued() { mContinued = true; }

protected:

    // The faults of the lesson's mouse picture alone (see CheckLessonMouse), for a test that clicks otherwise.
    std::vector<std::string> LessonMouseFaults(GamesBase& top, const SeenFrame& frame, Widget& target)
    {
        std::vector<std::string> faults;
        CheckLessonMouse(top, frame, target, faults);
        return faults;
    }

    // The faults of the lesson's arrow: at either end of its bob, its picture (where it is opaque, turned as it is
    // drawn) lies over no picture of another thing than the one it points at.
    std::vector<std::string> LessonArrowFaults(GamesBase& top, Widget& target)
    {
        std::vector<std::string> faults;
        static const char* const kArrowImage = "IMAGE_ARROW";
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        const std::shared_ptr<HintArrow> arrow = top.GetObjectArrow();
        ResourceManager* resources = GetGlobalResourceManager();
        const Image* picture =
            resources != nullptr && resources->HasImage(kArrowImage) ? resources->GetImage(kArrowImage) : nullptr;
        if (!manager || !arrow || !arrow->GetHint() || !arrow->GetHint()->IsShowing() || picture == nullptr)
            return faults;
        const float width = static_cast<float>(picture->GetWidth());
        const float height = static_cast<float>(picture->GetHeight());
        float nx = arrow->GetTargetX() - arrow->GetFrameX();
        float ny = arrow->GetTargetY() - arrow->GetFrameY();
        const float length = std::sqrt(nx * nx + ny * ny);
        if (length <= 0.0f)
            return faults;
        nx /= length;
        ny /= length;
        std::vector<std::pair<Widget*, int>> under;
        for (const float bob : {-1.0f, 1.0f}) {
            float tipX = 0.0f, tipY = 0.0f;
            if (!arrow->GetArrowTip(bob, tipX, tipY))
                continue;
            // The picture points up before its turn: its top edge's middle is the tip.
            const float centreX = tipX - nx * height * 0.5f;
            const float centreY = tipY - ny * height * 0.5f;
            for (int v = 0; v < static_cast<int>(height); v += 2)
                for (int u = 0; u < static_cast<int>(width); u += 2) {
                    if (!this->Pictures().ImageOpaqueAt(kArrowImage, u, v))
                        continue;
                    const float a = static_cast<float>(u) - width * 0.5f;
                    const float b = static_cast<float>(v) - height * 0.5f;
                    const int x = static_cast<int>(std::lround(centreX - ny * a - nx * b));
                    const int y = static_cast<int>(std::lround(centreY + nx * a - ny * b));
                    CountPictured(top, *manager, x, y, under);
                }
        }
        const std::shared_ptr<Widget> waited = top.GetZoomObject();
        for (const auto& [widget, points] : under)
            if (widget != &target && widget != waited.get() && points > kMouseOverPoints)
                faults.push_back("the lesson's arrow to (" + std::to_string(int(arrow->GetTargetX())) + ", " +
                                 std::to_string(int(arrow->GetTargetY())) + ") lies over " + std::to_string(points) +
                                 " points of the picture of " + NameOf(*widget) + " at " + Where(*widget));
        return faults;
    }

private:
    bool mCheckWaiting = false;
    // The things of a place (by its location, place and name) already clicked while they waited for their step.
    std::set<std::string> mTriedWaiting;

    // Whether two colours of a frame (0xRRGGBB) differ clearly in one channel at least.
    static bool ColoursApart(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16}) {
            const int ca = static_cast<int>((a >> shift) & 0xFFu);
            const int cb = static_cast<int>((b >> shift) & 0xFFu);
            if (std::abs(ca - cb) > 40)
                return true;
        }
        return false;
    }

    // One thing at most per frame: the click and its words change the frame the script's own click was chosen
    // from, and the words are let fade before the script goes on.
    void CheckWaitingThings(TakeUseGamesBase& location, const SeenFrame& frame, std::vector<std::string>& faults)
    {
        TakeUseGamesBase::sSubGame* place = location.GetCurrentSubGame();
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        const std::shared_ptr<Hint> words = location.GetHintHint();
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        // A message already shown, or something over the place: the click's answer could not be told.
        if (place == nullptr || frame.Empty() || manager == nullptr || !words || words->IsActive() ||
            location.GetCarried() || location.IsObjectZoomActive() ||
            (hud && (hud->IsMenuOpen() || hud->IsTrophyPopupShown())) ||
            (location.GetPanelHint() && location.GetPanelHint()->IsActive()))
            return;
        const std::string key =
            std::string(typeid(location).name()) + "/" + std::to_string(location.GetCurrentSubGameIndex()) + "/";
        for (const std::shared_ptr<BaseObject>& object : place->mObjects) {
            if (!object || dynamic_cast<Item*>(object.get()) != nullptr || object->GetOwner() != &location ||
                object->IsActive() || !object->IsShown() || mTriedWaiting.count(key + object->GetName()) > 0)
                continue;
            const std::shared_ptr<ButtonEx> button = object->GetButton();
            if (!button || !this->Pictures().HasPicture(*button))
                continue;
            // Where the frame shows its picture and a press goes to the place itself, no live thing over it.
            const TPoint<int> corner = button->GetAbsPos();
            int opaque = 0;
            int shown = 0;
            // The colours the frame shows where the picture matches: a picture of one flat colour matches a wall
            // of that colour where nothing is drawn, while a drawn thing shows its outline or words beside it.
            std::optional<uint32_t> firstColour;
            bool twoColours = false;
            std::optional<TPoint<int>> at;
            for (int y = 2; y < button->mHeight; y += 4)
                for (int x = 2; x < button->mWidth; x += 4) {
                    if (!this->Pictures().OpaqueAt(*button, x, y))
                        continue;
                    ++opaque;
                    const int px = corner.mX + x;
                    const int py = corner.mY + y;
                    if (!this->Pictures().ShowsAt(*button, frame, px, py, x, y))
                        continue;
                    ++shown;
                    if (const std::optional<uint32_t> seen = frame.At(px, py)) {
                        if (!firstColour)
                            firstColour = *seen;
                        else if (!twoColours)
                            twoColours = ColoursApart(*firstColour, *seen);
                    }
                    if (!at && object->CoversPoint(static_cast<float>(px), static_cast<float>(py)) &&
                        manager->GetWidgetAt(px, py, nullptr, nullptr) == static_cast<Widget*>(&location))
                        at = TPoint<int>(px, py);
                }
            // A thing its scene does not draw now (a door not yet found) is not seen.
            if (!at || shown < 3 || shown * 5 < opaque || !twoColours)
                continue;
            // A thing is seen by its words: where its picture writes them, the frame shows their ink.
            const std::string& imageId =
                button->mButtonImageId.empty() ? button->mHitMaskImageId : button->mButtonImageId;
            const std::vector<WidgetPictures::WordPoint> wordPoints = this->Pictures().ImageWordPoints(imageId);
            size_t inked = 0;
            for (const WidgetPictures::WordPoint& point : wordPoints)
                if (const std::optional<uint32_t> seen = frame.At(corner.mX + point.mX, corner.mY + point.mY))
                    inked += ColoursApart(*seen, point.mInk) ? 0 : 1;
            if (inked * 2 < wordPoints.size())
                continue;
            mTriedWaiting.insert(key + object->GetName());
            this->Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
            this->RunFor(0.5f);
            if (!words->IsActive() || words->GetText().empty())
                faults.push_back(NameOf(*button) + " at " + Where(*button) + " is drawn and takes no click yet; a " +
                                 "click on its picture at " + std::to_string(at->mX) + ", " + std::to_string(at->mY) +
                                 " says nothing");
            for (int wait = 0; wait < 40 && words->IsActive(); ++wait)
                this->RunFor(0.25f);
            return;
        }
    }

    // Per object of a place (by its location, place and name): whether it was seen in play, and since when (game
    // seconds) its picture has been seen out of step with its state, at how many frame checks in a row. A picture
    // fading in or out, or changed a moment later, is out of step for a moment: only a state that lasts counts.
    struct sSeenObject {
        bool mInPlay = false;
        int mOutOfStep = 0;
        float mSince = 0.0f;
        bool mTold = false;
        // The other pictures drawn at its place when it was last seen in play: what it named there.
        std::set<std::string> mAt;
    };
    static constexpr float kLastingSeconds = 3.0f;

    // Counts one more check out of step (or none); whether the object has been out of step long enough to tell,
    // once.
    bool OutOfStep(sSeenObject& seen, bool out)
    {
        if (!out) {
            seen.mOutOfStep = 0;
            return false;
        }
        if (seen.mOutOfStep++ == 0)
            seen.mSince = this->Now();
        if (seen.mOutOfStep < 2 || this->Now() - seen.mSince < kLastingSeconds || seen.mTold)
            return false;
        seen.mTold = true;
        return true;
    }
    std::map<std::string, sSeenObject> mSeenObjects;

    // What the place draws follows its state: an object once in play and then disabled or hidden whose place lost
    // a picture it stood on (a fence cut, a grille gone) leaves no outline of its own behind, which would name what
    // is no longer there (an outline may stay over what stays, as over a painting already looked at); an object in play is seen where it can be clicked, as the click
    // on one of the place's objects finds the place open to clicks; and an outline without words (scenery) does not
    // cross a thing a player can click.
    void CheckPlaceFollowsState(TakeUseGamesBase& location, const SeenFrame& frame, Widget& target,
                                std::vector<std::string>& faults)
    {
        TakeUseGamesBase::sSubGame* place = location.GetCurrentSubGame();
        if (place == nullptr || frame.Empty())
            return;
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        const BaseObject* clicked = ObjectOf(target);
        // Something lies over the place, or takes the clicks (a message's layer): what it covers is not judged.
        const bool covered = clicked == nullptr || clicked->GetOwner() != &location ||
                             location.IsObjectZoomActive() || (hud && (hud->IsMenuOpen() || hud->IsTrophyPopupShown())) ||
                             (location.GetPanelHint() && location.GetPanelHint()->IsActive());
        // By the place's index: a location that comes back from a minigame is built anew from its save.
        const std::string key = std::string(typeid(location).name()) + "/" +
                                std::to_string(location.GetCurrentSubGameIndex()) + "/";
        for (const std::shared_ptr<BaseObject>& object : place->mObjects) {
            if (!object || dynamic_cast<Item*>(object.get()) != nullptr || object->GetOwner() != &location)
                continue;
            const std::shared_ptr<ButtonEx> button = object->GetButton();
            if (!button)
                continue;
            if (!this->Pictures().HasPicture(*button))
                continue;
            sSeenObject& seen = mSeenObjects[key + object->GetName()];
            const bool inPlay = object->IsActive() && object->IsShown();
            if (inPlay) {
                seen.mInPlay = true;
                seen.mAt = DrawnAt(*place, *button);
                const TPoint<int> corner = button->GetAbsPos();
                if (OutOfStep(seen, !covered && !this->SeenPointOf(*button, frame, corner.mX + button->mWidth / 2,
                                                                    corner.mY + button->mHeight / 2)))
                    faults.push_back(NameOf(*button) + " at " + Where(*button) +
                                     " is in play and no point of it shows its picture where it can be hit");
                continue;
            }
            if (!seen.mInPlay || !OpenOutline(button->mHitMaskImageId, button->mWidth, button->mHeight))
                continue;
            const std::set<std::string> now = DrawnAt(*place, *button);
            const bool lost = std::any_of(seen.mAt.begin(), seen.mAt.end(),
                                          [&now](const std::string& id) { return now.count(id) == 0; });
            if (OutOfStep(seen, lost && StillDrawn(*place, *button)))
                faults.push_back(NameOf(*button) + " at " + Where(*button) +
                                 " was taken out of play and its picture still shows");
        }
        if (place->mScene)
            CheckBareOutlines(*place, faults);
    }

    // Whether a shown clip of the place draws the button's own picture (its hit image, or its state image) over
    // its box: an image, or a fader not faded out.
    static bool StillDrawn(TakeUseGamesBase::sSubGame& place, ButtonWidget& button)
    {
        std::vector<std::string> own;
        for (const std::string* id : {&button.mHitMaskImageId, &button.mButtonImageId})
            if (!id->empty())
                own.push_back(*id);
        bool drawn = false;
        ForEachDrawn(place, button, [&](const std::string& id, const sTextBox&, float) {
            drawn = drawn || std::find(own.begin(), own.end(), id) != own.end();
        });
        return drawn;
    }

    // The other pictures the place draws at the button's place: most of each inside its box.
    static std::set<std::string> DrawnAt(TakeUseGamesBase::sSubGame& place, ButtonWidget& button)
    {
        std::set<std::string> at;
        ForEachDrawn(place, button, [&](const std::string& id, const sTextBox& box, float inside) {
            if (id != button.mHitMaskImageId && id != button.mButtonImageId && inside * 2.0f > box.Area())
                at.insert(id);
        });
        return at;
    }

    // Each picture a shown clip of the place draws over the button's box (an image, or a fader not faded out),
    // with its box and the area of it inside the button's.
    template <class Each>
    static void ForEachDrawn(TakeUseGamesBase::sSubGame& place, ButtonWidget& button, const Each& each)
    {
        if (!place.mScene || !place.mScene->GetRoot())
            return;
        const TPoint<int> corner = button.GetAbsPos();
        const sTextBox at{static_cast<float>(corner.mX), static_cast<float>(corner.mY),
                          static_cast<float>(corner.mX + button.mWidth), static_cast<float>(corner.mY + button.mHeight)};
        ForEachShownClip(*place.mScene, [&](const std::shared_ptr<ClipBase>& clip) {
            if (clip->GetFinalColor().mAlpha == 0)
                return;
            std::string id;
            float width = 0.0f, height = 0.0f;
            if (!ShownClipPicture(*clip, id, width, height) || !clip->GetTransform())
                return;
            const MivoVector2 centre = clip->GetTransform()->GetWorldTransform().GetTranslation();
            const sTextBox box{centre.x - width / 2.0f, centre.y - height / 2.0f, centre.x + width / 2.0f,
                               centre.y + height / 2.0f};
            const float w = std::min(box.mRight, at.mRight) - std::max(box.mLeft, at.mLeft);
            const float h = std::min(box.mBottom, at.mBottom) - std::max(box.mTop, at.mTop);
            if (w > 0.0f && h > 0.0f)
                each(id, box, w * h);
        });
    }

    // Every shown picture of the place that is an outline without words (an open middle with nothing written in it)
    // must not cross the box of an object in play: a player takes it for that thing's frame. One standing on an
    // object's own box (the opened chest under the chest's outline) is named by that object.
    void CheckBareOutlines(TakeUseGamesBase::sSubGame& place, std::vector<std::string>& faults)
    {
        std::vector<std::pair<BaseObject*, sTextBox>> boxes;
        for (const std::shared_ptr<BaseObject>& object : place.mObjects) {
            const std::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
            if (!button || dynamic_cast<Item*>(object.get()) != nullptr)
                continue;
            const TPoint<int> corner = button->GetAbsPos();
            boxes.push_back({object.get(), {static_cast<float>(corner.mX), static_cast<float>(corner.mY),
                                            static_cast<float>(corner.mX + button->mWidth),
                                            static_cast<float>(corner.mY + button->mHeight)}});
        }
        ForEachShownClip(*place.mScene, [&](const std::shared_ptr<ClipBase>& clip) {
            // An image, or a fader not faded out (the doors an opening leaves).
            std::string id;
            float width = 0.0f, height = 0.0f;
            if (clip->GetFinalColor().mAlpha == 0 || !ShownClipPicture(*clip, id, width, height) ||
                !clip->GetTransform() ||
                !BareOutline(id, static_cast<int>(width), static_cast<int>(height)))
                return;
            const MivoVector2 centre = clip->GetTransform()->GetWorldTransform().GetTranslation();
            const sTextBox box{centre.x - width / 2.0f, centre.y - height / 2.0f, centre.x + width / 2.0f,
                               centre.y + height / 2.0f};
            const auto same = [&box](const sTextBox& other) {
                return std::fabs(box.mLeft - other.mLeft) <= 2.0f && std::fabs(box.mTop - other.mTop) <= 2.0f &&
                       std::fabs(box.mRight - other.mRight) <= 2.0f && std::fabs(box.mBottom - other.mBottom) <= 2.0f;
            };
            if (std::any_of(boxes.begin(), boxes.end(), [&](const auto& named) {
                    return same(named.second) && named.first->IsActive() && named.first->IsShown();
                }))
                return;
            const bool ownBoxLeft = std::any_of(boxes.begin(), boxes.end(), [&](const auto& named) {
                return same(named.second);
            });
            for (const auto& [object, on] : boxes) {
                if (!object->IsActive() || !object->IsShown())
                    continue;
                // Standing where a thing was taken out of play, round one in play: the frame of nothing a
                // player can name, which reads as that thing's.
                if (ownBoxLeft && on.mLeft >= box.mLeft && on.mTop >= box.mTop && on.mRight <= box.mRight &&
                    on.mBottom <= box.mBottom) {
                    faults.push_back("the outline without words " + id + " of " + clip->GetName() + " at " +
                                     box.Text() + " stands round \"" + object->GetName() +
                                     "\", which is in play, where a thing out of play stood");
                    continue;
                }
                // Its border (a few pixels wide along the edges) runs inside the object's box.
                const auto inside = [&on](float x, float y) {
                    return x > on.mLeft + 1.0f && x < on.mRight - 1.0f && y > on.mTop + 1.0f && y < on.mBottom - 1.0f;
                };
                bool crosses = false;
                for (float x = box.mLeft; x < box.mRight && !crosses; x += 2.0f)
                    crosses = inside(x, box.mTop + 1.0f) || inside(x, box.mBottom - 2.0f);
                for (float y = box.mTop; y < box.mBottom && !crosses; y += 2.0f)
                    crosses = inside(box.mLeft + 1.0f, y) || inside(box.mRight - 2.0f, y);
                if (crosses)
                    faults.push_back("the outline without words " + id + " of " +
                                     clip->GetName() + " at " + box.Text() + " crosses \"" + object->GetName() +
                                     "\", which is in play");
            }
        });
    }

    // Whether the image is an outline: opaque along its top edge, most of its middle open (words on a plate there
    // or not).
    bool OpenOutline(const std::string& imageId, int width, int height)
    {
        constexpr int kEdge = 6;
        if (imageId.empty() || width <= 3 * kEdge || height <= 3 * kEdge)
            return false;
        bool edge = false;
        for (int x = 0; x < width && !edge; ++x)
            edge = this->Pictures().ImageOpaqueAt(imageId, x, 1);
        int open = 0;
        int all = 0;
        for (int y = kEdge; y < height - kEdge; y += 2)
            for (int x = kEdge; x < width - kEdge; x += 2, ++all)
                open += this->Pictures().ImageOpaqueAt(imageId, x, y) ? 0 : 1;
        return edge && open * 2 > all;
    }

    // Whether the image is an outline without words: opaque along its edges, nothing opaque in its middle.
    bool BareOutline(const std::string& imageId, int width, int height)
    {
        constexpr int kEdge = 6;
        if (width <= 3 * kEdge || height <= 3 * kEdge)
            return false;
        const auto known = mBareOutlines.find(imageId);
        if (known != mBareOutlines.end())
            return known->second;
        bool& bare = mBareOutlines[imageId];
        bool edge = false;
        for (int x = 0; x < width && !edge; ++x)
            edge = this->Pictures().ImageOpaqueAt(imageId, x, 1);
        if (!edge)
            return bare = false;
        for (int y = kEdge; y < height - kEdge; ++y)
            for (int x = kEdge; x < width - kEdge; ++x)
                if (this->Pictures().ImageOpaqueAt(imageId, x, y))
                    return bare = false;
        return bare = true;
    }
    std::map<std::string, bool> mBareOutlines;

    // The frames of the notebook's animation strips.
    static constexpr int kNoteFrames = 4;

    // Two objects of one place seen by one picture (G2's planks, which become the raft's edge): one thing to a
    // player, whichever of them is live takes its clicks.
    bool OnePicture(Widget& a, Widget& b)
    {
        const std::string picture = this->Pictures().OwnPicture(a);
        return !picture.empty() && picture == this->Pictures().OwnPicture(b) && a.GetAbsPos() == b.GetAbsPos() &&
               a.mWidth == b.mWidth && a.mHeight == b.mHeight;
    }

    static std::string Where(Widget& widget)
    {
        const TPoint<int> corner = widget.GetAbsPos();
        return "(" + std::to_string(corner.mX) + ", " + std::to_string(corner.mY) + "), " +
               std::to_string(widget.mWidth) + " x " + std::to_string(widget.mHeight);
    }

    static std::string NameOf(Widget& target)
    {
        if (const BaseObject* object = ObjectOf(target))
            return "\"" + object->GetName() + "\"";
        if (const auto* button = dynamic_cast<const ButtonWidget*>(&target); button && !button->mButtonImageId.empty())
            return "the button showing " + button->mButtonImageId;
        return "the widget at " + Where(target);
    }

    // The scene object whose button the widget is; null for any other widget.
    static BaseObject* ObjectOf(Widget& widget)
    {
        const auto* button = dynamic_cast<const ButtonWidget*>(&widget);
        if (button == nullptr)
            return nullptr;
        BaseObject* object = BaseObjectTable::GetSlot(button->mId - BaseObject::kButtonIdBase);
        return object != nullptr && object->GetButton().get() == &widget ? object : nullptr;
    }

    static bool Differs(uint32_t a, uint32_t b)
    {
        for (const int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > 24)
                return true;
        return false;
    }

    // A lesson that waits for one click (the zoom onto an object) is answered by a click on that object; its pointer
    // and its drawn arrow stand on that object, and its text box leaves the object in sight.
    void CheckLessonAim(GamesBase& top, Widget& target, std::vector<std::string>& faults)
    {
        const std::shared_ptr<Widget> object = top.GetZoomObject();
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        if (!object || !manager || !manager->mExclusiveHitTest)
            return;
        if (object.get() != &target) {
            faults.push_back("a lesson waits for a click on " + NameOf(*object) + " at " + Where(*object) +
                             ", and the step clicks " + NameOf(target));
            return;
        }
        // Its own words (a text, or a long message in the panel) are up, and no other text stands for them.
        const std::string text = top.GetLessonWords();
        const std::shared_ptr<Hint> hint = top.GetHintHint();
        const std::shared_ptr<Hint> panel = top.GetPanelHint();
        const bool hintUp = hint && hint->IsShowing();
        const bool ownUp = !text.empty() && ((hintUp && hint->GetText() == text) ||
                                             (panel && panel->IsShowing() && panel->GetText() == text));
        if (text.empty())
            faults.push_back("a lesson waits for " + NameOf(target) + " with no words of its own");
        else if (!ownUp)
            faults.push_back("a lesson waits for " + NameOf(target) + " and its words " + text + " are not up");
        if (hintUp && hint->GetText() != text)
            faults.push_back("a lesson waits for " + NameOf(target) + " under the text " + hint->GetText() +
                             ", not its own words " + text);
        // Each lesson's words beside what it waits for, for a reader to judge that they name it.
        const std::wstring words = text.empty() ? std::wstring() : this->App().GetString(text);
        std::cout << "lesson waits for " << NameOf(target) << ": " << text << " \""
                  << std::string(words.begin(), words.end()) << "\"\n";
        const std::shared_ptr<HintArrow> arrow = top.GetObjectArrow();
        if (arrow && arrow->GetHint() && arrow->GetHint()->IsShowing()) {
            const int x = static_cast<int>(arrow->GetTargetX());
            const int y = static_cast<int>(arrow->GetTargetY());
            Widget* there = manager->GetWidgetAt(x, y, nullptr, nullptr);
            if (there != &target)
                faults.push_back("the lesson's pointer stands at (" + std::to_string(x) + ", " + std::to_string(y) +
                                 "), " + (there ? "over " + NameOf(*there) : std::string("where nothing is hit")) +
                                 ", while the lesson waits for " + NameOf(target) + " at " + Where(target));
            // What the player sees point is the drawn arrow: its point lies on the object's box at the near end of
            // its bob, and at the far end no farther from the box than the bob's length (an arrow that stops at a
            // button's rim, clear of its words, bobs in from outside).
            const TPoint<int> corner = target.GetAbsPos();
            float nearX = 0.0f, nearY = 0.0f, farX = 0.0f, farY = 0.0f;
            if (!arrow->GetArrowTip(1.0f, nearX, nearY) || !arrow->GetArrowTip(-1.0f, farX, farY)) {
                faults.push_back("the lesson's pointer has no arrow drawn towards " + NameOf(target));
            } else {
                const float left = static_cast<float>(corner.mX);
                const float top = static_cast<float>(corner.mY);
                const float right = left + static_cast<float>(target.mWidth);
                const float bottom = top + static_cast<float>(target.mHeight);
                const auto offBy = [&](float x, float y) {
                    return std::hypot(std::max({left - x, 0.0f, x - (right - 1.0f)}),
                                      std::max({top - y, 0.0f, y - (bottom - 1.0f)}));
                };
                const float bob = std::hypot(nearX - farX, nearY - farY);
                for (const auto& [tx, ty, allowed] :
                     {std::make_tuple(nearX, nearY, 0.0f), std::make_tuple(farX, farY, bob + 1.0f)})
                    if (offBy(tx, ty) > allowed)
                        faults.push_back("the lesson's arrow ends at (" + std::to_string(int(tx)) + ", " +
                                         std::to_string(int(ty)) + "), off " + NameOf(target) + " at " +
                                         Where(target) + ", which the lesson waits for");
            }
        }
        const std::shared_ptr<Hint> box = top.GetHintHint();
        float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
        if (!box || !box->IsShowing() || !box->GetDrawnBox(bx, by, bw, bh))
            return;
        const TPoint<int> corner = target.GetAbsPos();
        int shape = 0;
        int covered = 0;
        for (int ty = 0; ty < target.mHeight; ty += 2)
            for (int tx = 0; tx < target.mWidth; tx += 2) {
                if (!target.IsPointVisible(tx, ty))
                    continue;
                ++shape;
                const float px = static_cast<float>(corner.mX + tx);
                const float py = static_cast<float>(corner.mY + ty);
                if (px >= bx && px < bx + bw && py >= by && py < by + bh)
                    ++covered;
            }
        if (covered > std::max(2, shape / 50))
            faults.push_back("the lesson's text box (" + std::to_string(int(bx)) + ", " + std::to_string(int(by)) +
                             "), " + std::to_string(int(bw)) + " x " + std::to_string(int(bh)) + " covers " +
                             std::to_string(covered) + " of the " + std::to_string(shape) + " points of " +
                             NameOf(target) + " at " + Where(target) + ", which it waits for");
        // Nor the board's question and pieces, which the board names as kept in sight.
        const TRect<float> drawn(bx, by, bw, bh);
        const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
        for (const TRect<float>& area : top.GetAreasKeptClear()) {
            const MivoVector2 a = zoom ? zoom->SceneToDisplay(area.mX, area.mY) : MivoVector2(area.mX, area.mY);
            const MivoVector2 b = zoom ? zoom->SceneToDisplay(area.mX + area.mWidth, area.mY + area.mHeight)
                                       : MivoVector2(area.mX + area.mWidth, area.mY + area.mHeight);
            if (drawn.Intersects(TRect<float>(a.x, a.y, b.x - a.x, b.y - a.y)))
                faults.push_back("the lesson's text box (" + std::to_string(int(bx)) + ", " + std::to_string(int(by)) +
                                 "), " + std::to_string(int(bw)) + " x " + std::to_string(int(bh)) +
                                 " covers the board's area at (" + std::to_string(int(a.x)) + ", " +
                                 std::to_string(int(a.y)) + "), " + std::to_string(int(b.x - a.x)) + " x " +
                                 std::to_string(int(b.y - a.y)) + ", while it waits for " + NameOf(target));
        }
    }

    // The lesson's arrow leaves the words of the thing of a place it waits for readable: wherever it bobs, its
    // picture lies over no more of their letters than a corner. (A board's piece is small: the arrow ending on its
    // middle lies over its picture.)
    void CheckLessonArrowWords(GamesBase& top, Widget& target, std::vector<std::string>& faults)
    {
        const std::shared_ptr<HintArrow> arrow = top.GetObjectArrow();
        auto* location = dynamic_cast<TLocationBase*>(&top);
        TakeUseGamesBase::sSubGame* place = location != nullptr ? location->GetCurrentSubGame() : nullptr;
        if (!arrow || !arrow->GetHint() || !arrow->GetHint()->IsShowing() || top.GetZoomObject().get() != &target)
            return;
        float nx = arrow->GetTargetX() - arrow->GetFrameX();
        float ny = arrow->GetTargetY() - arrow->GetFrameY();
        const float length = std::hypot(nx, ny);
        nx = length > 0.0f ? nx / length : 1.0f;
        ny = length > 0.0f ? ny / length : 0.0f;
        ResourceManager* resources = GetGlobalResourceManager();
        const Image* drawn = resources != nullptr && resources->HasImage(kArrowImage)
                                 ? resources->GetImage(kArrowImage)
                                 : nullptr;
        if (drawn == nullptr)
            return;
        const float half = static_cast<float>(drawn->GetWidth()) * 0.5f;
        // Its picture points up before its turn, its point the middle of its top edge: where the tip stands at
        // either end of the bob and between.
        std::vector<std::pair<float, float>> tips;
        for (const float bob : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            float tx = 0.0f, ty = 0.0f;
            if (arrow->GetArrowTip(bob, tx, ty))
                tips.emplace_back(tx, ty);
        }
        const auto underArrow = [&](float x, float y) {
            return std::any_of(tips.begin(), tips.end(), [&](const std::pair<float, float>& tip) {
                // The point in the picture's own units: rows down from its point, columns across.
                const float dx = x - tip.first;
                const float dy = y - tip.second;
                const float row = -(dx * nx + dy * ny);
                const float column = half + dx * -ny + dy * nx;
                return row >= 0.0f && this->Pictures().ImageOpaqueAt(kArrowImage, static_cast<int>(std::floor(column)),
                                                                     static_cast<int>(std::floor(row)));
            });
        };
        const TPoint<int> corner = target.GetAbsPos();
        // A button of the HUD's bar: the words on its own picture.
        const auto* button = dynamic_cast<const ButtonEx*>(&target);
        if (top.GetMenu() && top.GetMenu()->IsBarButton(&target) && button != nullptr &&
            !button->mButtonImageId.empty()) {
            int words = 0;
            int covered = 0;
            for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(button->mButtonImageId)) {
                ++words;
                if (underArrow(static_cast<float>(corner.mX + point.mX) + 0.5f,
                               static_cast<float>(corner.mY + point.mY) + 0.5f))
                    ++covered;
            }
            if (covered > kCoveredPoints)
                faults.push_back("the lesson's arrow lies over " + std::to_string(covered) + " of the " +
                                 std::to_string(words) + " points of the words on " + button->mButtonImageId +
                                 " at " + Where(target) + " as it points at it");
        }
        if (place == nullptr || !place->mScene || !place->mScene->GetRoot())
            return;
        const TRect<int> box(corner.mX, corner.mY, target.mWidth, target.mHeight);
        std::vector<sDrawnPicture> pictures;
        CollectDrawnImages(*place->mScene->GetRoot(), pictures, false);
        for (const sDrawnPicture& picture : pictures) {
            if (!MiddleIn(picture.mBox, box))
                continue;
            int words = 0;
            int covered = 0;
            for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(picture.mImageId)) {
                ++words;
                if (underArrow(static_cast<float>(picture.mBox.mX + point.mX) + 0.5f,
                               static_cast<float>(picture.mBox.mY + point.mY) + 0.5f))
                    ++covered;
            }
            if (covered > kCoveredPoints)
                faults.push_back("the lesson's arrow lies over " + std::to_string(covered) + " of the " +
                                 std::to_string(words) + " points of the words on " + picture.mImageId + " at (" +
                                 std::to_string(picture.mBox.mX) + ", " + std::to_string(picture.mBox.mY) +
                                 ") as it points at " + NameOf(target));
        }
    }
    static constexpr const char* kArrowImage = "IMAGE_ARROW";

    // A text's framed box keeps its lines off its border: the letters as the frame shows them stand a margin inside
    // the box. And while a lesson is up, its text covers none of the words the place draws (see LessonBoxCovers).
    void CheckLessonBox(GamesBase& top, const SeenFrame& frame, std::vector<std::string>& faults)
    {
        static constexpr int kMargin = 6;
        for (const std::shared_ptr<Hint>& hint : {top.GetHintHint(), top.GetPanelHint()}) {
            float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
            if (!hint || !hint->IsShowing() || hint->GetStyle() != 3 || hint->GetDrawnAlpha() != 255 ||
                !hint->GetDrawnBox(bx, by, bw, bh) || frame.Empty())
                continue;
            const Color& colour = hint->GetTextColor();
            const uint32_t ink = (static_cast<uint32_t>(colour.mRed) << 16) |
                                 (static_cast<uint32_t>(colour.mGreen) << 8) | static_cast<uint32_t>(colour.mBlue);
            const int left = static_cast<int>(bx);
            const int boxTop = static_cast<int>(by);
            const int right = static_cast<int>(bx + bw); // exclusive
            const int bottom = static_cast<int>(by + bh);
            int inkLeft = right, inkRight = left - 1, inkTop = bottom, inkBottom = boxTop - 1, count = 0;
            for (int y = boxTop; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const std::optional<uint32_t> seen = frame.At(x, y);
                    if (!seen || ColoursApart(*seen, ink))
                        continue;
                    ++count;
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            if (count < 20)
                continue;
            if (inkLeft < left + kMargin || inkRight >= right - kMargin || inkTop < boxTop + 2 ||
                inkBottom >= bottom - 2)
                faults.push_back("the lines of the text " + hint->GetText() + " stand at (" + std::to_string(inkLeft) +
                                 ", " + std::to_string(inkTop) + ")-(" + std::to_string(inkRight) + ", " +
                                 std::to_string(inkBottom) + "), without a margin inside their box (" +
                                 std::to_string(left) + ", " + std::to_string(boxTop) + ")-(" +
                                 std::to_string(right - 1) + ", " + std::to_string(bottom - 1) + ")");
        }

        for (const auto& [what, covered] : LessonBoxCovers(top))
            faults.push_back(what);
    }

public:
    // What a lesson's text (its hint or its long message) covers while the lesson is up: more than a few points of
    // the words on a thing of the place in play; each told with the number of points covered.
    std::vector<std::pair<std::string, int>> LessonBoxCovers(GamesBase& top)
    {
        std::vector<std::pair<std::string, int>> found;
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        auto* location = dynamic_cast<TakeUseGamesBase*>(&top);
        TakeUseGamesBase::sSubGame* place = location != nullptr ? location->GetCurrentSubGame() : nullptr;
        const auto pointing = [&top] {
            for (const std::shared_ptr<HintArrow>& arrow : {top.GetObjectArrow(), top.GetPointArrow()})
                if (arrow && arrow->GetHint() && arrow->GetHint()->IsShowing())
                    return true;
            return false;
        };
        if ((!top.GetZoomObject() && !pointing()) || !manager || place == nullptr || !place->mScene ||
            !place->mScene->GetRoot())
            return found;
        std::vector<std::pair<std::string, TRect<float>>> boxes;
        float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
        if (const std::shared_ptr<Hint> hint = top.GetHintHint();
            hint && hint->IsShowing() && hint->GetDrawnBox(bx, by, bw, bh))
            boxes.emplace_back("the lesson's text box", TRect<float>(bx, by, bw, bh));
        if (const std::shared_ptr<Hint> panel = top.GetPanelHint();
            top.HoldsLessonPanel() && panel && panel->GetDrawnBox(bx, by, bw, bh))
            boxes.emplace_back("the lesson's long message", TRect<float>(bx, by, bw, bh));
        // The things a player may click now (one the lesson holds back is not in play yet).
        std::vector<Widget*> things;
        ShownThings(top, *manager, things);
        things.erase(std::remove_if(things.begin(), things.end(),
                                    [this](Widget* thing) {
                                        const BaseObject* object = ObjectOf(*thing);
                                        return object != nullptr && !object->IsActive();
                                    }),
                     things.end());
        std::vector<sDrawnPicture> drawn;
        CollectDrawnImages(*place->mScene->GetRoot(), drawn, false);
        const auto thingOf = [&](const sDrawnPicture& picture) -> Widget* {
            for (Widget* thing : things) {
                const TPoint<int> corner = thing->GetAbsPos();
                if (MiddleIn(picture.mBox, TRect<int>(corner.mX, corner.mY, thing->mWidth, thing->mHeight)))
                    return thing;
            }
            return nullptr;
        };
        std::vector<sDrawnPicture> pictures;
        for (const sDrawnPicture& picture : drawn)
            if (thingOf(picture) != nullptr)
                pictures.push_back(picture);
        for (const auto& [name, box] : boxes)
            for (const sDrawnPicture& picture : pictures) {
                int covered = 0;
                for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(picture.mImageId)) {
                    const float x = static_cast<float>(picture.mBox.mX + point.mX);
                    const float y = static_cast<float>(picture.mBox.mY + point.mY);
                    if (box.Contains(x, y))
                        ++covered;
                }
                if (covered <= kCoveredPoints)
                    continue;
                Widget* thing = thingOf(picture);
                found.emplace_back(name + " (" + std::to_string(int(box.mX)) + ", " + std::to_string(int(box.mY)) +
                                       "), " + std::to_string(int(box.mWidth)) + " x " +
                                       std::to_string(int(box.mHeight)) + " covers " + std::to_string(covered) +
                                       " points of the words on " + picture.mImageId +
                                       (thing != nullptr ? " of " + NameOf(*thing) + " at " + Where(*thing)
                                                         : " at (" + std::to_string(picture.mBox.mX) + ", " +
                                                               std::to_string(picture.mBox.mY) + ")"),
                                   covered);
            }
        return found;
    }

private:
    // A lesson's frame with the mouse picture stands where its arrow starts; another thing a player can click (its
    // picture, which carries its words) must not lie under it, or the player cannot see or read it while the lesson
    // lasts. A thing the lesson holds back for now counts: the player sees it all the same.
    void CheckLessonMouse(GamesBase& top, const SeenFrame& frame, Widget& target, std::vector<std::string>& faults)
    {
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        if (!manager)
            return;
        const std::shared_ptr<Widget> waited = top.GetZoomObject();
        for (const std::shared_ptr<HintArrow>& arrow : {top.GetObjectArrow(), top.GetPointArrow()}) {
            if (!arrow || !arrow->GetHint() || !arrow->GetHint()->IsShowing())
                continue;
            const std::vector<TRect<float>> areas = arrow->GetFrameAreas();
            if (areas.empty())
                continue;
            const std::string at =
                "(" + std::to_string(int(areas.front().mX)) + ", " + std::to_string(int(areas.front().mY)) + ")";
            std::vector<std::pair<Widget*, int>> under = PicturedUnder(top, *manager, areas, FramePictures(*arrow));
            // What the frame does not show elsewhere (another sub-scene's object) is not in sight.
            under.erase(std::remove_if(under.begin(), under.end(),
                                       [&](const auto& seen) { return !ShownBeside(*seen.first, frame, areas); }),
                        under.end());
            // For a reader: what each lesson's mouse picture and text box lie over.
            std::cout << "lesson's mouse picture at " << at << " over:" << Listed(under, &target, waited.get());
            const std::shared_ptr<Hint> box = top.GetHintHint();
            float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
            if (box && box->IsShowing() && box->GetDrawnBox(bx, by, bw, bh))
                std::cout << "; its text box over:"
                          << Listed(PicturedUnder(top, *manager, {TRect<float>(bx, by, bw, bh)}), &target, waited.get());
            std::cout << "\n";
            for (const auto& [widget, points] : under)
                if (widget != &target && widget != waited.get() && points > kMouseOverPoints)
                    faults.push_back("the lesson's mouse picture at " + at + " lies over " + std::to_string(points) +
                                     " points of the picture of " + NameOf(*widget) + " at " + Where(*widget) +
                                     ", as " + NameOf(target) + " is clicked");
        }
    }

    // Every thing of the place on screen that a player clicks or that holds what was set into it keeps the words on
    // its picture in sight: no picture the scene draws later (what was set into it, a neighbour, a glow) covers or
    // dims them in the frame. And two things' pictures do not overlap where a click on one's picture goes to the other (one's area
    // reaching over the other's picture, or the two drawn over each other). The pointer and what it carries are
    // left out; a lesson's zoom is not judged.
    void CheckCoveredThings(GamesBase& top, const SeenFrame& frame, std::vector<std::string>& faults)
    {
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        auto* location = dynamic_cast<TakeUseGamesBase*>(&top);
        TakeUseGamesBase::sSubGame* place = location != nullptr ? location->GetCurrentSubGame() : nullptr;
        if (!manager || frame.Empty() || top.IsObjectZoomActive() || top.GetZoomObject() || place == nullptr ||
            !place->mScene || !place->mScene->GetRoot())
            return;
        int reach = kPointerReach;
        if (const std::shared_ptr<Item> carried = location->GetCarried())
            if (const std::shared_ptr<ButtonEx> button = carried->GetButton())
                reach = std::max(reach, std::max(button->mWidth, button->mHeight) / 2 + kPointerReach / 2);
        const int mouseX = manager->mLastMouseX;
        const int mouseY = manager->mLastMouseY;
        const auto underPointer = [&](int x, int y) {
            return std::abs(x - mouseX) <= reach && std::abs(y - mouseY) <= reach;
        };
        std::vector<Widget*> things;
        ShownThings(top, *manager, things);
        std::vector<std::string> found;
        // The pictures the scene draws in its things' places (their own, what was set into them), in drawing order.
        std::vector<sDrawnPicture> pictures;
        CollectDrawnImages(*place->mScene->GetRoot(), pictures, false, true);
        for (size_t i = 0; i < pictures.size(); ++i) {
            const sDrawnPicture& picture = pictures[i];
            if (!InAThingsPlace(picture.mBox, things))
                continue;
            // The pictures drawn after it over its box; one drawn whole in its own place is another look of the
            // same thing (a chest opened over the closed one), which shows instead.
            std::vector<const sDrawnPicture*> later;
            for (size_t j = i + 1; j < pictures.size(); ++j)
                if (pictures[j].mImageId != picture.mImageId && Overlap(pictures[j].mBox, picture.mBox) &&
                    !SamePlace(pictures[j].mBox, picture.mBox))
                    later.push_back(&pictures[j]);
            if (later.empty())
                continue;
            int words = 0;
            int hidden = 0;
            std::string by;
            for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(picture.mImageId)) {
                const int x = picture.mBox.mX + point.mX;
                const int y = picture.mBox.mY + point.mY;
                if (!frame.At(x, y) || underPointer(x, y))
                    continue;
                ++words;
                if (InkSeen(frame, x, y, point.mInk))
                    continue;
                // Drawn half clear (a glow, a shadow) it dims the words as much as it hides them.
                for (const sDrawnPicture* over : later)
                    if (this->Pictures().ImageAlphaAt(over->mImageId, x - over->mBox.mX, y - over->mBox.mY) >=
                        kDimmingAlpha) {
                        ++hidden;
                        if (by.find(over->mImageId) == std::string::npos)
                            by += (by.empty() ? "" : ", ") + over->mImageId;
                        break;
                    }
            }
            if (hidden > kCoveredPoints)
                found.push_back(by + " covers the words on " + picture.mImageId + " at (" +
                                std::to_string(picture.mBox.mX) + ", " + std::to_string(picture.mBox.mY) + "): " +
                                std::to_string(hidden) + " of their " + std::to_string(words) + " points");
        }
        // Two of a location's pictures with words drawn over each other, standing still, neither set in the
        // other's middle. (A board's pieces slide and turn over each other.)
        std::vector<sDrawnPicture> steady;
        if (dynamic_cast<TLocationBase*>(&top) != nullptr)
            CollectDrawnImages(*place->mScene->GetRoot(), steady, true, true);
        for (size_t i = 0; i < steady.size(); ++i)
            for (size_t j = i + 1; j < steady.size(); ++j)
                if (const int over = OverlapSeen(steady[i], steady[j], frame, underPointer); over > kCoveredPoints)
                    found.push_back(steady[j].mImageId + " at (" + std::to_string(steady[j].mBox.mX) + ", " +
                                    std::to_string(steady[j].mBox.mY) + ") is drawn over " + steady[i].mImageId +
                                    " at (" + std::to_string(steady[i].mBox.mX) + ", " +
                                    std::to_string(steady[i].mBox.mY) + ") at " + std::to_string(over) +
                                    " points looked at");
        for (size_t i = 0; i < steady.size(); ++i)
            for (size_t j = i + 1; j < steady.size(); ++j)
                if (const int near = WordsRunInto(steady[i], steady[j], frame, underPointer); near > kCoveredPoints)
                    found.push_back("the words on " + steady[j].mImageId + " at (" +
                                    std::to_string(steady[j].mBox.mX) + ", " + std::to_string(steady[j].mBox.mY) +
                                    ") run into the words on " + steady[i].mImageId + " at (" +
                                    std::to_string(steady[i].mBox.mX) + ", " + std::to_string(steady[i].mBox.mY) +
                                    ") at " + std::to_string(near) + " points looked at");
        CheckCoveredButtons(top, frame, things, pictures, underPointer, found);
        CheckHoverLooks(*place->mScene, pictures, found);
        CheckPointerWays(*place->mScene->GetRoot(), things, found);
        for (Widget* thing : things) {
            if (ObjectOf(*thing) == nullptr || !ShownInFrame(*thing, frame))
                continue;
            for (Widget* other : things)
                if (other != thing && ObjectOf(*other) != nullptr && !other->mDisabled && !OnePicture(*thing, *other))
                    if (const int wrong = ClicksGoingElsewhere(*thing, *other, *manager, frame, underPointer);
                        wrong > kCoveredPoints)
                        found.push_back("a click on the picture of " + NameOf(*thing) + " at " + Where(*thing) +
                                        " goes to " + NameOf(*other) + " at " + Where(*other) + " at " +
                                        std::to_string(wrong) + " points looked at");
        }
        // Only what lasts: found again at the next click, by the same names (a bat flying past some words, an
        // arrow in its bob, stands there a moment). Each once: the same state is looked at click after click.
        std::set<std::string> names;
        for (const std::string& fault : found)
            names.insert(NamesOf(fault));
        const std::set<std::string> before = std::exchange(mCoverNames, names);
        for (std::string& fault : found) {
            if (before.count(NamesOf(fault)) == 0 || !mCoverFaults.insert(WithoutCounts(fault)).second)
                continue;
            if (NotMendedYet(top, fault))
                std::cout << "not mended yet: " << fault << "\n";
            else
                faults.push_back(std::move(fault));
        }
    }

    // The buttons that draw themselves (a board's pieces, the HUD's buttons; a scene object's picture is judged
    // with its scene's) keep their words in sight: at a point of their words where the frame lacks the ink, what the
    // frame shows there instead is another thing, a picture of the place's scene or the HUD's, or the lesson's
    // frame.
    template <class Skip>
    void CheckCoveredButtons(GamesBase& top, const SeenFrame& frame, const std::vector<Widget*>& things,
                             const std::vector<sDrawnPicture>& placePictures, const Skip& underPointer,
                             std::vector<std::string>& found)
    {
        std::vector<sDrawnPicture> over;
        for (const sDrawnPicture& picture : placePictures)
            if (picture.mBox.mWidth * picture.mBox.mHeight <= kBackgroundArea)
                over.push_back(picture);
        if (auto* location = dynamic_cast<TakeUseGamesBase*>(&top))
            if (const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
                hud && hud->GetScene() && hud->GetScene()->GetRoot() && !hud->IsMenuOpen())
                CollectDrawnImages(*hud->GetScene()->GetRoot(), over, false, true);
        for (const std::shared_ptr<HintArrow>& arrow : {top.GetObjectArrow(), top.GetPointArrow()}) {
            if (!arrow || !arrow->GetHint() || !arrow->GetHint()->IsShowing())
                continue;
            const std::vector<TRect<float>> areas = arrow->GetFrameAreas();
            const std::vector<std::string> ids = FramePictures(*arrow);
            for (size_t i = 0; i < areas.size() && i < ids.size(); ++i)
                over.push_back({ids[i], TRect<int>(static_cast<int>(areas[i].mX), static_cast<int>(areas[i].mY),
                                                   static_cast<int>(areas[i].mWidth),
                                                   static_cast<int>(areas[i].mHeight))});
        }
        for (Widget* thing : things) {
            const std::string own = this->Pictures().OwnPicture(*thing);
            if (ObjectOf(*thing) != nullptr || own.empty())
                continue;
            const std::vector<WidgetPictures::WordPoint> points = this->Pictures().OwnWordPoints(*thing);
            if (points.empty() || !ShownInFrame(*thing, frame))
                continue;
            const TPoint<int> corner = thing->GetAbsPos();
            // A picture in the button's own place (the hole under a lid, a lit look) is one of its looks.
            const auto ownPlace = [&](const TRect<int>& box) {
                return std::abs(box.mX - corner.mX) <= 2 && std::abs(box.mY - corner.mY) <= 2 &&
                       std::abs(box.mWidth - thing->mWidth) <= 2 && std::abs(box.mHeight - thing->mHeight) <= 2;
            };
            int words = 0;
            int hidden = 0;
            std::string by;
            for (const WidgetPictures::WordPoint& point : points) {
                const int x = corner.mX + point.mX;
                const int y = corner.mY + point.mY;
                if (!frame.At(x, y) || underPointer(x, y))
                    continue;
                ++words;
                if (InkSeen(frame, x, y, point.mInk))
                    continue;
                std::string what;
                for (Widget* other : things) {
                    const TPoint<int> at = other->GetAbsPos();
                    const int lx = x - at.mX;
                    const int ly = y - at.mY;
                    if (other != thing && lx >= 0 && ly >= 0 && lx < other->mWidth && ly < other->mHeight &&
                        other->IsPointVisible(lx, ly) && this->Pictures().OpaqueAt(*other, lx, ly) &&
                        this->Pictures().ShowsAt(*other, frame, x, y, lx, ly)) {
                        what = NameOf(*other);
                        break;
                    }
                }
                for (auto it = over.rbegin(); it != over.rend() && what.empty(); ++it)
                    if (it->mImageId != own && !ownPlace(it->mBox) &&
                        this->Pictures().ImageOpaqueAt(it->mImageId, x - it->mBox.mX, y - it->mBox.mY) &&
                        this->Pictures().ShowsImageAt(it->mImageId, frame, x, y, it->mBox.mX, it->mBox.mY))
                        what = it->mImageId;
                if (what.empty())
                    continue;
                ++hidden;
                if (by.find(what) == std::string::npos)
                    by += (by.empty() ? "" : ", ") + what;
            }
            if (hidden > kCoveredPoints)
                found.push_back(by + " covers the words on " + NameOf(*thing) + " (" + own + ") at " +
                                Where(*thing) + ": " + std::to_string(hidden) + " of their " +
                                std::to_string(words) + " points");
        }
    }

    // A pointer's hover look (the picture of its clip's "OVER", shown while the mouse is over it, in place of its
    // "OUT") lies over no more of another picture's words than its usual look does: a player points at it to
    // click it, and reads what it stands by meanwhile. A minigame's pointer and a way's arrow hover in their usual
    // look's shape.
    void CheckHoverLooks(Scene& scene, const std::vector<sDrawnPicture>& pictures, std::vector<std::string>& found)
    {
        ForEachShownClip(scene, [&](const std::shared_ptr<ClipBase>& clip) {
            std::shared_ptr<ClipBase> over;
            std::shared_ptr<ClipBase> out;
            for (const std::shared_ptr<ClipBase>& child : clip->GetChildren()) {
                if (child && child->GetName() == "OVER")
                    over = child;
                else if (child && child->GetName() == "OUT")
                    out = child;
            }
            const sDrawnPicture hover = LookOf(over);
            const sDrawnPicture usual = LookOf(out);
            if (hover.mImageId.empty() || usual.mImageId.empty())
                return;
            const auto opaque = [this](const sDrawnPicture& look, int x, int y) {
                return this->Pictures().ImageOpaqueAt(look.mImageId, x - look.mBox.mX, y - look.mBox.mY);
            };
            // A minigame's pointer, or a way's arrow, keeps its shape under the mouse: one that turns into another
            // shape reads as another thing, and covers what stands beside it.
            if (usual.mImageId.find("_PTR") != std::string::npos ||
                usual.mImageId.find("_ARROW") != std::string::npos) {
                int outside = 0;
                for (int y = hover.mBox.mY; y < hover.mBox.mY + hover.mBox.mHeight; y += 2)
                    for (int x = hover.mBox.mX; x < hover.mBox.mX + hover.mBox.mWidth; x += 2)
                        outside += opaque(hover, x, y) && !opaque(usual, x, y) ? 1 : 0;
                if (outside > kCoveredPoints)
                    found.push_back("the hover look " + hover.mImageId + " of the pointer " + clip->GetName() +
                                    " at (" + std::to_string(hover.mBox.mX) + ", " + std::to_string(hover.mBox.mY) +
                                    ") reaches out of its usual look " + usual.mImageId + " at " +
                                    std::to_string(outside) + " points looked at");
            }
            for (const sDrawnPicture& picture : pictures) {
                if (picture.mImageId == hover.mImageId || picture.mImageId == usual.mImageId)
                    continue;
                const auto [covered, words] = WordPointsWhere(
                    picture, [&](int x, int y) { return opaque(hover, x, y) && !opaque(usual, x, y); });
                if (covered > kCoveredPoints)
                    found.push_back("the hover look " + hover.mImageId + " of the pointer " + clip->GetName() +
                                    " at (" + std::to_string(hover.mBox.mX) + ", " + std::to_string(hover.mBox.mY) +
                                    ") covers the words on " + picture.mImageId + " at (" +
                                    std::to_string(picture.mBox.mX) + ", " + std::to_string(picture.mBox.mY) +
                                    "): " + std::to_string(covered) + " of their " + std::to_string(words) +
                                    " points");
            }
        });
    }

    // How many of the points where the drawn picture writes its words the test takes (frame coordinates), and
    // how many there are.
    template <class Takes>
    std::pair<int, int> WordPointsWhere(const sDrawnPicture& picture, const Takes& takes)
    {
        int taken = 0;
        int words = 0;
        for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(picture.mImageId)) {
            ++words;
            taken += takes(picture.mBox.mX + point.mX, picture.mBox.mY + point.mY) ? 1 : 0;
        }
        return {taken, words};
    }

    // The picture a look clip of a pointer draws (its image child), placed as if the clip were shown; none without.
    static sDrawnPicture LookOf(const std::shared_ptr<ClipBase>& look)
    {
        if (!look)
            return {};
        for (const std::shared_ptr<ClipBase>& child : look->GetChildren()) {
            const auto image = child ? std::dynamic_pointer_cast<TImageExRenderable>(child->GetContent()) : nullptr;
            if (!image || image->GetResourceId().empty() || image->GetWidth() <= 0)
                continue;
            const MivoVector2 at = child->GetTranslationAbsolute();
            return {image->GetResourceId(),
                    TRect<int>(static_cast<int>(std::lround(at.x - image->GetWidth() * 0.5f)),
                               static_cast<int>(std::lround(at.y - image->GetHeight() * 0.5f)), image->GetWidth(),
                               image->GetHeight())};
        }
        return {};
    }

    // A picture the frame shows with no words of its own, where a click goes to the screen itself (the place, or
    // the board) and not to a thing, and which lies in the place of no picture with words or thing that names it:
    // a player sees something there and cannot tell what it is. Its own scene's and the HUD's pictures are looked
    // at; what shows for a moment (a layout changing, a sign fading in, birds flying past) is not told until it is
    // seen at the next click too, at the same place.
    void CheckUnnamedPictures(GamesBase& top, const SeenFrame& frame, std::vector<std::string>& faults)
    {
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        if (!manager || frame.Empty() || top.IsObjectZoomActive() || top.GetZoomObject())
            return;
        std::vector<Scene*> scenes;
        auto* location = dynamic_cast<TakeUseGamesBase*>(&top);
        if (location != nullptr) {
            if (TakeUseGamesBase::sSubGame* place = location->GetCurrentSubGame(); place != nullptr && place->mScene)
                scenes.push_back(place->mScene.get());
        } else if (top.GetScene() != nullptr) {
            scenes.push_back(top.GetScene());
        }
        const std::shared_ptr<TMenuWidget> hud = top.GetMenu();
        if (hud && (hud->IsMenuOpen() || hud->IsTrophyPopupShown()))
            return;
        if (hud && hud->GetScene())
            scenes.push_back(hud->GetScene().get());
        std::vector<sDrawnPicture> all;
        std::vector<sDrawnPicture> steady;
        for (Scene* scene : scenes)
            if (scene->GetRoot()) {
                CollectDrawnImages(*scene->GetRoot(), all, false, true);
                CollectDrawnImages(*scene->GetRoot(), steady, true, true);
            }
        // What names a place: a picture with words, or a thing (its own picture carries them). A picture standing
        // in a named place is part of what is named there (the wheel on its axis, the dial under the hint button),
        // and so is one holding named things (the HUD's bar under its buttons).
        std::vector<TRect<int>> named;
        for (const sDrawnPicture& picture : all)
            if (!this->Pictures().ImageWordPoints(picture.mImageId).empty())
                named.push_back(picture.mBox);
        std::vector<Widget*> things;
        ShownThings(top, *manager, things);
        for (Widget* thing : things) {
            const TPoint<int> corner = thing->GetAbsPos();
            named.emplace_back(corner.mX, corner.mY, thing->mWidth, thing->mHeight);
        }
        const auto isNamed = [&named](const TRect<int>& box) {
            return std::any_of(named.begin(), named.end(), [&box](const TRect<int>& at) {
                return MiddleIn(box, at) || MiddleIn(at, box);
            });
        };
        for (bool more = true; more;) {
            more = false;
            for (const sDrawnPicture& picture : all)
                if (picture.mBox.mWidth * picture.mBox.mHeight <= kBackgroundArea && isNamed(picture.mBox) &&
                    std::find(named.begin(), named.end(), picture.mBox) == named.end()) {
                    named.push_back(picture.mBox);
                    more = true;
                }
        }
        std::set<std::string> names;
        std::vector<std::string> found;
        for (const sDrawnPicture& picture : steady) {
            const TRect<int>& box = picture.mBox;
            if (box.mWidth * box.mHeight > kBackgroundArea || !this->Pictures().ImageWordPoints(picture.mImageId).empty() ||
                isNamed(box) || HalfClear(picture.mImageId, box.mWidth, box.mHeight))
                continue;
            int opaque = 0;
            int shown = 0;
            for (int y = 1; y < box.mHeight; y += 3)
                for (int x = 1; x < box.mWidth; x += 3) {
                    if (!this->Pictures().ImageOpaqueAt(picture.mImageId, x, y))
                        continue;
                    ++opaque;
                    const int px = box.mX + x;
                    const int py = box.mY + y;
                    if (this->Pictures().ShowsImageAt(picture.mImageId, frame, px, py, box.mX, box.mY) &&
                        manager->GetWidgetAt(px, py, nullptr, nullptr) == static_cast<Widget*>(&top))
                        ++shown;
                }
            if (shown < 3 || shown * 5 < opaque)
                continue;
            const std::string fault = picture.mImageId + " is drawn at (" + std::to_string(box.mX) + ", " +
                                      std::to_string(box.mY) + "), " + std::to_string(box.mWidth) + " x " +
                                      std::to_string(box.mHeight) + " without words, where a click goes to " +
                                      top.GetClassName();
            // At the same place: what flies past (the camp's birds) is not judged.
            names.insert(fault);
            if (mUnnamedNames.count(fault) > 0 && mUnnamedFaults.insert(picture.mImageId).second)
                found.push_back(fault);
        }
        mUnnamedNames = std::move(names);
        for (std::string& fault : found)
            if (NotMendedYet(top, fault))
                std::cout << "not mended yet: " << fault << "\n";
            else
                faults.push_back(std::move(fault));
    }
    std::set<std::string> mUnnamedNames;
    std::set<std::string> mUnnamedFaults;
    std::set<std::string> mBeforeQuit;
    bool mContinued = false;

    // The pictures with words the place on screen draws now, steady, by id: what a player reads things by. (Scenery
    // that moves by the clock, the fish or a bat, carries none. The HUD is no part of what a continue restores: its
    // notebook animations and faders start afresh.)
    std::set<std::string> DrawnIds()
    {
        std::set<std::string> ids;
        const auto top = std::dynamic_pointer_cast<TakeUseGamesBase>(this->App().GetTopScreen());
        if (!top)
            return ids;
        std::vector<sDrawnPicture> pictures;
        if (TakeUseGamesBase::sSubGame* place = top->GetCurrentSubGame(); place != nullptr && place->mScene &&
                                                                          place->mScene->GetRoot())
            CollectDrawnImages(*place->mScene->GetRoot(), pictures, true, true);
        for (const sDrawnPicture& picture : pictures)
            if (!this->Pictures().ImageWordPoints(picture.mImageId).empty())
                ids.insert(picture.mImageId);
        return ids;
    }

    // Words are read by their ink against the plate or fill beside their letters: a picture the place draws, or a
    // thing's own, whose letters stand mostly on a colour too close to their ink (a darker shade of the plate,
    // white on a light green) cannot be read. Each picture is judged once, from its own pixels.
    void CheckInkContrast(GamesBase& top, std::vector<std::string>& faults)
    {
        std::vector<std::string> ids;
        auto* location = dynamic_cast<TakeUseGamesBase*>(&top);
        if (TakeUseGamesBase::sSubGame* place = location != nullptr ? location->GetCurrentSubGame() : nullptr;
            place != nullptr && place->mScene && place->mScene->GetRoot()) {
            std::vector<sDrawnPicture> pictures;
            CollectDrawnImages(*place->mScene->GetRoot(), pictures, false, true);
            for (const sDrawnPicture& picture : pictures)
                ids.push_back(picture.mImageId);
        }
        if (const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager()) {
            std::vector<Widget*> things;
            ShownThings(top, *manager, things);
            for (Widget* thing : things)
                ids.push_back(this->Pictures().OwnPicture(*thing));
        }
        for (const std::string& id : ids) {
            if (id.empty() || !mInkJudged.insert(id).second)
                continue;
            const auto [low, edges] = LowContrastEdges(id);
            if (edges >= kInkEdges && low * 2 > edges)
                faults.push_back("the words on " + id + " stand on a colour too close to their ink at " +
                                 std::to_string(low) + " of their " + std::to_string(edges) + " letter edges");
        }
    }
    std::set<std::string> mInkJudged;
    static constexpr int kInkEdges = 10;

    // The edges between a letter's ink and an opaque pixel of another colour beside it, in the image's own
    // pixels: how many read too faintly, and how many there are.
    std::pair<int, int> LowContrastEdges(const std::string& imageId)
    {
        int low = 0;
        int edges = 0;
        for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(imageId)) {
            if ((this->Pictures().ImagePixelAt(imageId, point.mX, point.mY) & 0xFFFFFFu) != point.mInk)
                continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
                const uint32_t beside = this->Pictures().ImagePixelAt(imageId, point.mX + dx, point.mY + dy);
                if ((beside >> 24) < 250 || (beside & 0xFFFFFFu) == point.mInk)
                    continue;
                ++edges;
                low += InkContrastRatio(beside & 0xFFFFFFu, point.mInk) < kLeastInkContrast ? 1 : 0;
            }
        }
        return {low, edges};
    }

    // Whether most of the image is drawn half clear: a glow or a shadow over what lies under it, no thing itself.
    bool HalfClear(const std::string& imageId, int width, int height)
    {
        int opaque = 0;
        int solid = 0;
        for (int y = 1; y < height; y += 3)
            for (int x = 1; x < width; x += 3)
                if (const uint32_t alpha = this->Pictures().ImageAlphaAt(imageId, x, y); alpha > 0) {
                    ++opaque;
                    solid += alpha >= 250 ? 1 : 0;
                }
        return solid * 2 < opaque;
    }

    // The points where the later picture is seen drawn over the earlier one, both with words and neither standing in
    // the middle of the other (what is set into a thing is judged by the words it covers).
    template <class Skip>
    int OverlapSeen(const sDrawnPicture& under, const sDrawnPicture& over, const SeenFrame& frame,
                    const Skip& underPointer)
    {
        if (under.mImageId == over.mImageId || !Overlap(under.mBox, over.mBox) || MiddleIn(under.mBox, over.mBox) ||
            MiddleIn(over.mBox, under.mBox) || this->Pictures().ImageWordPoints(under.mImageId).empty() ||
            this->Pictures().ImageWordPoints(over.mImageId).empty())
            return 0;
        int seen = 0;
        const int x0 = std::max(under.mBox.mX, over.mBox.mX);
        const int y0 = std::max(under.mBox.mY, over.mBox.mY);
        const int x1 = std::min(under.mBox.mX + under.mBox.mWidth, over.mBox.mX + over.mBox.mWidth);
        const int y1 = std::min(under.mBox.mY + under.mBox.mHeight, over.mBox.mY + over.mBox.mHeight);
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                if (!underPointer(x, y) &&
                    this->Pictures().ImageOpaqueAt(under.mImageId, x - under.mBox.mX, y - under.mBox.mY) &&
                    this->Pictures().ImageOpaqueAt(over.mImageId, x - over.mBox.mX, y - over.mBox.mY) &&
                    this->Pictures().ShowsImageAt(over.mImageId, frame, x, y, over.mBox.mX, over.mBox.mY))
                    ++seen;
        return seen;
    }

    // The letters of another picture's words the frame shows, when they stand within a line's gap of one
    // picture's: two names that close read as one ("Chest" right above "Open chest"); none otherwise.
    template <class Skip>
    int WordsRunInto(const sDrawnPicture& a, const sDrawnPicture& b, const SeenFrame& frame, const Skip& underPointer)
    {
        // Two lines of one caption stand 4 rows apart, 6 pixels from letter to letter.
        constexpr int kGap = 6;
        // Two looks of one thing in its place (a lit button over itself) write the same words in the same place.
        const bool samePlace = std::abs(a.mBox.mX - b.mBox.mX) <= 2 && std::abs(a.mBox.mY - b.mBox.mY) <= 2 &&
                               std::abs(a.mBox.mWidth - b.mBox.mWidth) <= 2 &&
                               std::abs(a.mBox.mHeight - b.mBox.mHeight) <= 2;
        if (a.mImageId == b.mImageId || samePlace)
            return 0;
        const TRect<int> near(a.mBox.mX - kGap, a.mBox.mY - kGap, a.mBox.mWidth + 2 * kGap, a.mBox.mHeight + 2 * kGap);
        if (!Overlap(near, b.mBox))
            return 0;
        const auto seen = [&](const sDrawnPicture& picture) {
            std::set<std::pair<int, int>> points;
            for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(picture.mImageId)) {
                // Letters only: an outline's plate and what fills it are no words.
                const bool letter = point.mInk == 0x000000u || point.mInk == 0xFFFFFFu || point.mInk == 0xFFF0B4u;
                const int x = picture.mBox.mX + point.mX;
                const int y = picture.mBox.mY + point.mY;
                if (letter && !underPointer(x, y) && InkSeen(frame, x, y, point.mInk))
                    points.insert({x, y});
            }
            return points;
        };
        const std::set<std::pair<int, int>> inkA = seen(a);
        const std::set<std::pair<int, int>> inkB = seen(b);
        if (inkA.size() <= static_cast<size_t>(kCoveredPoints) || inkB.size() <= static_cast<size_t>(kCoveredPoints))
            return 0;
        // The boxes round each picture's letters: one above the other across some width of both, or side by side
        // along some height of both, no further apart than two lines of one caption.
        const auto boxOf = [](const std::set<std::pair<int, int>>& ink) {
            int left = ink.begin()->first, right = left, top = ink.begin()->second, bottom = top;
            for (const auto& [x, y] : ink) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            return std::array<int, 4>{left, top, right, bottom};
        };
        const std::array<int, 4> boxA = boxOf(inkA);
        const std::array<int, 4> boxB = boxOf(inkB);
        const int across = std::min(boxA[2], boxB[2]) - std::max(boxA[0], boxB[0]);
        const int along = std::min(boxA[3], boxB[3]) - std::max(boxA[1], boxB[1]);
        const int gapDown = std::max(boxA[1], boxB[1]) - std::min(boxA[3], boxB[3]);
        const int gapAcross = std::max(boxA[0], boxB[0]) - std::min(boxA[2], boxB[2]);
        constexpr int kShared = 8;
        const bool stacked = across >= kShared && gapDown <= kGap;
        const bool abreast = along >= kShared && gapAcross <= kGap;
        return stacked || abreast ? static_cast<int>(inkB.size()) : 0;
    }

    // Whether the frame shows the ink at the point or beside it (a filtered edge).
    static bool InkSeen(const SeenFrame& frame, int x, int y, uint32_t ink)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (const std::optional<uint32_t> there = frame.At(x + dx, y + dy); there && !Differs(*there, ink))
                    return true;
        return false;
    }

    static bool SamePlace(const TRect<int>& a, const TRect<int>& b)
    {
        return std::abs(a.mX - b.mX) <= 2 && std::abs(a.mY - b.mY) <= 2 && std::abs(a.mWidth - b.mWidth) <= 2 &&
               std::abs(a.mHeight - b.mHeight) <= 2;
    }

    static bool MiddleIn(const TRect<int>& box, const TRect<int>& in)
    {
        const int x = box.mX + box.mWidth / 2;
        const int y = box.mY + box.mHeight / 2;
        return x >= in.mX && y >= in.mY && x < in.mX + in.mWidth && y < in.mY + in.mHeight;
    }

    static bool Overlap(const TRect<int>& a, const TRect<int>& b)
    {
        return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight && b.mY < a.mY + a.mHeight;
    }

    // A pointer over a minigame or an exit slides in from below its place and bobs about it, and a frame catches it
    // anywhere on that way: the words of the things drawn under any of it are hidden at times, although each frame
    // a click is chosen from may show them. Judged once the pointer has come to its place (its bob is set).
    static constexpr int kPointerSlide = static_cast<int>(kPointerSlideDistance);
    static constexpr int kPointerBob = static_cast<int>(kPointerBobReach);
    void CheckPointerWays(const ClipBase& root, const std::vector<Widget*>& things, std::vector<std::string>& found)
    {
        const auto hasChild = [](const ClipBase& clip, const char* name) {
            const auto& children = clip.GetChildren();
            return std::any_of(children.begin(), children.end(),
                               [name](const std::shared_ptr<ClipBase>& child) { return child && child->GetName() == name; });
        };
        std::vector<sDrawnPicture> under;
        for (const std::shared_ptr<ClipBase>& clip : root.GetChildren()) {
            if (!clip)
                continue;
            if (!clip->IsVisible() || !clip->GetTransModifier() || !hasChild(*clip, "OVER") || !hasChild(*clip, "OUT")) {
                CollectDrawnImages(*clip, under, false, true);
                continue;
            }
            // Its place is the clip's own, which the bob leaves alone.
            std::vector<sDrawnPicture> looks;
            CollectDrawnImages(*clip, looks);
            if (looks.empty())
                continue;
            const MivoVector2 at = clip->GetTranslationAbsolute();
            const int left = static_cast<int>(std::lround(at.x)) - looks.front().mBox.mWidth / 2;
            const int top = static_cast<int>(std::lround(at.y)) - looks.front().mBox.mHeight / 2 - kPointerBob;
            const TRect<int> way(left, top, looks.front().mBox.mWidth,
                                 looks.front().mBox.mHeight + kPointerBob + kPointerSlide);
            for (const sDrawnPicture& picture : under) {
                if (!InAThingsPlace(picture.mBox, things) || !Overlap(picture.mBox, way))
                    continue;
                const auto [passed, words] = WordPointsWhere(picture, [&](int x, int y) {
                    return x >= way.mX && y >= way.mY && x < way.mX + way.mWidth && y < way.mY + way.mHeight;
                });
                if (passed > kCoveredPoints)
                    found.push_back("the pointer " + clip->GetName() + " at (" + std::to_string(int(at.x)) + ", " +
                                    std::to_string(int(at.y)) + ") slides in and bobs over the words on " +
                                    picture.mImageId + " at (" + std::to_string(picture.mBox.mX) + ", " +
                                    std::to_string(picture.mBox.mY) + "): " + std::to_string(passed) + " of their " +
                                    std::to_string(words) + " points");
            }
            CollectDrawnImages(*clip, under, false, true);
        }
    }

    // Whether the box's middle lies in the place of one of the scene's things; a background's does not count.
    static bool InAThingsPlace(const TRect<int>& box, const std::vector<Widget*>& things)
    {
        if (box.mWidth * box.mHeight > kBackgroundArea)
            return false;
        return std::any_of(things.begin(), things.end(), [&box](Widget* thing) {
            const TPoint<int> corner = thing->GetAbsPos();
            return ObjectOf(*thing) != nullptr &&
                   MiddleIn(box, TRect<int>(corner.mX, corner.mY, thing->mWidth, thing->mHeight));
        });
    }
    static constexpr int kBackgroundArea = 1024 * 768 / 4;

    std::set<std::string> mCoverFaults;
    std::set<std::string> mCoverNames;

    // A cover fault without its counts (which move with the pointer), and without its places too: what covers what.
    static std::string WithoutCounts(const std::string& fault)
    {
        static const std::regex kCounts(R"(\d+ (of their \d+ )?points( looked at)?)");
        return std::regex_replace(fault, kCounts, "");
    }
    static std::string NamesOf(const std::string& fault)
    {
        static const std::regex kPlaces(R"(\(-?\d+, -?\d+\)(, \d+ x \d+)?)");
        return std::regex_replace(WithoutCounts(fault), kPlaces, "");
    }

    // What the checks find in the data that is not mended yet: printed, not failed. A row gives the location (or
    // board) the fault comes from, empty for any, and the names the fault gives, in their order (the picture drawn
    // over and the one under it, the thing clicked and the one the click goes to, or the one object named); the
    // second may be left empty. The list only shrinks.
    struct sNotMended {
        const char* mWhere;
        const char* mFirst;
        const char* mSecond;
    };
    static bool NotMendedYet(GamesBase& top, const std::string& fault)
    {
        static const sNotMended kKnown[] = {
            // The hidden matching board: a lid as it opens shows its hole and face under it, taken for covered words.
            {"HiddenMatchingElements", "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_BACKGROUND_HOLE", "GOLDEN_PLATE"},
            {"HiddenMatchingElements", "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_FACE", "GOLDEN_PLATE"},
            // B's gate: a crystal set in an eye fills its middle, under the eye's words, and takes the clicks there
            // (the check's own limit: the frame there reads as the eye's picture).
            {"TLocationB", "of \"Eye_", "Crys\""},
            // The same with the white crystal the stick brings out, lying on the opened stone locker: its clear
            // top rows over the locker's picture.
            {"TLocationB", "of \"StoneLocker\"", "\"WhCrys\""},
            // G1's six lights that come on along the way from the wheel to the hollows: drawn with no words of their
            // own in no named place.
            {"TLocationG", "IMAGE_G1_CIRCLE", "without words"},
            // Scenery drawn with no words of its own in no named place: D's eyes in the dark, its glow worm and its
            // third part's door, H's eyes, L's rat (it runs across the hall now and then; nothing takes a click or
            // an item on it, and the texts never name it).
            {"TLocationD", "IMAGE_MACRO_D_EYES", "without words"},
            {"TLocationD", "IMAGE_D1_EYE", "without words"},
            {"TLocationD", "IMAGE_D1_GLOW_WORM", "without words"},
            {"TLocationD", "IMAGE_D3_DOOR", "without words"},
            {"TLocationH", "IMAGE_CAVES_3_EYES", "without words"},
            {"TLocationL", "IMAGE_L_RAT", "without words"},
            // The camp's birds rest where their flight ended, near the sky's top, until they fly again: like the
            // rat, scenery that no click or item acts on.
            {"TLocationA", "IMAGE_A_BIRDS", "without words"},
            // The boards' stage counters, the sliders' tiles and the key's lock: pictures with no words.
            {"SlidersMinigame", "IMAGE_MINIGAME_SLIDERS_", "without words"},
            {"HiddenMatchingElements", "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_STAGE_COUNTER", "without words"},
        };
        const std::string where = top.GetClassName();
        return std::any_of(std::begin(kKnown), std::end(kKnown), [&](const sNotMended& known) {
            if (*known.mWhere != '\0' && where != known.mWhere)
                return false;
            const size_t first = fault.find(known.mFirst);
            return first != std::string::npos &&
                   (*known.mSecond == '\0' || fault.find(known.mSecond, first + 1) != std::string::npos);
        });
    }

    // What a mouse picture stands out from its point, and the points of a thing's words or picture that may fall
    // to another before it counts (a filtered edge).
    static constexpr int kPointerReach = 40;
    // From this alpha on a picture drawn over words changes their ink past what the frame's comparison allows.
    static constexpr uint32_t kDimmingAlpha = 24;
    static constexpr int kCoveredPoints = 6;

    // The buttons with a picture of the place on screen, as CountPictured takes them.
    void ShownThings(GamesBase& top, WidgetContainer& container, std::vector<Widget*>& things)
    {
        for (Widget* widget : container.GetChildren()) {
            if (!(widget->mVisible || widget->GetHitTestWhenHidden()))
                continue;
            ShownThings(top, *widget, things);
            if (!widget->mMouseVisible || dynamic_cast<ButtonWidget*>(widget) == nullptr ||
                !this->Pictures().HasPicture(*widget))
                continue;
            const BaseObject* object = ObjectOf(*widget);
            if (object != nullptr ? object->GetOwner() != &top || !InShownPlace(top, *object) : widget->mDisabled)
                continue;
            things.push_back(widget);
        }
    }

    // Whether the frame shows the thing's picture over a fifth of the points looked at: one its scene does not draw
    // now (a hidden door before it is found) is not judged.
    bool ShownInFrame(Widget& thing, const SeenFrame& frame)
    {
        const TPoint<int> corner = thing.GetAbsPos();
        int opaque = 0;
        int shown = 0;
        for (int y = 2; y < thing.mHeight; y += 4)
            for (int x = 2; x < thing.mWidth; x += 4)
                if (thing.IsPointVisible(x, y) && this->Pictures().OpaqueAt(thing, x, y)) {
                    ++opaque;
                    shown += this->Pictures().ShowsAt(thing, frame, corner.mX + x, corner.mY + y, x, y) ? 1 : 0;
                }
        return shown >= 3 && shown * 5 >= opaque;
    }

    // The points of the thing's box shared with the other's where the frame shows the thing's picture and the hit
    // test gives the other.
    template <class Skip>
    int ClicksGoingElsewhere(Widget& thing, Widget& other, WidgetManager& manager, const SeenFrame& frame,
                             const Skip& underPointer)
    {
        const TPoint<int> a = thing.GetAbsPos();
        const TPoint<int> b = other.GetAbsPos();
        const TRect<int> thingBox(a.mX, a.mY, thing.mWidth, thing.mHeight);
        const TRect<int> otherBox(b.mX, b.mY, other.mWidth, other.mHeight);
        const bool nested = MiddleIn(thingBox, otherBox) || MiddleIn(otherBox, thingBox);
        const int x0 = std::max(a.mX, b.mX);
        const int y0 = std::max(a.mY, b.mY);
        const int x1 = std::min(a.mX + thing.mWidth, b.mX + other.mWidth);
        const int y1 = std::min(a.mY + thing.mHeight, b.mY + other.mHeight);
        int wrong = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const int lx = x - a.mX;
                const int ly = y - a.mY;
                if (underPointer(x, y) || !thing.IsPointVisible(lx, ly) || !this->Pictures().OpaqueAt(thing, lx, ly) ||
                    manager.GetWidgetAt(x, y, nullptr, nullptr) != &other)
                    continue;
                // The frame shows the thing's picture there, or the other's is drawn over it (not set in its middle).
                if (!this->Pictures().ShowsAt(thing, frame, x, y, lx, ly) &&
                    (nested || !this->Pictures().OpaqueAt(other, x - b.mX, y - b.mY)))
                    continue;
                ++wrong;
            }
        return wrong;
    }

    // The points looked at that a mouse picture may cover of another thing's picture: its outline's corner.
    static constexpr int kMouseOverPoints = 4;

    static std::string Listed(const std::vector<std::pair<Widget*, int>>& under, Widget* target, Widget* waited)
    {
        std::string text;
        for (const auto& [widget, points] : under)
            if (widget != target && widget != waited)
                text += " " + NameOf(*widget) + " (" + std::to_string(points) + ")";
        return text.empty() ? " nothing" : text;
    }

    // Whether the object belongs to the place of the location on screen (any, in a location of one place).
    static bool InShownPlace(GamesBase& top, const BaseObject& object)
    {
        auto* location = dynamic_cast<TakeUseGamesBase*>(&top);
        TakeUseGamesBase::sSubGame* place = location != nullptr ? location->GetCurrentSubGame() : nullptr;
        if (place == nullptr)
            return true;
        return std::any_of(place->mObjects.begin(), place->mObjects.end(),
                           [&object](const std::shared_ptr<BaseObject>& own) { return own.get() == &object; });
    }

    // Whether the frame shows the widget's picture somewhere outside the areas.
    bool ShownBeside(Widget& widget, const SeenFrame& frame, const std::vector<TRect<float>>& areas)
    {
        const TPoint<int> corner = widget.GetAbsPos();
        for (int y = 1; y < widget.mHeight; y += 3)
            for (int x = 1; x < widget.mWidth; x += 3) {
                const float px = static_cast<float>(corner.mX + x);
                const float py = static_cast<float>(corner.mY + y);
                bool covered = false;
                for (const TRect<float>& area : areas)
                    covered = covered || (px >= area.mX - 4.0f && px < area.mX + area.mWidth + 4.0f &&
                                          py >= area.mY - 4.0f && py < area.mY + area.mHeight + 4.0f);
                if (!covered && widget.IsPointVisible(x, y) && this->Pictures().OpaqueAt(widget, x, y) &&
                    this->Pictures().ShowsAt(widget, frame, corner.mX + x, corner.mY + y, x, y))
                    return true;
            }
        return false;
    }

    // The buttons shown with a picture in the areas (game points, every second one looked at), each with the
    // number of its points there.
    std::vector<std::pair<Widget*, int>> PicturedUnder(GamesBase& top, WidgetManager& manager,
                                                       const std::vector<TRect<float>>& areas,
                                                       const std::vector<std::string>& images = {})
    {
        std::vector<std::pair<Widget*, int>> under;
        for (size_t i = 0; i < areas.size(); ++i) {
            const TRect<float>& area = areas[i];
            for (int y = static_cast<int>(area.mY); y < area.mY + area.mHeight; y += 2)
                for (int x = static_cast<int>(area.mX); x < area.mX + area.mWidth; x += 2) {
                    // Only where the picture drawn there is opaque: the frame is an outline.
                    const int u = x - static_cast<int>(area.mX);
                    const int v = y - static_cast<int>(area.mY);
                    if (i < images.size() && !this->Pictures().ImageOpaqueAt(images[i], u, v))
                        continue;
                    CountPictured(top, manager, x, y, under);
                }
        }
        return under;
    }

    // The ids of the pictures a pointer's frame areas show, in their order.
    static std::vector<std::string> FramePictures(const HintArrow& arrow)
    {
        static const char* const kIcons[] = {"IMAGE_GUI_MOUSE2", "IMAGE_GUI_MOUSE3", "IMAGE_GUI_MOUSE1"};
        const int icon = arrow.GetIconIndex();
        if (icon < 0 || icon > 2)
            return {};
        return {"IMAGE_GUI_POINTING_FRAME", kIcons[icon]};
    }

    // Every button shown with a picture at the game point (x, y) is counted once more in the list; the point is
    // carried into each widget as the hit test carries it, zoom included.
    void CountPictured(GamesBase& top, WidgetContainer& container, int x, int y,
                       std::vector<std::pair<Widget*, int>>& under)
    {
        for (Widget* widget : container.GetChildren()) {
            // As the hit test takes them: a scene's object is drawn by its scene and hit while hidden.
            if (!(widget->mVisible || widget->GetHitTestWhenHidden()))
                continue;
            CountPictured(top, *widget, x - static_cast<int>(widget->mX), y - static_cast<int>(widget->mY), under);
            if (!widget->mMouseVisible || dynamic_cast<ButtonWidget*>(widget) == nullptr ||
                !this->Pictures().HasPicture(*widget))
                continue;
            // An object the lesson holds back stays in sight; one of a screen underneath, or of another of the
            // location's places, does not.
            const BaseObject* object = ObjectOf(*widget);
            if (object != nullptr ? object->GetOwner() != &top || !InShownPlace(top, *object) : widget->mDisabled)
                continue;
            int mx = x;
            int my = y;
            widget->ToZoomedPoint(&mx, &my);
            const int lx = mx - static_cast<int>(widget->mX);
            const int ly = my - static_cast<int>(widget->mY);
            if (!widget->ContainsInset(mx, my) || !widget->IsPointVisible(lx, ly) ||
                !this->Pictures().OpaqueAt(*widget, lx, ly))
                continue;
            auto it =
                std::find_if(under.begin(), under.end(), [widget](const auto& seen) { return seen.first == widget; });
            if (it == under.end())
                under.emplace_back(widget, 1);
            else
                ++it->second;
        }
    }

    // A lesson points at the piece it waits for and holds the board meanwhile; once the board takes input again
    // its pointer must be gone (fading counts as gone).
    void CheckLessonPointer(GamesBase& top, Widget& target, std::vector<std::string>& faults)
    {
        const std::shared_ptr<HintArrow> arrow = top.GetObjectArrow();
        const std::shared_ptr<WidgetManager> manager = this->App().GetWidgetManager();
        if (!arrow || !arrow->GetHint() || !arrow->GetHint()->IsShowing() || !manager)
            return;
        if (top.IsObjectZoomActive() || manager->mExclusiveHitTest)
            return;
        faults.push_back("the lesson's pointer still stands at (" + std::to_string(int(arrow->GetTargetX())) + ", " +
                         std::to_string(int(arrow->GetTargetY())) + ") over a board that takes input, as " +
                         NameOf(target) + " is clicked");
    }

    // Every text the scene and the HUD show is broken only between words and stays on the screen and on the
    // picture it is written on.
    void CheckTexts(TakeUseGamesBase& location, std::vector<std::string>& faults)
    {
        std::vector<std::shared_ptr<Scene>> scenes;
        if (TakeUseGamesBase::sSubGame* sub = location.GetCurrentSubGame(); sub != nullptr && sub->mScene)
            scenes.push_back(sub->mScene);
        if (const std::shared_ptr<TMenuWidget> hud = location.GetMenu(); hud && hud->GetScene())
            scenes.push_back(hud->GetScene());
        for (const std::shared_ptr<Scene>& scene : scenes)
            for (std::string& fault : TextFaults(*scene))
                faults.push_back(std::move(fault));
    }

    // Every item the strip holds (not one flying to it) lies inside the strip and shows there, and the count over a
    // stack leaves its words in sight.
    void CheckInventoryStrip(TakeUseGamesBase& location, const SeenFrame& frame, std::vector<std::string>& faults)
    {
        const std::shared_ptr<Inventory> inventory = location.GetInventory();
        if (!inventory || !inventory->IsActive() || location.IsObjectZoomActive())
            return;
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        // A modal panel, the in-game menu or a trophy popup lies over the bar (the popup draws the HUD again over
        // the location).
        const bool covered = (hud && (hud->IsMenuOpen() || hud->IsTrophyPopupShown())) ||
                             (location.GetPanelHint() && location.GetPanelHint()->IsActive());
        for (const Inventory::sGroup& group : inventory->GetGroups()) {
            if (group.mItems.empty() || !group.mItems.front())
                continue;
            const std::shared_ptr<Item>& item = group.mItems.front();
            bool flying = false;
            for (const Inventory::sFloating& floating : inventory->GetFloating())
                flying = flying || floating.mItem == item;
            const std::shared_ptr<ButtonEx> button = item->GetButton();
            if (flying || !button || item == location.GetCarried())
                continue;
            const TPoint<int> corner = button->GetAbsPos();
            const int w = std::max(1, button->mWidth);
            const int h = std::max(1, button->mHeight);
            // Its middle half in the strip: a picture may reach a little past its cell.
            const bool inside = inventory->IsPointOver(MivoVector2(corner.mX + w / 4.0f, corner.mY + h / 4.0f)) &&
                                inventory->IsPointOver(MivoVector2(corner.mX + w * 0.75f, corner.mY + h * 0.75f));
            if (!inside) {
                faults.push_back("the carried " + item->GetName() + " is drawn outside the inventory strip, at " +
                                 Where(*button));
                continue;
            }
            if (covered || !this->Pictures().HasPicture(*button))
                continue;
            bool shows = false;
            for (int y = 2; y < h - 2 && !shows; y += 2)
                for (int x = 2; x < w - 2 && !shows; x += 2)
                    shows = this->Pictures().ShowsAt(*button, frame, corner.mX + x, corner.mY + y, x, y);
            if (!shows) {
                faults.push_back("the carried " + item->GetName() + " does not show in its cell at " + Where(*button));
                continue;
            }
            // A stack's count is written on a box over its cell: the item's words stay readable beside it.
            if (group.mItems.size() < 2 || Inventory::GetCountFont() == nullptr)
                continue;
            const uint32_t box = static_cast<uint32_t>(Inventory::GetCountBoxColor().ToInt()) & 0xFFFFFFu;
            const uint32_t digits = static_cast<uint32_t>(Inventory::GetCountTextColor().ToInt()) & 0xFFFFFFu;
            // The item draws its icon itself, over its button's place.
            const std::string icon = item->GetImage() ? item->GetImage()->GetResourceId() : std::string();
            int words = 0;
            int hidden = 0;
            for (const WidgetPictures::WordPoint& point : this->Pictures().ImageWordPoints(icon)) {
                const std::optional<uint32_t> seen = frame.At(corner.mX + point.mX, corner.mY + point.mY);
                if (!seen)
                    continue;
                ++words;
                if (Differs(*seen, point.mInk) && (!Differs(*seen, box) || !Differs(*seen, digits)))
                    ++hidden;
            }
            if (hidden > kCountBoxPoints)
                faults.push_back("the count over the stack of " + std::to_string(group.mItems.size()) + " " +
                                 item->GetName() + " at " + Where(*button) + " covers " + std::to_string(hidden) +
                                 " of the " + std::to_string(words) + " points of its words (" + icon + ")");
        }
    }
    // The points of an item's words the count's box may fall on: none, the box is opaque and its edge sharp.
    static constexpr int kCountBoxPoints = 0;

    // What the HUD draws over a scene object the script clicks: the frame with the HUD against the same frame
    // without it, over the object's own shape.
    void CheckHudBeside(TakeUseGamesBase& location, const SeenFrame& frame, Widget& target,
                        std::vector<std::string>& faults)
    {
        BaseObject* object = ObjectOf(target);
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        if (object == nullptr || !hud || !hud->GetScene() || hud->IsMenuOpen())
            return;
        if (const auto* item = dynamic_cast<const Item*>(object); item && item->GetState() != Item::StateInScene)
            return;
        std::vector<std::pair<int, int>> shape;
        const TPoint<int> corner = target.GetAbsPos();
        for (int y = 0; y < target.mHeight; y += 2)
            for (int x = 0; x < target.mWidth; x += 2)
                if (target.IsPointVisible(x, y) && frame.At(corner.mX + x, corner.mY + y))
                    shape.emplace_back(corner.mX + x, corner.mY + y);
        if (shape.empty())
            return;
        const SeenFrame bare = FrameWithoutHud(*hud);
        const SeenFrame drawn = this->DrawFrameNow();
        std::vector<std::pair<int, int>> under;
        for (const auto& [x, y] : shape)
            if (Differs(*bare.At(x, y), *drawn.At(x, y)))
                under.emplace_back(x, y);
        if (under.size() <= std::max<size_t>(4, shape.size() / 50))
            return;
        // What moves by itself between two frames is no part of the HUD.
        const SeenFrame again = FrameWithoutHud(*hud);
        size_t covered = 0;
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (const auto& [x, y] : under)
            if (!Differs(*bare.At(x, y), *again.At(x, y))) {
                ++covered;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        if (covered > std::max<size_t>(4, shape.size() / 50))
            faults.push_back("the HUD draws over " + NameOf(target) + " at " + Where(target) + ": " +
                             std::to_string(covered) + " of its " + std::to_string(shape.size()) +
                             " points looked at, within (" + std::to_string(x0) + ", " + std::to_string(y0) + ") - (" +
                             std::to_string(x1) + ", " + std::to_string(y1) + ")");
    }

    SeenFrame FrameWithoutHud(TMenuWidget& hud)
    {
        std::vector<std::pair<std::shared_ptr<ClipBase>, bool>> was;
        for (const std::shared_ptr<ClipBase>& part : hud.GetScene()->GetRoot()->GetChildren()) {
            was.emplace_back(part, part->IsVisible());
            part->Show(false);
        }
        SeenFrame frame = this->DrawFrameNow();
        for (const auto& [part, visible] : was)
            part->Show(visible);
        return frame;
    }
};

} // namespace Mivo
