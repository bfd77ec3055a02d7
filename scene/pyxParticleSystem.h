// pyxParticleSystem: one emitter of textured particles. It reads its settings from a description file,
// emits and simulates at a fixed 1/30 s step, and draws its live particles as one batch of sprites.
#pragma once

#include "base/MivoTransform2D.h"
#include "scene/pyxParticleSystemInfo.h"
#include "scene/pyxVector.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
class Graphics;
class Image;
class SoundInstance;
} // namespace Mivo

namespace PYX {

// One particle: 53 floats. Positions are in the system's own frame and placed on screen through the
// emitter transform in force at the particle's birth.
struct pyxParticle {
    Mivo::MivoTransform2D mBirthTransform;
    pyxVector mLocation;
    pyxVector mVelocity;
    float mGravity;
    float mRadialAccel;
    float mTangentialAccel;
    float mSpin;
    float mSpinDelta;
    float mSize;
    float mSizeDelta;
    pyxColor mColor;
    // Per colour segment: the colour at its start and the change per second within it.
    pyxColor mColorStart[TPyxParticleSystemInfo::kMaxColors - 1];
    pyxColor mColorDelta[TPyxParticleSystemInfo::kMaxColors - 1];
    float mAge;
    float mLife;
};

class pyxParticleSystem {
public:
    // The simulation step, seconds.
    static constexpr float kStep = 0.033333335f;
    static constexpr int kMaxParticles = 500;
    // Storage grows by at least this many records.
    static constexpr int kGrowth = 64;
    // Ages with a meaning of their own.
    static constexpr float kStopped = -2.0f;
    static constexpr float kEndless = -1.0f;

    // Stopped, no texture, no particles. The first system made in the process seeds RandomRange.
    pyxParticleSystem();
    // Settings, state, live particles, held sounds and texture. A pending deferred fire is not copied, and
    // the copy belongs to no particle manager, so whoever holds it steps it.
    pyxParticleSystem(const pyxParticleSystem& other);
    pyxParticleSystem& operator=(const pyxParticleSystem&) = delete;
    // Lets go of the held sounds without stopping them.
    virtual ~pyxParticleSystem();

    // ---- loading

    // Reads the description (XML first, then binary); false when neither reads.
    bool LoadFromFile(const char* path, bool loadTexture);
    // The description's folder + its texture name; empty without a texture name.
    std::string GetTexturePath() const;
    void GetTexturePath(std::string& out) const { out = GetTexturePath(); }
    // Resolves the texture through the resource manager; false when no image results.
    bool LoadTexture();
    // Keeps the plain pointer; the resource manager keeps the image.
    void SetTexture(const std::shared_ptr<Mivo::Image>& image) { mTexture = image.get(); }
    void SetTexture(Mivo::Image* image) { mTexture = image; }
    bool HasTexture() const { return mTexture != nullptr; }
    Mivo::Image* GetTexture() const { return mTexture; }
    // Made by the copy constructor.
    bool IsCopy() const { return mCopy; }

    const TPyxParticleSystemInfo& GetInfo() const { return mInfo; }
    // Settings made in code rather than read from a file; the emitter starts at their location.
    void SetInfo(const TPyxParticleSystemInfo& info);
    const std::string& GetFolder() const { return mFolder; }
    int GetStartSoundId() const { return mStartSoundId; }
    int GetEndSoundId() const { return mEndSoundId; }

    // ---- control

    // (Re)starts emission; particles of an earlier run keep flying.
    void Fire();
    // Delay 0: stops, moves the emitter to (x, y) and fires. A positive delay defers that fire.
    void FireAt(float x, float y, float delay);
    // Stops emission; killParticles drops the live particles too. Always true.
    bool Stop(bool killParticles);
    // With soft stop only ends the emission, else stops.
    void FinishEmission();
    // The end of the emission time ends emission but not the run: the manager keeps the system.
    void SetSoftStop(bool softStop) { mSoftStop = softStop; }
    bool IsSoftStop() const { return mSoftStop; }
    // No emission, ageing or deferred fire; live particles still move.
    void SetPaused(bool paused);
    bool IsPaused() const { return mPaused; }
    bool IsFinishing() const { return mFinishing; }
    // -2 stopped, -1 endless, else seconds since the fire.
    float GetAge() const { return mAge; }

    // Unless keepParticles, the live particles move with the emitter.
    void SetTransform(const Mivo::MivoTransform2D& transform, bool keepParticles);
    const Mivo::MivoTransform2D& GetTransform() const { return mTransform; }
    void MoveTo(float x, float y, bool keepParticles);
    // Multiplies every particle's drawn size; clamped to [0.01, 100].
    void SetScale(float scale);
    float GetScale() const { return mScale; }

    // Channels clamped to [0, 1]; the drawn colour is tint x clip colour.
    void SetTint(float r, float g, float b, float a);
    void SetTintRGBA(int r, int g, int b, int a);
    void SetClipColor(float r, float g, float b, float a);
    void SetClipColorRGBA(int r, int g, int b, int a);
    void GetTint(float& r, float& g, float& b, float& a) const;
    void GetClipColor(float& r, float& g, float& b, float& a) const;
    void GetEffectiveColor(float& r, float& g, float& b, float& a) const;

    // Emission time + the longest particle life; the largest float for an endless system.
    float GetTotalDuration() const;

    // ---- running

    // The frame update: as many fixed steps as the accumulated time holds.
    void Update(float dt);
    // One simulation step.
    void UpdateParticles(float dt);
    void Render(Mivo::Graphics* g);

    int GetAliveCount() const { return mAlive; }
    const pyxParticle& GetParticle(int index) const { return mParticles[static_cast<size_t>(index)]; }
    // Records held, live or not.
    int GetStorageSize() const { return static_cast<int>(mParticles.size()); }
    float GetFireDelay() const { return mFireDelay; }
    float GetAccumulator() const { return mAccumulator; }
    float GetSoundClock() const { return mSoundClock; }
    const std::shared_ptr<Mivo::SoundInstance>& GetStartSound() const { return mStartSound; }
    const std::shared_ptr<Mivo::SoundInstance>& GetEndSound() const { return mEndSound; }

    // The particle resource id.
    std::string mName;
    // Held by a particle manager, which updates it.
    bool mManaged;
    // Stored and saved; it changes nothing in emission or drawing.
    bool mOptional;

private:
    void LoadSounds();
    void UpdateEffectiveColor();
    // Fills a new particle at the given record.
    void Emit(pyxParticle& p);
    // A held sound instance of the id, played; empty when none is free.
    static std::shared_ptr<Mivo::SoundInstance> PlaySound(int soundId, bool looping);

    bool mPaused;
    bool mFinishing;
    pyxColor mTint;
    pyxColor mClipColor;
    pyxColor mColor;
    Mivo::MivoTransform2D mTransform;
    std::shared_ptr<Mivo::SoundInstance> mStartSound;
    std::shared_ptr<Mivo::SoundInstance> mEndSound;
    int mStartSoundId;
    int mEndSoundId;
    float mSoundClock;
    bool mSoftStop;
    TPyxParticleSystemInfo mInfo;
    Mivo::Image* mTexture;
    // Folder of the description file, with a trailing backslash.
    std::string mFolder;
    float mAccumulator;
    float mScale;
    float mAge;
    // The fraction of a particle carried to the next step.
    float mResidue;
    float mFireDelay;
    float mFireX;
    float mFireY;
    pyxVector mPreviousLocation;
    int mAlive;
    std::vector<pyxParticle> mParticles;
    bool mCopy;
};

} // namespace PYX
