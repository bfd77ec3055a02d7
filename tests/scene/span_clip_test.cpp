// Clip::CreateSpanClip: the inner clip's placement and stretch, the ends of the stretched image landing on the
// two points in any direction, and a span of an image the resource manager does not have.
#include "scene/Clip.h"

#include "scene/ImageExRenderable.h"
#include "support/SizedImageWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

class SpanClipTest : public ::testing::Test {
protected:
    SizedImageWorld mWorld{"<Image id=\"IMAGE_SPAN\" path=\"span\"/>\n", {{"span", {50, 10}}}};
};

std::shared_ptr<Clip> Inner(const std::shared_ptr<Clip>& span)
{
    EXPECT_EQ(1, span->GetChildCount());
    return std::dynamic_pointer_cast<Clip>(span->GetChild(0));
}

TEST_F(SpanClipTest, ImageIsMovedByHalfTheLengthAndStretchedToIt)
{
    const auto span = Clip::CreateSpanClip("IMAGE_SPAN", MivoVector2(0.0f, 0.0f), MivoVector2(100.0f, 0.0f));
    EXPECT_EQ("", span->GetName());
    EXPECT_EQ(0.0f, span->GetRotationRad());
    const auto inner = Inner(span);
    ASSERT_TRUE(inner);
    EXPECT_EQ("", inner->GetName());
    EXPECT_EQ(MivoVector2(50.0f, 0.0f), inner->GetTranslation());
    EXPECT_EQ(MivoVector2(2.0f, 2.0f), inner->GetScale());
    const auto image = std::dynamic_pointer_cast<TImageExRenderable>(inner->GetContent());
    ASSERT_TRUE(image);
    EXPECT_EQ("IMAGE_SPAN", image->GetResourceId());
}

TEST_F(SpanClipTest, StretchedImageEndsOnBothPointsInEveryDirection)
{
    const MivoVector2 starts[] = {{100, 100}, {300, 300}, {10, 400}, {200, 50}};
    const MivoVector2 ends[] = {{300, 300}, {100, 100}, {10, 100}, {-100, 50}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto span = Clip::CreateSpanClip("IMAGE_SPAN", starts[i], ends[i]);
        const MivoTransform2D world = Inner(span)->GetWorldTransform();
        // The image is drawn centred on its clip: its left and right edges' middles.
        const MivoVector2 left = world.TransformPoint(MivoVector2(-25.0f, 0.0f));
        const MivoVector2 right = world.TransformPoint(MivoVector2(25.0f, 0.0f));
        EXPECT_NEAR(starts[i].x, left.x, 1e-3f);
        EXPECT_NEAR(starts[i].y, left.y, 1e-3f);
        EXPECT_NEAR(ends[i].x, right.x, 1e-3f);
        EXPECT_NEAR(ends[i].y, right.y, 1e-3f);
    }
}

TEST_F(SpanClipTest, MissingImageLeavesTheInnerClipUnstretched)
{
    const auto span = Clip::CreateSpanClip("IMAGE_MISSING", MivoVector2(0.0f, 0.0f), MivoVector2(0.0f, 80.0f));
    const auto inner = Inner(span);
    ASSERT_TRUE(inner);
    EXPECT_EQ(MivoVector2(1.0f, 1.0f), inner->GetScale());
    EXPECT_EQ(MivoVector2(0.0f, 0.0f), inner->GetTranslation());
    EXPECT_TRUE(std::isfinite(span->GetRotationRad()));
}

} // namespace
} // namespace Mivo
