// K continued from games an earlier build saved: each pedestal, clicked with nothing in hand, says what it is for
// (that build's pedestals had no words for it), and the essence held shows today's pictures in the strip (that
// build's named the element alone).
#include "locations/LeaveSweep.h"

#include "base/Utils.h"
#include "game/core/BaseObject.h"
#include "game/core/EarlierSavePictures.h"
#include "game/core/Item.h"
#include "scene/ImageExRenderable.h"
#include "game/core/Hint.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/LocationKRows.h"
#include "game/locations/LocationKTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace Mivo {
namespace {

class KeptKWalkTest : public LeaveSweep {};

TEST_F(KeptKWalkTest, ThePedestalsOfAnEarlierBuildsSaveSayWhatTheyAreFor)
{
    const auto k = OpenKeptWalk<TakeUseGamesBase>("K.0");
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(k, nullptr) << TopScreenName();
    ASSERT_EQ(k->GetCurrentSubGameIndex(), 0);
    RunFor(1.5f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("pedestal " + std::to_string(i + 1));
        ASSERT_EQ(k->GetCarried(), nullptr);
        const std::string name = StrFormat(KRows::kPostuments.mName, KRows::kPostuments.mFirst + i);
        BaseObject* pedestal = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        ASSERT_NE(pedestal, nullptr);
        ASSERT_TRUE(EndHighlightByClick(*k));
        ASSERT_TRUE(ClickButton(pedestal->GetButton()));
        RunFor(0.5f);
        const std::shared_ptr<Hint> hint = k->GetHintHint();
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->IsActive() && hint->GetText() == KTexts::kPostumentHints[i].mId)
            << "the click said " << (hint->IsActive() ? hint->GetText() : std::string("nothing"));
    }
}

TEST_F(KeptKWalkTest, TheEssenceHeldInAnEarlierBuildsSaveShowsTodaysPictures)
{
    const auto k = OpenKeptWalk<TakeUseGamesBase>("K.38");
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(k, nullptr) << TopScreenName();
    RunFor(1.0f);
    Item* essence =
        dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, KRows::kEssenceItems[0].mName)));
    ASSERT_NE(essence, nullptr) << "the save holds the fire essence";
    for (const auto& image : {essence->GetSceneImage(), essence->GetIconImage(), essence->GetPlacedImage()}) {
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(IsRetiredPicture(image->GetResourceId())) << image->GetResourceId();
    }
}

} // namespace
} // namespace Mivo
