// D3D8Renderer: the shared Direct3D renderer made for Direct3D 8, the operations where Direct3D 8 differs,
// and its place in the back-end choice.
#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"

#include <new>

#include "Renderer/Renderer/DirectX/D3DRendererImpl.h"
#include "Renderer/Renderer/DirectX8/D3D8Texture.h"

namespace Mivo {

// Generates the shared renderer's members for Direct3D 8 in this one place, from the bodies in
// D3DRendererImpl.h.
template class D3DRendererT<D3D8Api>;

std::shared_ptr<Image> D3D8Renderer::CreateImage()
{
    return std::make_shared<D3D8Image>(this);
}

std::shared_ptr<Combiner> D3D8Renderer::CreateCombiner()
{
    return std::make_shared<D3D8Combiner>(this);
}

std::shared_ptr<ImageTexture> D3D8Renderer::CreateTexture()
{
    auto texture = std::make_shared<D3D8Texture>(this);
    // Only possible once make_shared has returned. CreateAsRenderTarget refuses a texture without
    // it, and LoadImage queues its upload through it.
    texture->SetSelf(texture);
    return texture;
}

// The caches are refilled before anything is sent. With the device lost or absent only they
// change.
void D3D8Renderer::ResetDeviceStates()
{
    FillDefaultCaches();
    ReapplyStates();
}

void D3D8Renderer::ReapplyStates()
{
    if (mDevice == nullptr || mDeviceLost)
        return;
    for (int stage = 0; stage < GetStageCount(); ++stage)
        SendStageStates(stage);
    SendScalarStates();
}

// Only records the stage, and an index out of range leaves the current one unchanged.
bool D3D8Renderer::SetTextureStage(int stage)
{
    if (!IsTextureStageInRange(stage, GetStageCount()))
        return false;
    mCurrentStage = stage;
    return true;
}

// While the device is lost this and the two combiner draws below do nothing and report nothing.
void D3D8Renderer::ApplyDefaultMaterial()
{
    if (!mDeviceLost)
        D3DRendererT<D3D8Api>::ApplyDefaultMaterial();
}

void D3D8Renderer::PrimCombiner(float x, float y, float w, float h, int argb, const Quad& tc, int stageCount)
{
    if (!mDeviceLost)
        D3DRendererT<D3D8Api>::PrimCombiner(x, y, w, h, argb, tc, stageCount);
}

void D3D8Renderer::PrimCombinerTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc,
                                           int stageCount)
{
    if (!mDeviceLost)
        D3DRendererT<D3D8Api>::PrimCombinerTransformed(m, w, h, argb, tc, stageCount);
}

// A failed allocation gives an empty pointer, not an exception.
std::shared_ptr<Renderer> NewD3D8Renderer()
{
    D3D8Renderer* renderer = new (std::nothrow) D3D8Renderer();
    return std::shared_ptr<Renderer>(renderer);
}

namespace {

// Registers the factory from its constructor during static initialisation, so no explicit call is
// needed.
const RendererBackEndRegistration gDirect3D8BackEnd(RendererBackEnd::Direct3D8, &NewD3D8Renderer);

} // namespace

} // namespace Mivo
