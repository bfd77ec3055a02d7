// D3D9Renderer: the shared Direct3D renderer made for Direct3D 9, its images and textures, and its place in
// the back-end choice.
#include "Renderer/Renderer/DirectX/D3D9Renderer.h"

#include "Renderer/Renderer/DirectX/D3D9Texture.h"
#include "Renderer/Renderer/DirectX/D3DRendererImpl.h"

namespace Mivo {

template class D3DRendererT<D3D9Api>;

std::shared_ptr<Image> D3D9Renderer::CreateImage()
{
    return std::make_shared<D3D9Image>(this);
}

std::shared_ptr<Combiner> D3D9Renderer::CreateCombiner()
{
    return std::make_shared<D3D9Combiner>(this);
}

std::shared_ptr<ImageTexture> D3D9Renderer::CreateTexture()
{
    auto texture = std::make_shared<D3D9Texture>(this);
    texture->SetSelf(texture);
    return texture;
}

namespace {

std::shared_ptr<Renderer> NewD3D9Renderer()
{
    return std::make_shared<D3D9Renderer>();
}

const RendererBackEndRegistration gDirect3D9BackEnd(RendererBackEnd::Direct3D9, &NewD3D9Renderer);

} // namespace

} // namespace Mivo
