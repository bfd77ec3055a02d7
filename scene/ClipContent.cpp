// TClipContent: the base of everything a scene clip can show or run.
#include "scene/ClipContent.h"

namespace Mivo {

TClipContent::~TClipContent() = default;

int TClipContent::GetOffsetOf(const void* p) const
{
    return static_cast<int>(static_cast<const char*>(p) - reinterpret_cast<const char*>(this));
}

void TClipContent::Draw(Graphics*, const MivoTransform2D&) {}

void TClipContent::SetColor(const Color&) {}

void TClipContent::Update(float) {}

void TClipContent::SetTransform(const MivoTransform2D&) {}

} // namespace Mivo
