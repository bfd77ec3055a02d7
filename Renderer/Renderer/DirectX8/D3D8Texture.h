// The Direct3D 8 texture, image and combiner: the shared Direct3D classes over the Direct3D 8 interfaces.
#pragma once

#include "Renderer/Renderer/DirectX/D3DImage.h"
#include "Renderer/Renderer/DirectX/D3DTextureT.h"
#include "Renderer/Renderer/DirectX8/D3D8Api.h"

namespace Mivo {

class D3D8Renderer;

using D3D8FrameBuffer = D3DFrameBufferT<D3D8Api>;

class D3D8Texture final : public D3DTextureT<D3D8Api> {
public:
    explicit D3D8Texture(D3D8Renderer* renderer);
};

class D3D8Image final : public D3DImage {
public:
    explicit D3D8Image(D3D8Renderer* renderer);
};

class D3D8Combiner final : public D3DCombiner {
public:
    explicit D3D8Combiner(D3D8Renderer* renderer);
};

} // namespace Mivo
