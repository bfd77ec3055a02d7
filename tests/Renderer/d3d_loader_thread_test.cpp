// Two resource groups loaded on the loader thread through the Direct3D 9 renderer on the recording fake while
// the main thread draws frames: every picture arrives whole, and the renderer lock keeps the two apart. Also
// run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/OsData.h"
#include "graphics/RendererChoice.h"
#include "platform/D3DStandIn.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "support/PictureFiles.h"
#include "support/RecordingRenderer.h"

namespace Mivo {
namespace {

int gLoaderWindowStandIn = 0;

constexpr int kPerGroup = 24;

TEST(D3DLoaderThread, TwoGroupsLoadInTheBackgroundWhileFramesAreDrawn)
{
    std::random_device random;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm-d3d-loader-" + std::to_string(random()));
    std::filesystem::create_directories(folder / "gfx");
    std::string xml = "<ResourceManifest>\n";
    for (const char* group : {"A", "B"}) {
        xml += std::string("<Resources id=\"") + group + "\">\n<SetDefaults path=\"" + (folder / "gfx").string() +
               "\" idprefix=\"IMAGE_\"/>\n";
        for (int i = 0; i < kPerGroup; ++i) {
            const std::string name = std::string(group) + std::to_string(i);
            // Sizes that are and are not powers of two.
            WriteBinaryFile((folder / "gfx" / (name + ".tga")).string(), GradientTga(8 + i, 8 + i % 4));
            xml += "<Image path=\"" + name + "\"/>\n";
        }
        xml += "</Resources>\n";
    }
    xml += "</ResourceManifest>\n";
    std::ofstream(folder / "res.xml") << xml;

    const Platform::D3DLiveCounts before = Platform::GetD3DLiveCounts();
    Platform::SetLibraryD3DSetup(Platform::D3DSetup());
    std::shared_ptr<Renderer> made;
    CreateD3D9Renderer(made);
    auto renderer = std::dynamic_pointer_cast<D3D9Renderer>(made);
    ASSERT_TRUE(renderer);
    OsWinData window(&gLoaderWindowStandIn);
    ASSERT_TRUE(renderer->Init(&window, 1024, 768));
    {
        ScopedAppRenderer scoped(renderer.get());
        ResourceManager rm;
        ASSERT_TRUE(rm.LoadManifest((folder / "res.xml").string())) << rm.GetErrorText();
        cResInstance a = rm.GetResGroup("A"), b = rm.GetResGroup("B");
        ASSERT_TRUE(a.QueueLoad());
        ASSERT_TRUE(b.QueueLoad());
        StartBackgroundLoading();
        int frames = 0;
        do {
            ASSERT_TRUE(renderer->BeginFrame());
            renderer->FillRect(0, 0, 10, 10, -1);
            ASSERT_TRUE(renderer->EndFrame());
            ++frames;
            // As the main loop does while loading: a frame drawn back to back with the next one can keep
            // the renderer's lock from the loader for ever.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (IsBackgroundLoading());
        WaitForBackgroundLoading();
        EXPECT_GT(frames, 0);

        // Every picture of both groups draws, and reads back as its file.
        ASSERT_TRUE(renderer->BeginFrame());
        for (const char* group : {"A", "B"})
            for (int i = 0; i < kPerGroup; ++i) {
                const std::string id = std::string("IMAGE_") + group + std::to_string(i);
                Image* image = rm.GetImage(id);
                ASSERT_NE(image, nullptr) << id;
                renderer->DrawImage(image, 0, 0, -1);
                ASSERT_TRUE(image->GetTexture() && image->GetTexture()->IsCreated()) << id;
                const int w = 8 + i, h = 8 + i % 4;
                ASSERT_EQ(image->mWidth, w) << id;
                uint32_t corner = 0;
                ASSERT_TRUE(image->ReadPixels(w - 1, h - 1, 1, 1, &corner)) << id;
                EXPECT_EQ(corner, GradientPixel(w - 1, h - 1)) << id;
            }
        ASSERT_TRUE(renderer->EndFrame());
    }
    renderer->Shutdown();
    renderer.reset();
    Platform::ResetLibraryD3DSetup();
    FreeDirect3DLibrary();
    EXPECT_TRUE(Platform::GetD3DLiveCounts() == before);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
} // namespace Mivo
