// SightChecks: what a player would see wrong in the frame a click by sight is chosen from, over any game fixture
// that draws with OpenGL: a carried item drawn outside the HUD's inventory strip, a part of the HUD drawn over the
// object about to be clicked, a lesson's pointer left standing over a board that takes input, a lesson that waits for
// one click pointing elsewhere than the click's target (its arrow as drawn, too) or covering it, or the board's
// question and pieces, with its text; and a lesson's mouse picture drawn over another thing a player can click (on
// a location, and on the boards laid out to leave room for it).
#pragma once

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
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationBase.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/TextBoxes.h"
#include "support/WidgetPictures.h"
#include "tools/qm-data/Rotate.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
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

    std::vector<std::string> FrameFaults(const SeenFrame& frame, Widget& target)
    {
        std::vector<std::string> faults;
        const auto top = std::dynamic_pointer_cast<GamesBase>(this->App().GetTopScreen());
        if (!top)
            return faults;
        CheckLessonAim(*top, target, faults);
        CheckLessonPointer(*top, target, faults);
        CheckLessonMouse(*top, frame, target, faults);
        if (const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(top)) {
            CheckInventoryStrip(*location, frame, faults);
            CheckHudBeside(*location, frame, target, faults);
            CheckTexts(*location, faults);
        }
        return faults;
    }

    // The faults of the lesson's mouse picture alone (see CheckLessonMouse), for a test that clicks otherwise.
    std::vector<std::string> LessonMouseFaults(GamesBase& top, const SeenFrame& frame, Widget& target)
    {
        std::vector<std::string> faults;
        CheckLessonMouse(top, frame, target, faults);
        return faults;
    }

private:
    // The frames of the notebook's animation strips.
    static constexpr int kNoteFrames = 4;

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
            // What the player sees point is the drawn arrow: its point lies on the object's box wherever it bobs.
            const TPoint<int> corner = target.GetAbsPos();
            for (const float bob : {-1.0f, 1.0f}) {
                float tx = 0.0f, ty = 0.0f;
                if (!arrow->GetArrowTip(bob, tx, ty)) {
                    faults.push_back("the lesson's pointer has no arrow drawn towards " + NameOf(target));
                    break;
                }
                if (tx < corner.mX || ty < corner.mY || tx >= corner.mX + target.mWidth ||
                    ty >= corner.mY + target.mHeight)
                    faults.push_back("the lesson's arrow ends at (" + std::to_string(int(tx)) + ", " +
                                     std::to_string(int(ty)) + "), off " + NameOf(target) + " at " + Where(target) +
                                     ", which the lesson waits for");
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
            // A board's pieces lie packed around the piece its lesson teaches, where the pointer's place must fall:
            // a location's lessons are held to it, and the boards laid out to keep it clear.
            if (dynamic_cast<TLocationBase*>(&top) == nullptr && !KeepsMouseClear(top))
                continue;
            for (const auto& [widget, points] : under)
                if (widget != &target && widget != waited.get() && points > kMouseOverPoints)
                    faults.push_back("the lesson's mouse picture at " + at + " lies over " + std::to_string(points) +
                                     " points of the picture of " + NameOf(*widget) + " at " + Where(*widget) +
                                     ", as " + NameOf(target) + " is clicked");
        }
    }

    // The boards whose lesson's mouse picture lies beside their pieces. Not the hidden matching board: its lattice
    // of lids and the lid its lesson waits for are fixed, and the picture falls on the next lid. Of the pipes only
    // A's, where a new player meets their lesson: a field is 420 units high and its lesson waits for cell (0, 0), so
    // the picture falls on the field unless the field stands right of the screen's middle, and only A's field is
    // narrow enough for that. Of the sliders only B's: every board straddles the screen's middle, where the picture
    // heads, and only B's first lesson finds a gap between the arrows there.
    static bool KeepsMouseClear(GamesBase& board)
    {
        static const char* const kBoards[] = {TLabirynth::kClassName, TH1OrderGame::kClassName,
                                              TRiddleGame::kClassName, TwoMatchingMinigame::kClassName};
        if (const auto* pipes = dynamic_cast<const TRotateGame*>(&board))
            return pipes->GetSceneFile() == DataGen::kRotateSceneA;
        if (const auto* sliders = dynamic_cast<const SlidersMinigame*>(&board))
            return sliders->GetInstanceName() == TLocationB::kSlidersInstance;
        const std::string name = board.GetClassName();
        return std::any_of(std::begin(kBoards), std::end(kBoards), [&name](const char* kept) { return name == kept; });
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

    // Every item the strip holds (not one flying to it) lies inside the strip and shows there.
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
            if (!shows)
                faults.push_back("the carried " + item->GetName() + " does not show in its cell at " + Where(*button));
        }
    }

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
