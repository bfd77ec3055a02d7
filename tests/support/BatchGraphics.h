// BatchGraphics: a drawing context that keeps the sprite batches submitted to it, each with the state it
// was drawn in, instead of passing them to a renderer.
#pragma once

#include "graphics/Graphics.h"

#include <vector>

namespace Mivo {
namespace test {

class BatchGraphics : public Graphics {
public:
    struct Batch {
        Image* mImage;
        std::vector<SpriteMatrixRecord> mSprites;
        GraphicsState mState;
    };

    void SubmitImageBatchMatrix(Image* image, SpriteMatrixRecord* records, int count) override
    {
        mBatches.push_back(Batch{image, std::vector<SpriteMatrixRecord>(records, records + count), *this});
    }

    std::vector<Batch> mBatches;
};

} // namespace test
} // namespace Mivo
