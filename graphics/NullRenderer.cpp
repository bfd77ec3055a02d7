// NullRenderer's factory answers and its shared identity matrix.
#include "graphics/NullRenderer.h"

namespace Mivo {

namespace {
const cMatrix4x4 gNullIdentity;
} // namespace

const cMatrix4x4& NullRenderer::IdentityMatrix() { return gNullIdentity; }

std::shared_ptr<Image> NullRenderer::CreateImage() { return std::make_shared<NullImage>(); }

std::shared_ptr<Combiner> NullRenderer::CreateCombiner() { return std::make_shared<NullCombiner>(); }

} // namespace Mivo
