// IntroductionDriver: clicks a new player's introduction of a minigame or a search through, as a player does: the
// thing a zoom shows is clicked, any text is clicked away. Walkthroughs that must work for a new profile and for
// one that has seen the introductions use it before playing the game itself.
#pragma once

#include "game/core/GamesBase.h"
#include "widgets/ButtonEx.h"
#include "widgets/Widget.h"

#include <functional>
#include <memory>

namespace Mivo {
namespace IntroductionDriver {

// A spot of the game area no minigame puts anything on: a click there takes a text away.
constexpr float kAsideX = 900.0f;
constexpr float kAsideY = 700.0f;

// Clicks until done() holds; false when it does not within the seconds. A zoomed object is clicked at its centre
// (a button without pixels on the null renderer gets a hit box first); otherwise the click goes aside.
inline bool ClickThrough(GamesBase& game, const std::function<bool()>& done,
                         const std::function<void(float, float)>& click,
                         const std::function<bool(const std::shared_ptr<ButtonEx>&)>& clickButton,
                         const std::function<void(float)>& runFor, float seconds = 60.0f)
{
    for (float waited = 0.0f; waited < seconds && !done(); waited += 0.5f) {
        runFor(0.5f);
        if (done())
            break;
        const std::shared_ptr<Widget> target = game.GetZoomObject();
        if (const auto button = std::dynamic_pointer_cast<ButtonEx>(target)) {
            clickButton(button);
        }
        else if (target) {
            const TPoint<int> corner = target->GetAbsPos();
            // Whole pixels, as the hit test takes them: a one-pixel button is hit on its corner.
            click(static_cast<float>(corner.mX + target->mWidth / 2),
                  static_cast<float>(corner.mY + target->mHeight / 2));
        }
        else {
            click(kAsideX, kAsideY);
        }
    }
    return done();
}

} // namespace IntroductionDriver
} // namespace Mivo
