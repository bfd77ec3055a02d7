// The Direct3D 8 texture, image and combiner, and the shared texture and frame-buffer code made for them.
#include "Renderer/Renderer/DirectX8/D3D8Texture.h"

#include "Renderer/Renderer/DirectX/D3DTextureImpl.h"
#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"

namespace Mivo {

template class D3DFrameBufferT<D3D8Api>;
template class D3DTextureT<D3D8Api>;

D3D8Texture::D3D8Texture(D3D8Renderer* renderer) : D3DTextureT<D3D8Api>(renderer) {}

D3D8Image::D3D8Image(D3D8Renderer* renderer) : D3DImage(renderer) {}

D3D8Combiner::D3D8Combiner(D3D8Renderer* renderer) : D3DCombiner(renderer) {}

} // namespace Mivo
