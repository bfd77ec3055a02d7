// A scene read from an earlier build's save, given today's pictures from its scene file's clips: the picture clips
// it lacks, today's picture for a retired one, and nothing else; a scene of today's build left as it is.
#include "game/core/EarlierSavePictures.h"

#include "scene/Clip.h"
#include "scene/ClipVar.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/RectRenderable.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

std::shared_ptr<Clip> AddPictureClip(const std::shared_ptr<ClipBase>& parent, const std::string& name,
                          const std::shared_ptr<TClipContent>& content = nullptr)
{
    return parent->AddChildWithContent(content, name);
}

std::shared_ptr<TImageExRenderable> PictureContent(const std::string& id)
{
    return std::make_shared<TImageExRenderable>(id);
}

std::string SavedPictureAt(const Scene& scene, const std::string& path)
{
    const std::shared_ptr<ClipBase> clip = scene.FindClip(path, 0);
    if (!clip)
        return "(no clip)";
    if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()))
        return image->GetResourceId();
    if (const auto fader = std::dynamic_pointer_cast<TFader>(clip->GetContent()))
        return fader->GetImageId();
    return clip->GetContent() ? "(other)" : "(none)";
}

std::vector<std::string> SavedChildNames(const Scene& scene, const std::string& path)
{
    std::vector<std::string> names;
    if (const std::shared_ptr<ClipBase> clip = scene.FindClip(path, 0))
        for (const std::shared_ptr<ClipBase>& child : clip->GetChildren())
            names.push_back(child->GetName());
    return names;
}

class EarlierSavePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Today's scene file: a web named by a picture of its own, a lit button with its own number, the stone
        // drawn and named in two child clips, a wall drawn as a filled rectangle, and a clip that holds a value.
        mFile = Scene::Create();
        mFile->SetRoot(Clip::Create("_root", mFile));
        const std::shared_ptr<ClipBase> root = mFile->GetRoot();
        const auto web = AddPictureClip(root, "Web", PictureContent("IMAGE_WEB"));
        AddPictureClip(web, "Picture", PictureContent("IMAGE_WEB_NAMED"));
        AddPictureClip(AddPictureClip(root, "Button1"), "on", std::make_shared<TFader>("IMAGE_D3_BUTTON1_ON"));
        const auto stone = AddPictureClip(root, "Stone");
        AddPictureClip(stone, "Picture", PictureContent("IMAGE_G2_STONE"));
        AddPictureClip(stone, "Named", PictureContent("IMAGE_G2_FIND_STONETRIG"));
        AddPictureClip(root, "Wall", std::make_shared<TRectRenderable>());
        AddPictureClip(root, "Panel", std::make_shared<TClipVar>(1));
    }

    // The same scene as an earlier build saved it: no named pictures, the lit button's one picture for every
    // button, the stone drawn in its own clip, the wall's and the panel's clips not there either.
    std::shared_ptr<Scene> EarlierSave(const std::string& web = "IMAGE_WEB")
    {
        const std::shared_ptr<Scene> saved = Scene::Create();
        saved->SetRoot(Clip::Create("_root", saved));
        const std::shared_ptr<ClipBase> root = saved->GetRoot();
        AddPictureClip(root, "Web", PictureContent(web));
        auto lit = std::make_shared<TFader>("IMAGE_D3_BUTTON_ON");
        lit->SetValue(1.0f);
        AddPictureClip(AddPictureClip(root, "Button1"), "on", lit);
        AddPictureClip(root, "Stone", PictureContent("IMAGE_G2_STONE"));
        return saved;
    }

    std::shared_ptr<Scene> mFile;
};

TEST_F(EarlierSavePicturesTest, AnEarlierBuildsSceneTakesTodaysPictures)
{
    const std::shared_ptr<Scene> saved = EarlierSave();
    EXPECT_GT(AdoptTodaysPictures(saved, *mFile->GetRoot()), 0);

    EXPECT_EQ(SavedPictureAt(*saved, "_root.Web.Picture"), "IMAGE_WEB_NAMED");
    EXPECT_EQ(SavedPictureAt(*saved, "_root.Button1.on"), "IMAGE_D3_BUTTON1_ON");
    // The lit button stays lit: only its picture changed.
    EXPECT_FLOAT_EQ(saved->GetContentAs<TFader>("_root.Button1.on")->GetValue(), 1.0f);
    // The stone is drawn by its child clip, once, and named.
    EXPECT_EQ(SavedPictureAt(*saved, "_root.Stone"), "(none)");
    EXPECT_EQ(SavedChildNames(*saved, "_root.Stone"), (std::vector<std::string>{"Picture", "Named"}));
    EXPECT_EQ(SavedPictureAt(*saved, "_root.Stone.Named"), "IMAGE_G2_FIND_STONETRIG");
    // A filled rectangle is a picture too; what is not a picture belongs to what the save restores.
    EXPECT_NE(saved->FindClip("_root.Wall", 0), nullptr);
    EXPECT_EQ(saved->FindClip("_root.Panel", 0), nullptr);
    // The grafted clips belong to the saved scene.
    EXPECT_EQ(saved->FindClip("_root.Web.Picture", 0)->GetScene(), saved);
}

TEST_F(EarlierSavePicturesTest, APictureTheStoryChangedStays)
{
    const std::shared_ptr<Scene> saved = EarlierSave("IMAGE_WEB_CUT");
    AdoptTodaysPictures(saved, *mFile->GetRoot());
    EXPECT_EQ(SavedPictureAt(*saved, "_root.Web"), "IMAGE_WEB_CUT");
}

TEST_F(EarlierSavePicturesTest, TodaysSceneIsLeftAsItIs)
{
    const std::shared_ptr<Scene> saved = EarlierSave();
    AdoptTodaysPictures(saved, *mFile->GetRoot());
    // Saved again by today's build and read back: nothing more to take.
    EXPECT_EQ(AdoptTodaysPictures(saved, *mFile->GetRoot()), 0);
    EXPECT_EQ(SavedChildNames(*saved, "_root"), (std::vector<std::string>{"Web", "Button1", "Stone", "Wall"}));
    EXPECT_EQ(SavedChildNames(*saved, "_root.Web"), (std::vector<std::string>{"Picture"}));
}

} // namespace
} // namespace Mivo
