// The resource records the manifests declare (images, sounds, fonts, music, particles),
// the image animation record, the atlas records and the resource manager's exception.
#pragma once

#include "graphics/Image.h"
#include "resources/ResourceLoaders.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class Font;

// Frame timing of an animated image; the image layer reaches it through the image's record.
class ImageAnimation {
public:
    enum Type : int { kNone = 0, kOnce = 1, kPingPong = 2, kLoop = 3 };

    int mType = kNone;
    int mFrameDelay = 1;
    int mCellCount = 1;
    std::vector<int> mPerFrameDelays;
    std::vector<int> mFrameMap;
    int mTotalDuration = 0;

    void Compute(int cells, int beginDelay, int endDelay, int pongDelay);
    // The cell shown at time t (in whatever unit the caller counts frame delays).
    int GetFrame(int t) const;
};

// One page of a texture atlas; the images placed on it hold the texture.
struct AtlasDesc {
    std::weak_ptr<ImageTexture> mTexture;
    int mWidth = 0;
    int mHeight = 0;
    int mEntryCount = 0;
    std::string mPath; // without extension
    bool mLoaded = false;
};

// Where one image record sits on an atlas page; consumed by the record's next load.
struct AtlasInfo {
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mRotated = false;
    std::shared_ptr<AtlasDesc> mDesc;
};

struct BaseRes {
    enum Kind : int { kImage = 0, kSound = 1, kFont = 2, kMusic = 3, kParticle = 4 };

    BaseRes() = default;
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;
    virtual ~BaseRes() = default;

    // Drops what was loaded; the record stays declared.
    virtual void DeleteResource() {}

    int mKind = kImage;
    std::string mId;
    std::string mGroup;
    std::string mPath;
};

struct SoundRes : BaseRes {
    SoundRes() { mKind = kSound; }
    void DeleteResource() override;

    int mSoundId = -1;
    // The sound manager that holds the loaded sound; the id is released there.
    ISoundLoader* mSoundManager = nullptr;
};

struct FontRes : BaseRes {
    FontRes() { mKind = kFont; }
    void DeleteResource() override;

    std::shared_ptr<Font> mFont;
    float mCorScaleX = 1.0f;
    float mCorScaleY = 1.0f;
    bool mUpper = false;
    bool mFiltering = false;
    bool mCorrectCharWidths = false;
};

// The particle description stays loaded for the life of the manager.
struct ParticleRes : BaseRes {
    ParticleRes() { mKind = kParticle; }

    std::shared_ptr<PYX::pyxParticleSystem> mDesc;
};

// The image layer reads sizes, cells, hot spot and animation through the ImageRecord side.
struct ImageRes : BaseRes, ImageRecord {
    ImageRes() { mKind = kImage; }
    void DeleteResource() override;

    float GetExplicitWidth() const override { return mW; }
    float GetExplicitHeight() const override { return mH; }
    void SetExplicitWidth(float w) override { mW = w; }
    void SetExplicitHeight(float h) override { mH = h; }
    bool IsIPhoneSpecific() const override { return mIPhoneSpecific; }
    float GetIPhoneScale() const override { return mIPhoneScale; }
    float GetCellWidth() const override { return mCellWidth; }
    float GetCellHeight() const override { return mCellHeight; }
    int GetHotSpotX() const override { return mHotSpotX; }
    int GetHotSpotY() const override { return mHotSpotY; }
    ImageAnimation* GetAnimation() override { return &mAnimation; }
    int GetAnimFrame(int time) override { return mAnimation.GetFrame(time); }

    std::shared_ptr<Image> mImage;
    int mRows = 1;
    int mCols = 1;
    float mCellWidth = 1.0f;
    float mCellHeight = 1.0f;
    ImageAnimation mAnimation;
    std::shared_ptr<AtlasInfo> mAtlasInfo;
    float mW = -1.0f;
    float mH = -1.0f;
    bool mIPhoneSpecific = false;
    bool mPcOnly = false;
    float mIPhoneScale = 0.46875f;
    int mHotSpotX = 0;
    int mHotSpotY = 0;
};

// Thrown by the Require... lookups; carries the manager's error text at the time of the throw.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(const std::string& message) : mMessage(message) {}

    const char* what() const noexcept override { return mMessage.c_str(); }
    const std::string& GetMessage() const { return mMessage; }

    std::string mMessage;
};

} // namespace Mivo
