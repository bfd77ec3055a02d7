// Clip::CreateSpanClip: a clip turned and placed so that an image, stretched along its width, spans two points.
#include "scene/Clip.h"

#include "graphics/Image.h"
#include "scene/ImageExRenderable.h"

#include <cmath>

namespace Mivo {

std::shared_ptr<Clip> Clip::CreateSpanClip(const std::string& imageId, const MivoVector2& start,
                                           const MivoVector2& end)
{
    const std::shared_ptr<Clip> span = CreateNamed(std::string());
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    span->RotateRad(-std::atan2(dy, dx));
    span->Translate(start.x, start.y);

    // The image is drawn centred on the inner clip: moved by half the length and stretched to it.
    const std::shared_ptr<Clip> inner = CreateNamed(std::string());
    const auto image = std::make_shared<TImageExRenderable>(imageId);
    image->Play();
    inner->SetContent(image);
    const Image* picture = image->GetImage();
    const float width = picture != nullptr ? picture->GetOriginalWidth() : 0.0f;
    // Without an image there is nothing to stretch, and no width to divide by.
    if (width > 0.0f) {
        const float length = std::sqrt(dx * dx + dy * dy);
        const float scale = length / width;
        inner->Translate(width * 0.5f - (width - width * scale) * 0.5f, 0.0f);
        inner->MultiplyScale(scale);
    }
    span->AddClone(inner);
    return span;
}

} // namespace Mivo
