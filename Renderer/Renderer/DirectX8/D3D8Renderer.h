// D3D8Renderer: the Direct3D 8 back end ("-dx8", and the choice when "d3d9.dll" is missing): the shared
// Direct3D renderer over the interfaces of "d3d8.dll", with the operations where Direct3D 8 behaves otherwise.
#pragma once

#include "Renderer/Renderer/DirectX/D3DRenderer.h"
#include "Renderer/Renderer/DirectX8/D3D8Api.h"

namespace Mivo {

class D3D8Renderer : public D3DRendererT<D3D8Api> {
public:
    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    std::shared_ptr<ImageTexture> CreateTexture() override;

    // Every stage's states, not only stage 0's; there is no blend factor to send.
    void ReapplyStates() override;
    // No constant blend colour: nothing is sent or stored.
    void SetBlendFactor(int) override {}
    // A stage the device lacks is refused even while the device is lost.
    bool SetTextureStage(int stage) override;
    // Nothing while the device is lost.
    void ApplyDefaultMaterial() override;
    void PrimCombiner(float x, float y, float w, float h, int argb, const Quad& tc, int stageCount) override;
    void PrimCombinerTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc,
                                 int stageCount) override;

protected:
    // The caches only; ReapplyStates sends them.
    void ResetDeviceStates() override;
    bool BindsWhileLost() const override { return true; }
};

// The renderer, or null when it cannot be made.
std::shared_ptr<Renderer> NewD3D8Renderer();

} // namespace Mivo
