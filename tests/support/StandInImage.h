// StandInImage: a picture of a given size and name with no pixels, for code that only measures and names
// the images it draws; StandInImageRecord: a resource record that answers a cell size and a hot spot;
// StandInTexture: a texture that counts as made and uploaded, for images that read their own pixels.
#pragma once

#include "graphics/Image.h"

#include <cstdint>

namespace Mivo {

// No explicit size and no animation; cell size and hot spot as the test sets them.
class StandInImageRecord : public ImageRecord {
public:
    StandInImageRecord() = default;
    StandInImageRecord(float cellW, float cellH) : mCellW(cellW), mCellH(cellH) {}
    float GetExplicitWidth() const override { return -1.0f; }
    float GetExplicitHeight() const override { return -1.0f; }
    void SetExplicitWidth(float) override {}
    void SetExplicitHeight(float) override {}
    bool IsIPhoneSpecific() const override { return false; }
    float GetIPhoneScale() const override { return 1.0f; }
    float GetCellWidth() const override { return mCellW; }
    float GetCellHeight() const override { return mCellH; }
    int GetHotSpotX() const override { return mHotX; }
    int GetHotSpotY() const override { return mHotY; }
    ImageAnimation* GetAnimation() override { return nullptr; }
    int GetAnimFrame(int) override { return 0; }

    float mCellW = 0, mCellH = 0;
    int mHotX = 0, mHotY = 0;
};

class StandInTexture : public ImageTexture {
public:
    bool IsCreated() const override { return true; }
    bool Upload() override { return true; }
    bool CreateEmpty(int, int) override { return true; }
    bool LoadDds(const char*, int, int) override { return false; }
    bool LoadImage(const char*, int, int) override { return false; }
};

class StandInImage : public Image {
public:
    StandInImage(int w, int h, const char* name)
    {
        mWidth = w;
        mHeight = h;
        mName = name;
    }
    bool LoadFromFile(const char*, const char*) override { return false; }
    bool Create(int, int) override { return false; }
    bool SetBits(int, int, const uint32_t*) override { return false; }
    bool Apply(int) override { return false; }
};

} // namespace Mivo
