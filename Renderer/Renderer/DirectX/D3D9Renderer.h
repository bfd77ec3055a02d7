// D3D9Renderer: the Direct3D 9 back end ("-dx9", and the first choice without a switch), the shared Direct3D
// renderer over the interfaces "Direct3DCreate9" of "d3d9.dll" yields.
#pragma once

#include "Renderer/Renderer/DirectX/D3DRenderer.h"

namespace Mivo {

class D3D9Renderer : public D3DRendererT<D3D9Api> {
public:
    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    std::shared_ptr<ImageTexture> CreateTexture() override;
};

} // namespace Mivo
