// pyxParticleSystem: loading, control, the fixed-step simulation and batched drawing.
#include "scene/pyxParticleSystem.h"

#include "base/System.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/PakStream.h"
#include "resources/ResourceManager.h"
#include "scene/RandomRange.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <istream>

namespace PYX {

namespace {

using Mivo::RandFloat;
using Mivo::RandomRange;

// Runs a particle effect read from a description: Fire starts the emission clock, Update cuts
// frame time into fixed steps, and each step ages the system, moves the live particles and then
// emits new ones. Live particles fill the front of one array, up to mAlive, and dead ones are
// overwritten. Each particle draws its random values once, at birth, together with the rates that
// carry them to their end values. Render turns the live range into one batch of sprites. At the
// end, a loader reads descriptions for the resource manager and copies them into systems that can
// run.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// Each segment blends one colour into the next, so there is one segment fewer than colours.
constexpr int kSegments = TPyxParticleSystemInfo::kMaxColors - 1;

// Sound paths in the descriptions are where the artist's copy of the data lay.
const char kDataPrefix[] = "\\data\\Game\\";
constexpr size_t kMaxSoundPath = 1000;

// One sprite batch for every system: grown to the largest count drawn, never shrunk. Main thread only.
std::vector<Mivo::SpriteMatrixRecord>& SharedBatch()
{
    // Old records stay in the vector, so Render must fill each record it uses and pass its own
    // count.
    static std::vector<Mivo::SpriteMatrixRecord> batch;
    return batch;
}

pyxColor Clamped(float r, float g, float b, float a)
{
    return pyxColor(std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                    std::clamp(a, 0.0f, 1.0f));
}

// A byte channel as a fraction.
float Unit(int v)
{
    return static_cast<float>(v) / 255.0f;
}

void Unpack(const pyxColor& c, float& r, float& g, float& b, float& a)
{
    r = c.r;
    g = c.g;
    b = c.b;
    a = c.a;
}

// A channel from 0 to 1 scaled to a byte; only the low 8 bits are kept, as the batch colour takes them.
uint32_t ChannelByte(float v)
{
    // The range test that follows is written in the negative so that NaN, which fails both
    // comparisons, also gives 0.
    const float scaled = v * 255.0f;
    // Out-of-range values from odd files must not reach an undefined conversion.
    if (!(scaled > -2147483648.0f && scaled < 2147483647.0f))
        return 0;
    return static_cast<uint32_t>(Mivo::TruncateToInt(scaled)) & 0xFFu;
}

// Where the colour segments of a life start: b[0] = 0, each next one takes its period's share of the life
// that remains; the last segment runs to the end of the life.
void SegmentStarts(const TPyxParticleSystemInfo& info, int active, float life, float (&starts)[kSegments])
{
    // With 4 colours, a life of 4 and periods of 0.5 and 0.5, the starts are 0, 2 and 3. With 2
    // colours only the first entry is written, so callers must not read past entry active - 2.
    starts[0] = 0.0f;
    for (int k = 0; k + 2 < active; ++k)
        starts[k + 1] = starts[k] + (life - starts[k]) * info.m_colTimePeriods[k];
}

int ActiveColors(const TPyxParticleSystemInfo& info)
{
    // At least two colours guarantee one segment, and the upper bound keeps every index inside the
    // colour arrays.
    return std::clamp(info.m_colorsActive, 2, static_cast<int>(TPyxParticleSystemInfo::kMaxColors));
}

// Reads one archive kind over the whole file; false on any failure.
bool ReadDescription(const std::string& path, TPyxParticleSystemInfo& out,
                     void (*load)(std::istream&, TPyxParticleSystemInfo&))
{
    Mivo::ipakstream buffer;
    if (!buffer.Open(Mivo::UTF8ToWString(path)))
        return false;
    std::istream in(&buffer);
    // Read into a local first, so a failed attempt leaves the caller's description as it was and
    // the next format starts from a fresh one.
    TPyxParticleSystemInfo info;
    try {
        load(in, info);
    } catch (...) {
        return false;
    }
    out = info;
    return true;
}

} // namespace

// Starts stopped and without soft stop, so nothing is emitted until a fire.
pyxParticleSystem::pyxParticleSystem()
    : mManaged(false), mOptional(false), mPaused(false), mFinishing(false), mTint(1.0f, 1.0f, 1.0f, 1.0f),
      mClipColor(1.0f, 1.0f, 1.0f, 1.0f), mColor(1.0f, 1.0f, 1.0f, 1.0f), mStartSoundId(-1), mEndSoundId(-1),
      mSoundClock(0.0f), mSoftStop(false), mTexture(nullptr), mAccumulator(0.0f), mScale(1.0f), mAge(kStopped),
      mResidue(1.0f), mFireDelay(0.0f), mFireX(0.0f), mFireY(0.0f), mAlive(0), mCopy(false)
{
    Mivo::SeedRandomOnce();
}

// A copy takes over the live particles and the clocks and goes on from the same moment. It does
// not inherit a pending delayed fire, nor the managed mark, which belongs to the manager that
// holds the original.
pyxParticleSystem::pyxParticleSystem(const pyxParticleSystem& other)
    : mName(other.mName), mManaged(false), mOptional(other.mOptional), mPaused(other.mPaused),
      mFinishing(other.mFinishing), mTint(other.mTint), mClipColor(other.mClipColor), mColor(other.mColor),
      mTransform(other.mTransform), mStartSound(other.mStartSound), mEndSound(other.mEndSound),
      mStartSoundId(other.mStartSoundId), mEndSoundId(other.mEndSoundId), mSoundClock(other.mSoundClock),
      mSoftStop(other.mSoftStop), mInfo(other.mInfo), mTexture(other.mTexture), mFolder(other.mFolder),
      mAccumulator(other.mAccumulator), mScale(other.mScale), mAge(other.mAge), mResidue(other.mResidue),
      mFireDelay(0.0f), mFireX(other.mFireX), mFireY(other.mFireY), mPreviousLocation(other.mPreviousLocation),
      mAlive(other.mAlive), mParticles(other.mParticles), mCopy(true)
{
    Mivo::SeedRandomOnce();
}

pyxParticleSystem::~pyxParticleSystem() = default;

// ---------------------------------------------------------------- loading

bool pyxParticleSystem::LoadFromFile(const char* path, bool loadTexture)
{
    if (path == nullptr)
        return false;
    const std::string file(path);
    // Set before the texture is loaded, because GetTexturePath puts this folder in front of the
    // texture name.
    mFolder = Mivo::GetPathDir(file) + "\\";
    // A broken binary file fails too, rather than loading as an empty description.
    if (!ReadDescription(file, mInfo, &LoadInfoXml) && !ReadDescription(file, mInfo, &LoadInfoBinary))
        return false;
    if (loadTexture)
        LoadTexture();
    // Equal locations keep the first emission at the emitter instead of spreading it along a line
    // from an older place.
    mPreviousLocation = mInfo.vecLocation;
    LoadSounds();
    return true;
}

// Texture and sounds are not reloaded. Live particles keep the values drawn at birth, but their
// radial direction, colour timing and drawn offset follow the new description from now on.
void pyxParticleSystem::SetInfo(const TPyxParticleSystemInfo& info)
{
    mInfo = info;
    mPreviousLocation = mInfo.vecLocation;
}

std::string pyxParticleSystem::GetTexturePath() const
{
    if (mInfo.mTextureName.empty())
        return std::string();
    std::string path = mFolder + mInfo.mTextureName;
    return Mivo::SplitPath(path);
}

bool pyxParticleSystem::LoadTexture()
{
    Mivo::ResourceManager* manager = Mivo::GetGlobalResourceManager();
    const std::string path = GetTexturePath();
    if (manager == nullptr || path.empty())
        return false;
    mTexture = manager->GetImage(path);
    if (mTexture != nullptr)
        return true;

    // The name may be relative to the working folder rather than to the description's folder.
    const std::wstring folder = Mivo::GetFullPath(Mivo::UTF8ToWString(mFolder));
    const std::wstring name = Mivo::GetFullPath(Mivo::UTF8ToWString(mInfo.mTextureName));
    const std::wstring relative = Mivo::GetRelativePath(folder, name);
    if (relative.empty())
        return false;
    mTexture = manager->GetImage(Mivo::WStringToUTF8(folder + relative));
    // The name is rewritten relative to the description's folder, so GetTexturePath builds the
    // path that worked from here on.
    if (mTexture != nullptr)
        mInfo.mTextureName = Mivo::WStringToUTF8(relative);
    return mTexture != nullptr;
}

void pyxParticleSystem::LoadSounds()
{
    mStartSound.reset();
    mEndSound.reset();
    // -1 means no sound; UpdateParticles plays only ids from 0 up.
    mStartSoundId = -1;
    mEndSoundId = -1;
    Mivo::ResourceManager* manager = Mivo::GetGlobalResourceManager();
    // Takes the path by reference, so the shortened path also replaces the one in mInfo.
    auto load = [manager](std::string& path, int& id) {
        if (path.empty())
            return;
        const size_t at = path.find(kDataPrefix);
        // Keeps what follows the prefix: "C:\art\data\Game\fx\boom.ogg" becomes "fx\boom.ogg". The
        // - 1 leaves out the terminating zero that sizeof counts. A path without the prefix is
        // used as it stands.
        if (at != std::string::npos)
            path = path.substr(at + sizeof kDataPrefix - 1, kMaxSoundPath);
        if (manager != nullptr)
            id = manager->GetSoundId(path);
    };
    load(mInfo.m_soundStartPath, mStartSoundId);
    load(mInfo.m_soundEndPath, mEndSoundId);
}

std::shared_ptr<Mivo::SoundInstance> pyxParticleSystem::PlaySound(int soundId, bool looping)
{
    std::shared_ptr<Mivo::SoundManager> sounds = Mivo::System::GetSoundManager();
    if (!sounds)
        return nullptr;
    std::shared_ptr<Mivo::SoundInstance> instance = sounds->GetSoundInstance(static_cast<unsigned>(soundId));
    if (instance)
        instance->Play(looping, true);
    return instance;
}

// ---------------------------------------------------------------- control

void pyxParticleSystem::Fire()
{
    mPaused = false;
    // Only restarts a sound that already exists; its first play comes from UpdateParticles, after
    // the start delay.
    if (mStartSound && !mStartSound->IsReleased())
        mStartSound->Play(mInfo.m_loopedSound, true);
    mFinishing = false;
    // An endless system holds the marker itself in mAge instead of a running clock. Live particles
    // from an earlier fire are kept.
    mAge = mInfo.fLifetime == kEndless ? kEndless : 0.0f;
    mAccumulator = 0.0f;
    // So that the first step after a fire emits at least one particle.
    mResidue = 1.0f;
}

// A delay of 0 fires at once and also cancels a pending fire, since 0 is stored below. A positive
// delay is only noted here; UpdateParticles counts it down and calls back with 0. A negative one
// never fires, because the countdown runs only above 0.
void pyxParticleSystem::FireAt(float x, float y, float delay)
{
    if (delay == 0.0f) {
        mAge = kStopped;
        mFinishing = true;
        MoveTo(x, y, false);
        Fire();
    }
    mFireDelay = delay;
    mFireX = x;
    mFireY = y;
}

bool pyxParticleSystem::Stop(bool killParticles)
{
    // Both are set because emission looks at mFinishing under soft stop and at mAge otherwise.
    // Particles still alive play out unless they are killed here.
    mAge = kStopped;
    mFinishing = true;
    if (killParticles)
        mAlive = 0;
    return true;
}

void pyxParticleSystem::FinishEmission()
{
    // Under soft stop mAge is left alone, so the system does not count as stopped while its last
    // particles die.
    if (mSoftStop)
        mFinishing = true;
    else
        mAge = kStopped;
}

// A pause holds back emission, ageing and a delayed fire. Live particles still move and die, and
// the start sound's delay keeps counting.
void pyxParticleSystem::SetPaused(bool paused)
{
    mPaused = paused;
    if (!mStartSound || mStartSound->IsReleased())
        return;
    if (paused)
        mStartSound->Pause();
    else
        mStartSound->Play(mInfo.m_loopedSound, true);
}

void pyxParticleSystem::SetTransform(const Mivo::MivoTransform2D& transform, bool keepParticles)
{
    mTransform = transform;
    // Kept particles stay where they were born and only new ones use the new transform, which
    // leaves a trail behind a moving emitter. Otherwise the whole cloud moves along.
    if (keepParticles)
        return;
    for (int i = 0; i < mAlive; ++i)
        mParticles[static_cast<size_t>(i)].mBirthTransform = transform;
}

void pyxParticleSystem::MoveTo(float x, float y, bool keepParticles)
{
    SetTransform(Mivo::MivoTransform2D::MakeTranslation(x, y), keepParticles);
}

void pyxParticleSystem::SetScale(float scale)
{
    // Render applies this to the size of the sprites only, not to the distances between them.
    mScale = std::clamp(scale, 0.01f, 100.0f);
}

void pyxParticleSystem::SetTint(float r, float g, float b, float a)
{
    mTint = Clamped(r, g, b, a);
    UpdateEffectiveColor();
}

void pyxParticleSystem::SetTintRGBA(int r, int g, int b, int a)
{
    SetTint(Unit(r), Unit(g), Unit(b), Unit(a));
}

void pyxParticleSystem::SetClipColor(float r, float g, float b, float a)
{
    mClipColor = Clamped(r, g, b, a);
    UpdateEffectiveColor();
}

void pyxParticleSystem::SetClipColorRGBA(int r, int g, int b, int a)
{
    SetClipColor(Unit(r), Unit(g), Unit(b), Unit(a));
}

void pyxParticleSystem::UpdateEffectiveColor()
{
    // A tint of 0.5 under a clip colour of 0.5 gives 0.25. Render multiplies by the result each
    // time, so particles already alive change colour too.
    mColor = pyxColor(mTint.r * mClipColor.r, mTint.g * mClipColor.g, mTint.b * mClipColor.b, mTint.a * mClipColor.a);
}

void pyxParticleSystem::GetTint(float& r, float& g, float& b, float& a) const
{
    Unpack(mTint, r, g, b, a);
}

void pyxParticleSystem::GetClipColor(float& r, float& g, float& b, float& a) const
{
    Unpack(mClipColor, r, g, b, a);
}

void pyxParticleSystem::GetEffectiveColor(float& r, float& g, float& b, float& a) const
{
    Unpack(mColor, r, g, b, a);
}

float pyxParticleSystem::GetTotalDuration() const
{
    // A particle emitted at the very end can live its full maximum: a lifetime of 2 with particles
    // of up to 1.5 gives 3.5.
    return mInfo.fLifetime < 0.0f ? FLT_MAX : mInfo.fLifetime + mInfo.fParticleLifeMax;
}

// ---------------------------------------------------------------- running

void pyxParticleSystem::Update(float dt)
{
    // A NaN in the accumulator would stay there and make the loop test false until the next fire.
    if (std::isnan(dt))
        return;
    // The rest below one step waits for the next call: time worth 2.5 steps runs two and keeps
    // half a step.
    mAccumulator += dt;
    while (mAccumulator >= kStep) {
        UpdateParticles(kStep);
        // Read again: a fire inside the step has set it to 0, which delays the next step by one.
        const float before = mAccumulator;
        mAccumulator -= kStep;
        // Time too large to count down in steps would never end the loop.
        if (mAccumulator == before) {
            mAccumulator = 0.0f;
            break;
        }
    }
}

// The order matters: ageing comes before emission, so a system that ends in this step emits
// nothing more, and particles move before new ones are added, so a new one is first moved in the
// next step.
void pyxParticleSystem::UpdateParticles(float dt)
{
    // Deferred fire.
    if (!mPaused && mFireDelay > 0.0f) {
        mFireDelay -= dt;
        if (mFireDelay <= 0.0f) {
            mFireDelay = 0.0f;
            FireAt(mFireX, mFireY, 0.0f);
        }
    }

    // The start sound, once its delay from the system's creation has passed; retried while no channel is free.
    mSoundClock += dt;
    if (mSoundClock >= mInfo.m_delaySoundStart && mStartSoundId >= 0 && !mStartSound)
        mStartSound = PlaySound(mStartSoundId, mInfo.m_loopedSound);

    // Ageing.
    if (mAge >= 0.0f && !mPaused && !(mFinishing && mSoftStop)) {
        mAge += dt;
        if (mAge >= mInfo.fLifetime) {
            if (mSoftStop)
                mFinishing = true;
            else
                mAge = kStopped;
            // Tried only in the step that ends the lifetime; unlike the start sound, it is not
            // tried again in the next step.
            if (mEndSoundId >= 0 && !mEndSound)
                mEndSound = PlaySound(mEndSoundId, false);
        }
    }

    // Live particles.
    const int active = ActiveColors(mInfo);
    for (int i = 0; i < mAlive;) {
        pyxParticle& p = mParticles[static_cast<size_t>(i)];
        p.mAge += dt;
        if (p.mAge >= p.mLife) {
            // The last live particle fills the gap and the index stays, so that one is stepped in
            // this pass too. With 5 alive and index 2 dying, particle 4 moves to 2 and 4 remain.
            // The array is therefore not in order of birth.
            --mAlive;
            p = mParticles[static_cast<size_t>(mAlive)];
            continue;
        }
        pyxVector radial = p.mLocation - mInfo.vecLocation;
        radial.Normalize();
        // The tangential part is the radial direction turned by a quarter circle, from (x, y) to
        // (-y, x).
        const pyxVector acceleration =
            radial * p.mRadialAccel + pyxVector(-radial.y, radial.x) * p.mTangentialAccel;
        p.mVelocity += acceleration * dt;
        p.mVelocity.y += p.mGravity * dt;
        // Velocity is a distance per step, not per second, so a different kStep would change how
        // fast particles travel.
        p.mLocation += p.mVelocity;
        p.mSpin += p.mSpinDelta * dt;
        p.mSize += p.mSizeDelta * dt;

        float starts[kSegments];
        SegmentStarts(mInfo, active, p.mLife, starts);
        int k = 0;
        // Stops at the last segment that began before this age. With starts 0, 2 and 3, an age of
        // 2.5 gives segment 1 and t = 0.5. The starts are not stored, so they must be computed
        // here exactly as in Emit.
        while (k + 2 < active && starts[k + 1] < p.mAge)
            ++k;
        const float t = p.mAge - starts[k];
        const pyxColor& start = p.mColorStart[k];
        const pyxColor& delta = p.mColorDelta[k];
        p.mColor = pyxColor(start.r + delta.r * t, start.g + delta.g * t, start.b + delta.b * t, start.a + delta.a * t);
        ++i;
    }

    // Emission.
    const bool emitting = mSoftStop ? !mFinishing : mAge != kStopped;
    if (!mPaused && emitting) {
        // The fraction is carried over. At 0.4 particles per step and a residue of 1 after a fire,
        // 1.4 emits one and keeps 0.4, the next step reaches 0.8 and emits none, and the one after
        // reaches 1.2 and emits one.
        const float needed = mInfo.nEmission * dt + mResidue;
        const float whole = std::trunc(needed);
        mResidue = needed - whole;
        // Whatever lies beyond the cap is lost, not carried over.
        const int n = whole > 0.0f ? Mivo::TruncateToInt(std::min(whole, static_cast<float>(kMaxParticles))) : 0;
        const size_t size = mParticles.size();
        // Grown before the loop, because resizing moves the particles and Emit works on a
        // reference into the array. Growing by at least kGrowth saves a resize in every step; at
        // the cap the size stays and the loop below stops when the array is full.
        if (size <= static_cast<size_t>(mAlive + n)) {
            const size_t grown = std::max(static_cast<size_t>(mAlive + n + 1), size + kGrowth);
            mParticles.resize(std::min(grown, static_cast<size_t>(kMaxParticles)), pyxParticle());
        }
        for (int j = 0; j < n && static_cast<size_t>(mAlive) < mParticles.size() && mAlive < kMaxParticles; ++j) {
            Emit(mParticles[static_cast<size_t>(mAlive)]);
            ++mAlive;
        }
    }

    // Updated only after emission, which needs the path from the previous location to this one.
    mPreviousLocation = mInfo.vecLocation;
}

// Fills a slot that may still hold a dead particle. The life is drawn first because the size, spin
// and colour rates are divided by it.
void pyxParticleSystem::Emit(pyxParticle& p)
{
    const TPyxParticleSystemInfo& info = mInfo;
    p.mAge = 0.0f;
    p.mLife = RandomRange(info.fParticleLifeMin, info.fParticleLifeMax);

    const float a = info.m_shapeSizeA;
    const float b = info.m_shapeSizeB;
    if (info.m_emiterShape == 0) {
        // A random point on the path the emitter covered since the last step, so a fast emitter
        // leaves a line rather than clumps, with up to 2 units of scatter on each axis.
        p.mLocation = mPreviousLocation + (info.vecLocation - mPreviousLocation) * RandomRange(0.0f, 1.0f);
        p.mLocation.x += RandomRange(-2.0f, 2.0f);
        p.mLocation.y += RandomRange(-2.0f, 2.0f);
    } else {
        p.mLocation = info.vecLocation;
        if (info.m_emiterShape == 1) {
            // Drawn in this order; points crowd towards the centre.
            const float phi = RandFloat(1.0f) * 2.0f * kPi;
            const float rho = RandFloat(1.0f);
            p.mLocation += pyxVector(a * rho * std::cos(phi), b * rho * std::sin(phi));
        } else if (info.m_emiterShape == 2) {
            // A draw of 0 gives -a and a draw of 2 would give a, so a and b are half the sides of
            // the box.
            const float x = RandFloat(2.0f) * a - a;
            const float y = RandFloat(2.0f) * b - b;
            p.mLocation += pyxVector(x, y);
        }
    }

    // The spread is centred on the direction: 0.6 reaches 0.3 to either side. Direction 0 with no
    // spread gives the vector (0, -1).
    float angle = RandomRange(0.0f, info.fSpread) + info.fDirection - kHalfPi - info.fSpread * 0.5f;
    // Relative emission turns the direction towards where the emitter came from; the quarter turn
    // added here cancels the one subtracted above.
    if (info.bRelative)
        angle += (mPreviousLocation - info.vecLocation).Angle() + kHalfPi;
    p.mVelocity = pyxVector(std::cos(angle), std::sin(angle)) * RandomRange(info.fSpeedMin, info.fSpeedMax);

    p.mGravity = RandomRange(info.fGravityMin, info.fGravityMax);
    p.mRadialAccel = RandomRange(info.fRadialAccelMin, info.fRadialAccelMax);
    p.mTangentialAccel = RandomRange(info.fTangentialAccelMin, info.fTangentialAccelMax);

    // From 10 to 20 with a variation of 0.5, the size starts between 10 and 15. A particle that
    // starts at 12 and lives 2 gets a rate of 4, so it still ends at 20. Spin works the same way.
    p.mSize = RandomRange(info.fSizeStart, info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
    p.mSizeDelta = (info.fSizeEnd - p.mSize) / p.mLife;
    p.mSpin = RandomRange(info.fSpinStart, info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
    p.mSpinDelta = (info.fSpinEnd - p.mSpin) / p.mLife;

    p.mBirthTransform = mTransform;

    // From the last segment back to the first, each ending where the next one starts.
    const int active = ActiveColors(info);
    float starts[kSegments];
    SegmentStarts(info, active, p.mLife, starts);
    float end = p.mLife;
    for (int k = active - 2; k >= 0; --k) {
        const float start = starts[k];
        const pyxColor& from = info.m_colors[k];
        const pyxColor& to = info.m_colors[k + 1];
        pyxColor& c = p.mColorStart[k];
        // A variation of 0 starts on the listed colour, and 1 allows any start up to the next
        // colour.
        c.r = RandomRange(from.r, from.r + (to.r - from.r) * info.fColorVar);
        c.g = RandomRange(from.g, from.g + (to.g - from.g) * info.fColorVar);
        c.b = RandomRange(from.b, from.b + (to.b - from.b) * info.fColorVar);
        c.a = RandomRange(from.a, from.a + (to.a - from.a) * info.fAlphaVar);
        const float length = end - start;
        // The rate ends the segment on the listed colour, while the next segment begins on its own
        // varied one, so the colour can jump slightly at the border.
        p.mColorDelta[k] = pyxColor((to.r - c.r) / length, (to.g - c.g) / length, (to.b - c.b) / length,
                                    (to.a - c.a) / length);
        // A new particle can be drawn before its first step, so it needs its current colour now.
        if (k == 0)
            p.mColor = c;
        end = start;
    }
}

void pyxParticleSystem::Render(Mivo::Graphics* g)
{
    if (g == nullptr || mTexture == nullptr || mAlive <= 0)
        return;
    g->SetColor(Mivo::Color(255, 255, 255, 255));
    g->SetDrawMode(mInfo.mbAdditiveBlend ? 1 : 0);
    g->SetColorizeImages(true);
    g->SetBlendEnabled(true);
    g->SetLinearFilter(true);
    g->SetSnapToPixels(false);
    g->SetWrapMode(1);

    std::vector<Mivo::SpriteMatrixRecord>& batch = SharedBatch();
    if (batch.size() < static_cast<size_t>(mAlive))
        batch.resize(static_cast<size_t>(mAlive));
    const float width = mTexture->GetWidth();
    const float height = mTexture->GetHeight();
    for (int i = 0; i < mAlive; ++i) {
        const pyxParticle& p = mParticles[static_cast<size_t>(i)];
        Mivo::SpriteMatrixRecord& sprite = batch[static_cast<size_t>(i)];
        // The angle is the spin rate times the age: 2 radians per second after 0.5 seconds adds 1
        // radian to the birth rotation. Translation must come last, or the sprite would swing
        // around the origin.
        Mivo::MivoMatrix3::MakeRotation(sprite.mMatrix, p.mBirthTransform.GetRotation() + p.mSpin * p.mAge);
        const float size = p.mSize * mScale;
        sprite.mMatrix.Scale(size, size);
        // Taken relative to the emitter's location, so a particle at the emitter's centre lands on
        // the translation of its birth transform.
        const Mivo::MivoVector2 at =
            p.mBirthTransform.TransformPoint(Mivo::MivoVector2(p.mLocation.x - mInfo.vecLocation.x,
                                                               p.mLocation.y - mInfo.vecLocation.y));
        sprite.mMatrix.Translate(at.x, at.y);
        sprite.mWidth = width;
        sprite.mHeight = height;
        sprite.mSrcRect = Mivo::TRect<float>(0.0f, 0.0f, 1.0f, 1.0f);
        // Packed with alpha in the top byte, then red, green and blue: opaque red is 0xFFFF0000.
        const uint32_t argb = ChannelByte(p.mColor.a * mColor.a) << 24 | ChannelByte(p.mColor.r * mColor.r) << 16 |
                              ChannelByte(p.mColor.g * mColor.g) << 8 | ChannelByte(p.mColor.b * mColor.b);
        sprite.mColor = static_cast<int>(argb);
    }
    g->DrawImageBatchTransformed(mTexture, batch.data(), mAlive);
}

} // namespace PYX

namespace Mivo {

namespace {

// The resource manager's particle records hold descriptions read here.
class ParticleResourceLoader : public IParticleLoader {
public:
    std::shared_ptr<PYX::pyxParticleSystem> Read(ResourceManager& manager, const ParticleRes& record) override
    {
        auto description = std::make_shared<PYX::pyxParticleSystem>();
        description->mName = record.mId;
        if (!description->LoadFromFile(record.mPath.c_str(), false))
            return nullptr;
        ImageRes* image = manager.FindImageRes(description->GetTexturePath());
        // Only a texture that is already loaded is taken, so reading a description never loads an
        // image; Copy does that when a system is needed.
        if (image && image->mImage && image->mImage->IsTextureCurrent())
            description->SetTexture(image->mImage);
        return description;
    }

    std::shared_ptr<PYX::pyxParticleSystem> Copy(const PYX::pyxParticleSystem& description) override
    {
        auto system = std::make_shared<PYX::pyxParticleSystem>(description);
        // The texture goes to the copy only; the description stays as it was read.
        if (!system->HasTexture())
            system->LoadTexture();
        return system;
    }
};

struct ParticleLoaderInstaller {
    // Members are built before the constructor body runs, so the address passed on is that of a
    // finished loader.
    ParticleLoaderInstaller() { SetParticleLoader(&mLoader); }
    ParticleResourceLoader mLoader;
};

// Being a global, it installs the loader during static initialisation and keeps it alive until the
// program exits.
ParticleLoaderInstaller gParticleLoaderInstaller;

} // namespace

} // namespace Mivo
