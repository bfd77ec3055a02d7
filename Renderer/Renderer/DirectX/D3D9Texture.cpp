// The Direct3D 9 texture, image and combiner, and the shared texture and frame-buffer code made for them.
#include "Renderer/Renderer/DirectX/D3D9Texture.h"

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectX/D3DTextureImpl.h"

namespace Mivo {

template class D3DFrameBufferT<D3D9Api>;
template class D3DTextureT<D3D9Api>;

D3D9Texture::D3D9Texture(D3D9Renderer* renderer) : D3DTextureT<D3D9Api>(renderer) {}

D3D9Image::D3D9Image(D3D9Renderer* renderer) : D3DImage(renderer) {}

D3D9Combiner::D3D9Combiner(D3D9Renderer* renderer) : D3DCombiner(renderer) {}

} // namespace Mivo
