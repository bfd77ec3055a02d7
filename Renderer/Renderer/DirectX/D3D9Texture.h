// The Direct3D 9 texture, image and combiner: the shared Direct3D classes over the Direct3D 9 interfaces.
#pragma once

#include "Renderer/Renderer/DirectX/D3DImage.h"
#include "Renderer/Renderer/DirectX/D3DTextureT.h"

namespace Mivo {

class D3D9Renderer;

class D3D9Texture final : public D3DTextureT<D3D9Api> {
public:
    explicit D3D9Texture(D3D9Renderer* renderer);
};

class D3D9Image final : public D3DImage {
public:
    explicit D3D9Image(D3D9Renderer* renderer);
};

class D3D9Combiner final : public D3DCombiner {
public:
    explicit D3D9Combiner(D3D9Renderer* renderer);
};

} // namespace Mivo
