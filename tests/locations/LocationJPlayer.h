// LocationJPlayer: what J's tests need to know of its statues: which statue each piece goes on, and their faders.
// J's walkthrough is its script, walkthroughs/J.script.
#pragma once

#include "ChapterLocationFixture.h"

#include "tools/qm-data/SceneJ.h"

#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationK.h"
#include "game/minigames/Labirynth.h"
#include "game/profile/ProfileAccess.h"
#include "scene/FaderInf.h"
#include "scene/Transform.h"
#include "support/LabyrinthDriver.h"
#include "support/MinigameLessons.h"

#include <array>
#include <memory>
#include <string>

namespace Mivo {

template <class Base>
class LocationJPlayer : public virtual Base {
protected:
    // The statue each piece goes on.
    static int JStatueOf(int piece)
    {
        static const int kStatues[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
        return kStatues[piece - 1];
    }

    static std::shared_ptr<TFaderInf> JFader(TLocationJ& j, const std::string& path)
    {
        return j.SubGameJ1().mScene->template GetContentAs<TFaderInf>(path);
    }
};

} // namespace Mivo
