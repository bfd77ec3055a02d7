// TTransModifer and TRenderModifer: their base parts hold no data and save nothing.
#include "scene/Modifiers.h"

#include "scene/SceneArchive.h"

namespace Mivo {

TTransModifer::~TTransModifer() = default;

TRenderModifer::~TRenderModifer() = default;

template <class Archive>
void TTransModifer::serialize(Archive&, const unsigned int)
{
}

template <class Archive>
void TRenderModifer::serialize(Archive&, const unsigned int)
{
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TTransModifer)
MIVO_SCENE_ARCHIVE_INSTANTIATE(TRenderModifer)

} // namespace Mivo
