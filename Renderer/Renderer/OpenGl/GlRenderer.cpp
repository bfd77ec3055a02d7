// GlRenderer state: value tables, cached setters, texture binding, matrices, frames, render targets and
// the texture queues that keep every GL call on the thread owning the context.
#include "Renderer/Renderer/OpenGl/GlRenderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "base/Utils.h"

namespace Mivo {

namespace E = Platform::GlEnum;

namespace {

// The function-local static gives the identity one fixed address for the whole run. mRotationInUse
// points either here or at mScreenRotation, so this must not become a temporary or a copy.
const cMatrix4x4& SharedIdentity()
{
    static const cMatrix4x4 identity;
    return identity;
}

// Takes channels in alpha, red, green, blue order, the layout ColorToFloats fills, and packs them
// with alpha in the top byte. Fractions are cut off, not rounded: 0.5 gives 127.5 and is stored as
// 127. Values are expected between 0 and 1, since a larger one would spill into the next channel.
int PackFloats(const float f[4])
{
    const uint32_t a = uint32_t(f[0] * 255.0f), r = uint32_t(f[1] * 255.0f), g = uint32_t(f[2] * 255.0f),
                   b = uint32_t(f[3] * 255.0f);
    return int((a << 24) | (r << 16) | (g << 8) | b);
}

} // namespace

GlRenderer::GlRenderer(Platform::GlApi& gl) : mGl(gl), mRotationInUse(&SharedIdentity())
{
    // The order is the meaning: SetBlendFunc uses its src and dst arguments directly as indices
    // here, so 4 selects SRC_ALPHA and 5 ONE_MINUS_SRC_ALPHA. Moving an entry changes every
    // caller's blending.
    const GlEnumValue blend[12] = {E::ZERO,      E::ONE,       E::SRC_COLOR, E::ONE_MINUS_SRC_COLOR,
                                   E::SRC_ALPHA, E::ONE_MINUS_SRC_ALPHA, E::DST_ALPHA, E::ONE_MINUS_DST_ALPHA,
                                   E::DST_COLOR, E::ONE_MINUS_DST_COLOR, 0, 0};
    std::copy(blend, blend + 12, mBlendTable);
    // Ops 3 and 4 share REPLACE on purpose. They differ in ApplyColorOp and ApplyAlphaOp, which
    // swap the two sources for op 4, so 3 passes the previous stage through and 4 takes the
    // texture.
    const GlEnumValue ops[5] = {E::MODULATE, E::ADD, E::SUBTRACT, E::REPLACE, E::REPLACE};
    std::copy(ops, ops + 5, mColorOpTable);
    std::copy(ops, ops + 5, mAlphaOpTable);
    // Filters 0 and 1 both mean NEAREST, and only 2 gives LINEAR.
    mFilterTable[0] = E::NEAREST, mFilterTable[1] = E::NEAREST, mFilterTable[2] = E::LINEAR;
    mWrapTable[0] = E::REPEAT, mWrapTable[1] = 0;
    const GlEnumValue funcs[8] = {E::NEVER, E::LESS, E::EQUAL, E::LEQUAL, E::GREATER, E::NOTEQUAL, E::GEQUAL, E::ALWAYS};
    std::copy(funcs, funcs + 8, mAlphaFuncTable);
    // The Fbo helpers read their GL constants from these rows, so the table needs its values
    // before any of them is called.
    std::fill(mFboTable, mFboTable + 8, 0);
}

GlRenderer::~GlRenderer() = default;

// ---- start-up ----

void GlRenderer::ParseExtensions(const char* extensions)
{
    mExtensions.clear();
    if (extensions == nullptr)
        return;
    std::string word;
    for (const char* p = extensions;; ++p) {
        // The terminator is handled as one more separator, so the last word is stored even when no
        // space follows it; only then does the loop end.
        if (*p == ' ' || *p == '\0') {
            if (!word.empty())
                mExtensions.push_back(word);
            word.clear();
            if (*p == '\0')
                break;
        } else {
            // The cast matters: toupper is undefined for negative values, which a plain char above
            // 127 may become.
            word += char(std::toupper(static_cast<unsigned char>(*p)));
        }
    }
}

// Compares whole words, ignoring case, so a name that is only the beginning of a longer extension
// name does not match, as a plain substring search would allow.
bool GlRenderer::HasExtension(const char* name) const
{
    if (name == nullptr)
        return false;
    std::string upper = name;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return std::find(mExtensions.begin(), mExtensions.end(), upper) != mExtensions.end();
}

// Reading the error also clears it in GL, so a second call reports only what happened since. The
// two arguments are not used.
bool GlRenderer::CheckGlError(const char*, int)
{
    return mGl.GetError() == E::NO_ERROR_;
}

// ---- frame-buffer helpers ----

namespace {

// Rows of the frame-buffer table: targets 0 and 1, attachments 2 and 3, the depth format 7; -1 for an
// index outside it.
int FboTargetRow(int target)
{
    return target == 0 || target == 1 ? target : -1;
}

int FboAttachmentRow(int attachment)
{
    return attachment == 0 || attachment == 1 ? 2 + attachment : -1;
}

int FboFormatRow(int format)
{
    return format == 0 ? 7 : -1;
}

} // namespace

void GlRenderer::FboBindFramebuffer(int target, unsigned name)
{
    const int t = FboTargetRow(target);
    if (t < 0)
        return;
    // The waiting clear belongs to the frame buffer bound now.
    SendWaitingClear();
    BindFramebuffer(mFboTable[t], name);
}

// Unlike FboBindFramebuffer this leaves the waiting clear alone, because binding a renderbuffer
// does not change where drawing goes.
void GlRenderer::FboBindRenderbuffer(int target, unsigned name)
{
    const int t = FboTargetRow(target);
    if (t >= 0)
        BindRenderbuffer(mFboTable[t], name);
}

void GlRenderer::FboRenderbufferStorage(int target, int format, int w, int h)
{
    const int t = FboTargetRow(target), f = FboFormatRow(format);
    if (t >= 0 && f >= 0)
        RenderbufferStorage(mFboTable[t], mFboTable[f], w, h);
}

void GlRenderer::FboFramebufferTexture2D(int target, int attachment, GlEnumValue texTarget, unsigned texture,
                                         int level)
{
    const int t = FboTargetRow(target), a = FboAttachmentRow(attachment);
    if (t >= 0 && a >= 0)
        FramebufferTexture2D(mFboTable[t], mFboTable[a], texTarget, texture, level);
}

void GlRenderer::FboFramebufferRenderbuffer(int target, int attachment, int rbTarget, unsigned renderbuffer)
{
    const int t = FboTargetRow(target), a = FboAttachmentRow(attachment), r = FboTargetRow(rbTarget);
    if (t >= 0 && a >= 0 && r >= 0)
        FramebufferRenderbuffer(mFboTable[t], mFboTable[a], mFboTable[r], renderbuffer);
}

// Rows 4 and 5 of the table hold the complete and unsupported status values. Any other status, and
// an unknown target too, is reported as incomplete.
int GlRenderer::FboCheckStatus(int target)
{
    const int t = FboTargetRow(target);
    if (t < 0)
        return kFboIncomplete;
    const GlEnumValue status = CheckFramebufferStatus(mFboTable[t]);
    if (status == mFboTable[4])
        return kFboComplete;
    return status == mFboTable[5] ? kFboUnsupported : kFboIncomplete;
}

// Asks GL only outside a frame and with a context current on this thread; otherwise the last value
// read is returned. That avoids a query in the middle of drawing and a GL call from a thread
// without the context.
int GlRenderer::GetUnpackAlignment()
{
    if (!mFrameOpen && HasCurrentContext()) {
        int value = mUnpackAlignment;
        mGl.GetIntegerv(E::UNPACK_ALIGNMENT, &value);
        mUnpackAlignment = value;
    }
    return mUnpackAlignment;
}

// Needs the context current, as nearly every step calls GL. The extension list must be parsed
// before the HasExtension checks, and the stage count and device token are set before the first
// framebuffer and texture are created.
bool GlRenderer::InitDeviceState(int width, int height)
{
    mGl.PixelStorei(E::UNPACK_ALIGNMENT, 1);
    mGl.PixelStorei(E::PACK_ALIGNMENT, 1);
    // Called after the PixelStorei lines so that the cached alignment is the 1 just set.
    GetUnpackAlignment();
    // A fallback that stays in place if the query below writes nothing.
    mMaxTextureSize = 1024;
    mGl.GetIntegerv(E::MAX_TEXTURE_SIZE, &mMaxTextureSize);
    SetupOrtho(width, height);
    SetupPerspective(45.0f, width, height);
    mGl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    mGl.MatrixMode(E::MODELVIEW);
    mGl.LoadIdentity();
    ParseExtensions(mGl.GetString(E::EXTENSIONS));
    // Here and in SetVSync the flag is read back from the swap interval instead of assumed, so it
    // shows what the driver really took up.
    mVSync = GetSwapInterval() != 0;
    mNonPowerOfTwo = HasExtension("GL_ARB_texture_non_power_of_two");
    mFramebufferObjects = HasExtension("GL_ARB_FRAMEBUFFER_OBJECT") || HasExtension("GL_EXT_FRAMEBUFFER_OBJECT") ||
                          HasExtension("GL_OES_FRAMEBUFFER_OBJECT");
    // Kept between 1 and kMaxTextureStages: at least one stage exists even if the unit count comes
    // back as 0, and stage loops never run past the supported maximum.
    mStageCount = std::max(1, std::min(kMaxTextureStages, GetTextureUnitCount()));
    mDeviceToken = std::make_shared<int>(0);
    // Its creation may fail without a frame-buffer extension; read-back then fails instead.
    mUtilityFramebuffer = std::make_shared<GlFramebuffer>(this);
    mUtilityFramebuffer->Create();
    // The checkerboard drawn for textures that cannot be used yet: red where row + column is odd.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[32 * 32 * 4]);
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            uint8_t* p = &pixels[size_t(i * 32 + j) * 4];
            const bool odd = ((i + j) & 1) != 0;
            p[0] = odd ? 0xFF : 0x00;
            p[1] = odd ? 0x00 : 0xFF;
            p[2] = 0x00;
            p[3] = 0xFF;
        }
    mPlaceholder = std::make_shared<GlTexture>(this);
    mPlaceholder->SetSelf(mPlaceholder);
    if (mPlaceholder->AdoptPixels(pixels, 32, 32))
        mPlaceholder->Upload();
    return true;
}

// Must run while the context is current. The placeholder goes before the kept textures are
// emptied, because letting go of a texture can add its name to that list. Once the token is gone,
// ReleaseTextureName deletes names instead of keeping them.
void GlRenderer::ReleaseDeviceObjects()
{
    mPlaceholder.reset();
    EmptyKeptTextures();
    // Released while the context still exists, so that its names are deleted.
    if (mUtilityFramebuffer)
        mUtilityFramebuffer->Release();
    mUtilityFramebuffer.reset();
    mDeviceToken.reset();
}

// ---- simple state ----

void GlRenderer::SetAuxPair(float a, float b)
{
    mAuxPair = MivoVector2(a, b);
}

void GlRenderer::SetScreenScale(float sx, float sy)
{
    mScreenScale = MivoVector2(sx, sy);
    mScaleDiffers = !(sx == 1.0f && sy == 1.0f);
}

void GlRenderer::SetFullscreen(bool fullscreen, int, int)
{
    mFullscreen = fullscreen;
}

void GlRenderer::SetVSync(bool vsync)
{
    if (vsync == mVSync)
        return;
    SwapInterval(vsync ? 1 : 0);
    mVSync = GetSwapInterval() != 0;
}

// The size is stored first because SetScreenRotation builds its shift from mViewportWidth and
// mViewportHeight. UpdateModelView then has to follow, since the rotation alone sends nothing to
// GL. The projection ends up as mProjection2D, replacing one the caller had set.
void GlRenderer::SetViewport(int x, int y, int w, int h)
{
    mViewportX = x, mViewportY = y, mViewportWidth = w, mViewportHeight = h;
    SendViewport(x, y, w, h);
    SetupOrtho(w, h);
    SetScreenRotation(mRotationQuarterTurns);
    UpdateModelView();
    SetProjectionMatrix(mProjection2D);
}

// mSentViewport records what GL was last given, while mViewportX and its companions keep the
// window's own viewport. A render target changes only the first, which lets EndFrameCommon go back
// to the second.
void GlRenderer::SendViewport(int x, int y, int w, int h)
{
    mSentViewport[0] = x, mSentViewport[1] = y, mSentViewport[2] = w, mSentViewport[3] = h;
    mGl.Viewport(x, y, w, h);
}

int GlRenderer::GetClearColor()
{
    return PackFloats(mClearColor);
}

void GlRenderer::SetClearColor(int argb)
{
    float colour[4];
    ColorToFloats(uint32_t(argb), colour);
    // glClear uses the clear colour in force when it is sent. A clear already asked for in the old
    // colour must therefore go out before the colour changes; with an equal colour it can keep
    // waiting.
    if ((mWaitingClear & E::COLOR_BUFFER_BIT) != 0 && !std::equal(colour, colour + 4, mClearColor))
        SendWaitingClear();
    std::copy(colour, colour + 4, mClearColor);
    mGl.ClearColor(mClearColor[1], mClearColor[2], mClearColor[3], mClearColor[0]);
}

// Within a frame the clear is only noted, so that a depth clear can join it and both go out in one
// call. SendWaitingClear must run before anything that draws or changes the frame buffer.
void GlRenderer::ClearColorBuffer()
{
    // Outside a frame nothing would come to settle it.
    if (!mFrameOpen) {
        mGl.Clear(E::COLOR_BUFFER_BIT);
        return;
    }
    mWaitingClear |= E::COLOR_BUFFER_BIT;
}

// Joins a colour clear that is still waiting. Without one it is sent at once, so a depth clear in
// the middle of a frame wipes what has been drawn so far.
void GlRenderer::ClearDepthBuffer()
{
    if ((mWaitingClear & E::COLOR_BUFFER_BIT) != 0) {
        mWaitingClear |= E::DEPTH_BUFFER_BIT;
        return;
    }
    mGl.Clear(E::DEPTH_BUFFER_BIT);
}

// The mask is set to zero as it is sent, so calling this again does nothing until another clear is
// asked for.
void GlRenderer::SendWaitingClear()
{
    if (mWaitingClear != 0)
        mGl.Clear(std::exchange(mWaitingClear, 0u));
}

// Returns false and leaves both arguments untouched, so a caller must not read them after a false
// result.
bool GlRenderer::GetWindowPixelSize(int&, int&)
{
    return false;
}

// The cache compares the packed value, and the floats are kept as well because ReapplyStates sends
// them again. They are stored alpha first, hence the index order 1, 2, 3, 0 for red, green, blue,
// alpha.
void GlRenderer::SetBlendFactor(int argb)
{
    if (argb == mBlendFactorArgb)
        return;
    mBlendFactorArgb = argb;
    ColorToFloats(uint32_t(argb), mBlendFactor);
    BlendColor(mBlendFactor[1], mBlendFactor[2], mBlendFactor[3], mBlendFactor[0]);
}

int GlRenderer::GetBlendFactor()
{
    return PackFloats(mBlendFactor);
}

void GlRenderer::SetAlphaFunc(int func)
{
    if (func < 0 || func > 7 || func == mAlphaFunc)
        return;
    mAlphaFunc = func;
    mGl.AlphaFunc(mAlphaFuncTable[mAlphaFunc], float(mAlphaRef) / 255.0f);
}

// Only the low eight bits count, so 256 becomes 0. GL takes function and reference in one call,
// which is why this and SetAlphaFunc each send both; a reference of 128 goes out as about 0.502.
void GlRenderer::SetAlphaRef(int ref)
{
    const uint8_t value = uint8_t(ref);
    if (value == mAlphaRef)
        return;
    mAlphaRef = value;
    mGl.AlphaFunc(mAlphaFuncTable[mAlphaFunc], float(mAlphaRef) / 255.0f);
}

void GlRenderer::SetBlendEnabled(bool enabled)
{
    if (enabled == mBlendEnabled)
        return;
    mBlendEnabled = enabled;
    enabled ? mGl.Enable(E::BLEND) : mGl.Disable(E::BLEND);
}

void GlRenderer::SetAlphaTestEnabled(bool enabled)
{
    if (enabled == mAlphaTestEnabled)
        return;
    mAlphaTestEnabled = enabled;
    enabled ? mGl.Enable(E::ALPHA_TEST) : mGl.Disable(E::ALPHA_TEST);
}

// Both indices are checked before either is stored, so an invalid pair changes nothing, neither
// the cache nor GL.
void GlRenderer::SetBlendFunc(int src, int dst)
{
    if (src < 0 || src > BLEND_LAST || dst < 0 || dst > BLEND_LAST)
        return;
    if (src == mBlendSrc && dst == mBlendDst)
        return;
    mBlendSrc = src;
    mBlendDst = dst;
    mGl.BlendFunc(mBlendTable[src], mBlendTable[dst]);
}

void GlRenderer::GetBlendFunc(int& src, int& dst)
{
    src = mBlendSrc;
    dst = mBlendDst;
}

// ---- texture stages ----

bool GlRenderer::SetTextureStage(int stage)
{
    if (stage < 0 || stage >= mStageCount)
        return false;
    if (stage != mCurrentStage)
        ActiveTexture(unsigned(stage));
    return true;
}

unsigned GlRenderer::GetBoundTextureName(int stage) const
{
    return IsTextureStageInRange(stage, kMaxTextureStages) ? mStages[stage].mName : 0;
}

// This and the three setters after it store a request on the current stage, and ApplySamplerState
// sends it if it differs. With no texture on the stage the request stays and is applied when
// SetTexture binds one.
void GlRenderer::SetMinFilter(int filter)
{
    mStages[mCurrentStage].mReqMinFilter = filter;
    ApplySamplerState();
}

void GlRenderer::SetMagFilter(int filter)
{
    mStages[mCurrentStage].mReqMagFilter = filter;
    ApplySamplerState();
}

void GlRenderer::SetWrapU(int wrap)
{
    mStages[mCurrentStage].mReqWrapU = wrap;
    ApplySamplerState();
}

void GlRenderer::SetWrapV(int wrap)
{
    mStages[mCurrentStage].mReqWrapV = wrap;
    ApplySamplerState();
}

void GlRenderer::SetColorOp(int op)
{
    if (op < 0 || op > 4 || op == mStages[mCurrentStage].mColorOp)
        return;
    ApplyColorOp(op);
}

void GlRenderer::SetAlphaOp(int op)
{
    if (op < 0 || op > 4 || op == mStages[mCurrentStage].mAlphaOp)
        return;
    ApplyAlphaOp(op);
}

// Sets up the combiner of the current stage without checking the range or the cache; SetColorOp
// does both, and ReapplyStates relies on this sending every time. Source 0 is the previous stage
// and source 1 the texture, so SUBTRACT gives previous minus texture.
void GlRenderer::ApplyColorOp(int op)
{
    mStages[mCurrentStage].mColorOp = op;
    mGl.TexEnvi(E::TEXTURE_ENV, E::TEXTURE_ENV_MODE, int(E::COMBINE));
    // REPLACE outputs source 0 alone. Op 4 puts the texture there and so shows the texture by
    // itself, while op 3 keeps the previous result.
    mGl.TexEnvi(E::TEXTURE_ENV, mSource0Rgb, int(op == 4 ? E::TEXTURE : E::PREVIOUS));
    mGl.TexEnvi(E::TEXTURE_ENV, E::OPERAND0_RGB, int(E::SRC_COLOR));
    mGl.TexEnvi(E::TEXTURE_ENV, mSource1Rgb, int(op == 4 ? E::PREVIOUS : E::TEXTURE));
    mGl.TexEnvi(E::TEXTURE_ENV, E::OPERAND1_RGB, int(E::SRC_COLOR));
    mGl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_RGB, int(mColorOpTable[op]));
}

void GlRenderer::ApplyAlphaOp(int op)
{
    mStages[mCurrentStage].mAlphaOp = op;
    mGl.TexEnvi(E::TEXTURE_ENV, E::TEXTURE_ENV_MODE, int(E::COMBINE));
    mGl.TexEnvi(E::TEXTURE_ENV, mSource0Alpha, int(op == 4 ? E::TEXTURE : E::PREVIOUS));
    mGl.TexEnvi(E::TEXTURE_ENV, E::OPERAND0_ALPHA, int(E::SRC_ALPHA));
    mGl.TexEnvi(E::TEXTURE_ENV, mSource1Alpha, int(op == 4 ? E::PREVIOUS : E::TEXTURE));
    mGl.TexEnvi(E::TEXTURE_ENV, E::OPERAND1_ALPHA, int(E::SRC_ALPHA));
    mGl.TexEnvi(E::TEXTURE_ENV, E::COMBINE_ALPHA, int(mAlphaOpTable[op]));
}

namespace {

// Brings an index into 0 to last, so an odd filter or wrap value cannot read outside its table:
// with last 2, -1 becomes 0 and 7 becomes 2.
int Clamped(int value, int last)
{
    return value < 0 ? 0 : (value > last ? last : value);
}

} // namespace

void GlRenderer::SendFilters(int minFilter, int magFilter)
{
    mGl.TexParameteri(E::TEXTURE_2D, E::TEXTURE_MIN_FILTER, int(mFilterTable[Clamped(minFilter, 2)]));
    mGl.TexParameteri(E::TEXTURE_2D, E::TEXTURE_MAG_FILTER, int(mFilterTable[Clamped(magFilter, 2)]));
}

void GlRenderer::SendWraps(int wrapS, int wrapT)
{
    mGl.TexParameteri(E::TEXTURE_2D, E::TEXTURE_WRAP_S, int(mWrapTable[Clamped(wrapS, 1)]));
    mGl.TexParameteri(E::TEXTURE_2D, E::TEXTURE_WRAP_T, int(mWrapTable[Clamped(wrapT, 1)]));
}

void GlRenderer::SendSamplerValues(const StageState& s)
{
    SendFilters(s.mMinFilter, s.mMagFilter);
    SendWraps(s.mWrapS, s.mWrapT);
}

// Compares the requested values with those last sent for the bound texture and sends only a pair
// that differs. Filters and wraps belong to the texture object in GL, not to the stage, so the
// result is also stored on the texture for SetTexture to load at its next binding.
void GlRenderer::ApplySamplerState()
{
    StageState& s = mStages[mCurrentStage];
    GlTexture* texture = s.mTexture.get();
    if (texture == nullptr)
        return;
    // Overwrites the request itself, so the linear choice outlasts this texture on the stage. Both
    // sides must exceed 4: a 4 by 64 texture keeps the filter asked for.
    if (mForceLinear && texture->GetWidth() > 4 && texture->GetHeight() > 4)
        s.mReqMinFilter = s.mReqMagFilter = FILTER_LINEAR;
    if (s.mReqMinFilter != s.mMinFilter || s.mReqMagFilter != s.mMagFilter) {
        s.mMinFilter = s.mReqMinFilter;
        s.mMagFilter = s.mReqMagFilter;
        SendFilters(s.mMinFilter, s.mMagFilter);
    }
    if (s.mReqWrapU != s.mWrapS || s.mReqWrapV != s.mWrapT) {
        s.mWrapS = s.mReqWrapU;
        s.mWrapT = s.mReqWrapV;
        SendWraps(s.mWrapS, s.mWrapT);
    }
    texture->mMinFilter = s.mMinFilter;
    texture->mMagFilter = s.mMagFilter;
    texture->mWrapS = s.mWrapS;
    texture->mWrapT = s.mWrapT;
}

// Null means no texture, and the caller then unbinds. A material that is not a GlImage, or whose
// texture cannot be prepared, yields the checkerboard instead, so the draw still has something to
// show.
std::shared_ptr<GlTexture> GlRenderer::ResolveMaterialTexture(Material* material)
{
    if (material == nullptr)
        return nullptr;
    GlImage* image = dynamic_cast<GlImage*>(material);
    if (image == nullptr || !image->PrepareTexture())
        return mPlaceholder;
    const std::shared_ptr<GlTexture>& texture = image->GetGlTexture();
    CountTextureForFrame(texture->mLastFrameCounted, texture->GetByteSize(), texture.use_count());
    return texture;
}

void GlRenderer::SetTexture(Material* material)
{
    std::shared_ptr<GlTexture> texture = ResolveMaterialTexture(material);
    const unsigned name = texture ? texture->GetId() : 0;
    StageState& s = mStages[mCurrentStage];
    // A name already on the stage costs no GL call, which relies on mName matching what GL has
    // bound. ReleaseTextureName clears it for that reason before a name can be reused.
    if (name == s.mName)
        return;
    // Discards an error left by earlier calls; BindTextureId would otherwise take it for a failure
    // of its own bind.
    mGl.GetError();
    s.mTexture = texture;
    BindTextureId(name);
    if (texture && name != 0) {
        // Loads the values this texture object already has in GL, so that ApplySamplerState
        // compares the stage's requests with them and not with those of the texture bound before.
        s.mMinFilter = texture->mMinFilter;
        s.mMagFilter = texture->mMagFilter;
        s.mWrapS = texture->mWrapS;
        s.mWrapT = texture->mWrapT;
        ApplySamplerState();
    }
}

bool GlRenderer::BindTexture(const std::shared_ptr<GlTexture>& texture)
{
    mStages[mCurrentStage].mTexture = texture;
    return BindTextureId(texture ? texture->GetId() : 0);
}

// mName and the texturing switch change only after the bind succeeded, so the cache keeps the last
// name GL accepted. Name 0 unbinds and turns texturing off for the stage.
bool GlRenderer::BindTextureId(unsigned name)
{
    mGl.BindTexture(E::TEXTURE_2D, name);
    if (mGl.GetError() != E::NO_ERROR_)
        return false;
    mStages[mCurrentStage].mName = name;
    name != 0 ? mGl.Enable(E::TEXTURE_2D) : mGl.Disable(E::TEXTURE_2D);
    return true;
}

// Works only for the texture on the current stage, because glTexParameter acts on whatever is
// bound there. Requests and sent values are set together, so the next ApplySamplerState does not
// undo the change with an older request.
bool GlRenderer::SetTextureFilters(GlTexture* texture, int minFilter, int magFilter)
{
    StageState& s = mStages[mCurrentStage];
    if (texture == nullptr || s.mTexture.get() != texture)
        return false;
    s.mMinFilter = s.mReqMinFilter = minFilter;
    s.mMagFilter = s.mReqMagFilter = magFilter;
    SendFilters(minFilter, magFilter);
    texture->mMinFilter = minFilter;
    texture->mMagFilter = magFilter;
    return true;
}

bool GlRenderer::SetTextureWrap(GlTexture* texture, int wrapS, int wrapT)
{
    StageState& s = mStages[mCurrentStage];
    if (texture == nullptr || s.mTexture.get() != texture)
        return false;
    s.mWrapS = s.mReqWrapU = wrapS;
    s.mWrapT = s.mReqWrapV = wrapT;
    SendWraps(wrapS, wrapT);
    texture->mWrapS = wrapS;
    texture->mWrapT = wrapT;
    return true;
}

// Unbinds from firstStage upwards and leaves lower stages alone; a negative value starts at 0.
// Each stage must be made current before the unbind, since BindTextureId acts on the current one,
// and the caller's stage is restored at the end.
void GlRenderer::ClearTextures(int firstStage)
{
    const int current = mCurrentStage;
    for (int stage = std::max(0, firstStage); stage < mStageCount; ++stage) {
        if (mStages[stage].mName == 0)
            continue;
        SetTextureStage(stage);
        BindTextureId(0);
        mStages[stage].mTexture.reset();
    }
    SetTextureStage(current);
}

void GlRenderer::SetTexCoordPointer(const void* pointer, int stride, int stage)
{
    if (stage < 0 || stage >= mStageCount)
        return;
    StageState& s = mStages[stage];
    // Pointer and stride are enough to compare: GL reads client arrays when it draws, so new
    // coordinates at the same address need no new call.
    if (s.mTexCoordPointer == pointer && s.mTexCoordStride == stride)
        return;
    const int current = mCurrentStage;
    SetTextureStage(stage);
    // GL keeps a separate active unit for client arrays, and the enable and the pointer call below
    // act on that one. Both selections are put back afterwards.
    ClientActiveTexture(E::TEXTURE0 + unsigned(stage));
    mGl.EnableClientState(E::TEXTURE_COORD_ARRAY);
    s.mTexCoordPointer = pointer;
    s.mTexCoordStride = stride;
    mGl.TexCoordPointer(2, E::FLOAT, stride, pointer);
    SetTextureStage(current);
    ClientActiveTexture(E::TEXTURE0 + unsigned(current));
}

// Sends the cached state to GL without comparing, for use when GL may no longer match the cache.
// The blend function returns to its reset pair, and array pointers are forgotten so that the next
// draw sets them anew.
void GlRenderer::ReapplyStates()
{
    const int current = mCurrentStage;
    for (int stage = 0; stage < mStageCount; ++stage) {
        // Called directly because SetTextureStage skips the call when the stage already equals
        // mCurrentStage, which is the very value not to be relied on here.
        ActiveTexture(unsigned(stage));
        mGl.GetError();
        StageState& s = mStages[stage];
        BindTextureId(s.mName);
        SendSamplerValues(s);
        s.mTexCoordPointer = nullptr;
        ApplyColorOp(s.mColorOp);
        ApplyAlphaOp(s.mAlphaOp);
    }
    ActiveTexture(unsigned(current));
    mBlendSrc = mResetBlendSrc;
    mBlendDst = mResetBlendDst;
    mGl.BlendFunc(mBlendTable[mBlendSrc], mBlendTable[mBlendDst]);
    mBlendEnabled ? mGl.Enable(E::BLEND) : mGl.Disable(E::BLEND);
    mGl.DisableClientState(E::VERTEX_ARRAY);
    mGl.DisableClientState(E::COLOR_ARRAY);
    mGl.DisableClientState(E::TEXTURE_COORD_ARRAY);
    mVertexArrayEnabled = mColorArrayEnabled = mTexCoordArrayEnabled = false;
    mVertexPointer = nullptr;
    mColorPointer = nullptr;
    BlendColor(mBlendFactor[1], mBlendFactor[2], mBlendFactor[3], mBlendFactor[0]);
}

// ---- matrices ----

void GlRenderer::UpdateModelView()
{
    mModelView = (mWorld * mView) * *mRotationInUse;
    mPixelMatrixKnown = false;
    mGl.MatrixMode(E::MODELVIEW);
    mGl.LoadIdentity();
    mGl.Scalef(1.0f, 1.0f, -1.0f);
    mGl.MultMatrixf(mModelView.m);
}

// Only rebuilds the matrix; it takes effect at the next UpdateModelView, and only while
// mRotationInUse points at it. Each turn is paired with a shift that brings the picture back into
// view: 2 on an 800 by 600 viewport negates x and y and shifts by 800 and 600. Five turns count as
// one.
void GlRenderer::SetScreenRotation(int quarterTurns)
{
    const int r = quarterTurns % 4;
    mRotationQuarterTurns = r;
    const float w = float(mViewportWidth), h = float(mViewportHeight);
    if (r == 0)
        mScreenRotation = cMatrix4x4();
    else if (r == 1)
        mScreenRotation = cMatrix4x4::MakeRotationZ(-1.5707964f) * cMatrix4x4::MakeTranslation(0.0f, h, 0.0f);
    else if (r == 2)
        mScreenRotation = cMatrix4x4::MakeScale(-1.0f, -1.0f, 0.0f) * cMatrix4x4::MakeTranslation(w, h, 0.0f);
    else if (r == 3)
        mScreenRotation = cMatrix4x4::MakeRotationZ(1.5707964f) * cMatrix4x4::MakeTranslation(w, 0.0f, 0.0f);
}

void GlRenderer::SetViewMatrix(const cMatrix4x4& m)
{
    mView = m;
    UpdateModelView();
}

void GlRenderer::SetWorldMatrix(const cMatrix4x4& m)
{
    mWorld = m;
    UpdateModelView();
}

void GlRenderer::SetProjectionMatrix(const cMatrix4x4& m)
{
    RendererCommon::SetProjectionMatrix(m);
    mProjection = m;
    mPixelMatrixKnown = false;
    // The mode is saved and put back so that callers between matrix calls notice no change;
    // MODELVIEW serves if the query writes nothing.
    int mode = int(E::MODELVIEW);
    mGl.GetIntegerv(E::MATRIX_MODE, &mode);
    mGl.MatrixMode(E::PROJECTION);
    mGl.LoadMatrixf(mProjection.m);
    mGl.MatrixMode(GlEnumValue(mode));
}

// ---- frames and render targets ----

bool GlRenderer::BeginFrameCommon()
{
    if (mFrameOpen)
        return false;
    Lock();
    if (mRenderTarget) {
        mRenderTarget->BindFramebuffer();
        SendViewport(0, 0, mRenderTarget->mWidth, mRenderTarget->mHeight);
    } else {
        ResetClipRect();
    }
    // Set before ClearColorBuffer so that the clear waits and can be merged with a depth clear;
    // with the flag still false it would go out at once.
    mFrameOpen = true;
    ClearColorBuffer();
    UpdateModelView();
    ReapplyStates();
    ++mFrameNumber;
    return true;
}

bool GlRenderer::EndFrameCommon()
{
    if (!mFrameOpen)
        return false;
    // A frame that drew nothing still shows its clear.
    SendWaitingClear();
    // The waiting clear above had to go first, or it would land in the window instead of the
    // target. After a target the window's viewport is restored; otherwise the frame is shown.
    if (mRenderTarget) {
        mRenderTarget->UnbindFramebuffer();
        SendViewport(mViewportX, mViewportY, mViewportWidth, mViewportHeight);
    } else {
        PresentFrame();
    }
    mFrameOpen = false;
    // Uploads run after the frame is shown but before the unlock, while this thread still has the
    // context and the lock.
    ProcessTextureQueues();
    Unlock();
    return true;
}

// Refused while a frame is open. Null, or an image that is not a GlImage, selects the window.
// BeginFrameCommon does the actual binding; here only the projections and the rotation change, as
// the screen rotation must not turn what is drawn into a target.
bool GlRenderer::SetRenderTarget(Image* target)
{
    if (mFrameOpen)
        return false;
    if (mRenderTarget)
        mRenderTarget->SetRenderTargetActive(false);
    GlImage* image = dynamic_cast<GlImage*>(target);
    mRenderTarget = image != nullptr ? image->GetSelf() : nullptr;
    if (mRenderTarget) {
        const int w = mRenderTarget->GetPixelWidth();
        const int h = mRenderTarget->GetPixelHeight();
        SetupPerspective(45.0f, w, h);
        SetupOrtho(w, h);
        mRenderTarget->SetRenderTargetActive(true);
        mRotationInUse = &SharedIdentity();
    } else {
        SetupPerspective(45.0f, mViewportWidth, mViewportHeight);
        SetupOrtho(mViewportWidth, mViewportHeight);
        mRotationInUse = &mScreenRotation;
    }
    UpdateModelView();
    // Copied because SetProjectionMatrix takes a reference and writes mProjection; passing the
    // member itself would make the argument change under it.
    const cMatrix4x4 projection = mProjection;
    SetProjectionMatrix(projection);
    return true;
}

// ---- creation ----

std::shared_ptr<Image> GlRenderer::CreateImage()
{
    auto image = std::make_shared<GlImage>(this);
    image->SetSelf(image);
    return image;
}

std::shared_ptr<Combiner> GlRenderer::CreateCombiner()
{
    return std::make_shared<GlCombiner>(this);
}

std::shared_ptr<ImageTexture> GlRenderer::CreateTexture()
{
    auto texture = std::make_shared<GlTexture>(this);
    texture->SetSelf(texture);
    return texture;
}

// ---- texture queues ----

void GlRenderer::QueueTextureUpload(const std::shared_ptr<GlTexture>& texture)
{
    if (texture)
        mUploadQueue.Push(texture);
}

bool GlRenderer::HasWaitingUploads()
{
    return !mUploadQueue.IsEmpty();
}

// Finds the entry by address and removes only the first match.
void GlRenderer::CancelTextureUpload(GlTexture* texture)
{
    mUploadQueue.RemoveFirst([texture](const std::shared_ptr<GlTexture>& queued) { return queued.get() == texture; });
}

namespace {

// Counts four bytes a pixel, so 256 by 128 gives 131072, and returns 0 for an empty or negative
// size. Widening before the multiplication keeps large sizes from overflowing int.
size_t StorageBytes(int w, int h)
{
    return w > 0 && h > 0 ? size_t(w) * size_t(h) * 4 : 0;
}

} // namespace

void GlRenderer::DeleteTextureId(GlTexture* texture)
{
    if (texture == nullptr)
        return;
    CriticalSectionLock guard(mLock);
    // The id is zeroed as it is handed over, so a second call passes 0 and releases nothing. The
    // callee takes mLock again, so the lock must allow re-entry by the same thread; other methods
    // here nest it as well.
    ReleaseTextureName(std::exchange(texture->mId, 0u), texture->mStorageWidth, texture->mStorageHeight);
    texture->mStorageWidth = texture->mStorageHeight = 0;
}

// A name has three possible ends. Without a context on this thread it is queued, and
// ProcessTextureQueues brings it back here later. If its storage is too small or too large to
// keep, or the device is shut down, it is deleted. Otherwise it joins the kept list for
// TakeKeptTexture.
void GlRenderer::ReleaseTextureName(unsigned name, int w, int h)
{
    CriticalSectionLock guard(mLock);
    if (name == 0)
        return;
    if (!HasCurrentContext()) {
        mDeletionQueue.push_back({name, w, h});
        return;
    }
    const size_t bytes = StorageBytes(w, h);
    // Past the device's end no name outlives the context.
    if (!mDeviceToken || bytes < kKeptTextureMinBytes || bytes > mKeptBound) {
        mGl.DeleteTextures(1, &name);
        mGl.GetError();
        return;
    }
    // Unbound as a deletion would leave it: the stages' cache then never takes it for the next owner's.
    const int current = mCurrentStage;
    for (int stage = 0; stage < mStageCount; ++stage) {
        if (mStages[stage].mName != name)
            continue;
        SetTextureStage(stage);
        BindTextureId(0);
        mStages[stage].mTexture.reset();
    }
    SetTextureStage(current);
    // New names go at the back, so the front holds the oldest. The call with the unchanged bound
    // then trims: with a bound of 100, kept sizes 60 and 30 and a new 20, the total of 110 drops
    // the 60 and leaves 50.
    mKept.push_back({name, w, h});
    mKeptBytes += bytes;
    SetKeptTextureBound(mKeptBound);
}

void GlRenderer::SetKeptTextureBound(size_t bytes)
{
    CriticalSectionLock guard(mLock);
    mKeptBound = bytes;
    size_t drop = 0;
    // First only counts how many of the oldest must go and lowers the total; the names are then
    // deleted and erased from the list in one step.
    for (; drop < mKept.size() && mKeptBytes > mKeptBound; ++drop)
        mKeptBytes -= StorageBytes(mKept[drop].mWidth, mKept[drop].mHeight);
    if (drop == 0)
        return;
    const bool current = HasCurrentContext();
    for (size_t i = 0; i < drop; ++i) {
        if (current)
            mGl.DeleteTextures(1, &mKept[i].mName);
        else
            mDeletionQueue.push_back({mKept[i].mName, 0, 0});
    }
    if (current)
        mGl.GetError();
    mKept.erase(mKept.begin(), mKept.begin() + std::ptrdiff_t(drop));
}

bool GlRenderer::HasKeptTexture(int w, int h)
{
    CriticalSectionLock guard(mLock);
    return std::any_of(mKept.begin(), mKept.end(),
                       [w, h](const ReleasedName& kept) { return kept.mWidth == w && kept.mHeight == h; });
}

// The size must match exactly; 0 means none was found. The name leaves the list and belongs to the
// caller from then on. Nothing is cleared here, so it still carries its last owner's pixels and
// sampler settings.
unsigned GlRenderer::TakeKeptTexture(int w, int h)
{
    CriticalSectionLock guard(mLock);
    // The latest given back: its memory is the likeliest still warm.
    for (size_t i = mKept.size(); i-- > 0;) {
        if (mKept[i].mWidth != w || mKept[i].mHeight != h)
            continue;
        const unsigned name = mKept[i].mName;
        mKeptBytes -= StorageBytes(w, h);
        mKept.erase(mKept.begin() + std::ptrdiff_t(i));
        return name;
    }
    return 0;
}

void GlRenderer::EmptyKeptTextures()
{
    CriticalSectionLock guard(mLock);
    if (HasCurrentContext()) {
        for (const ReleasedName& kept : mKept)
            mGl.DeleteTextures(1, &kept.mName);
        mGl.GetError();
    }
    mKept.clear();
    mKeptBytes = 0;
}

void GlRenderer::ProcessTextureQueues()
{
    CriticalSectionLock guard(mLock);
    // Names let go on other threads first: the storage kept may serve this frame's uploads.
    std::vector<ReleasedName> released;
    // Swapped out before the loop because ReleaseTextureName may add to mDeletionQueue, which
    // would invalidate an iteration over it.
    released.swap(mDeletionQueue);
    for (const ReleasedName& r : released)
        ReleaseTextureName(r.mName, r.mWidth, r.mHeight);
    // A frame sends queued pixels for at most its budget of time, a large picture in slices of rows over
    // several frames: a load that queues a whole location does not stall the frames drawn meanwhile, and a
    // draw sends its own texture (the rest of it) at once when it comes before its turn.
    // The sending stays on this thread: a second context shared with the window's, filling the textures on the
    // loader's thread behind fences, made these frames wait behind its uploads and cost them about three times
    // as much on Mesa (the shared ways of bench/texture_storage.cpp).
    mUploadQueue.SendWithin([](const std::shared_ptr<GlTexture>& texture, UploadTurn& turn) {
        // True takes an entry off the queue. A texture that already has an id was sent by a draw
        // in the meantime, so one sent only in part must still report 0 or its remaining rows
        // would be dropped.
        if (!texture || texture->GetId() != 0)
            return true;
        // Making a texture's storage is one call, and the dearest part of its upload (the driver clears the
        // new memory): one that does not fit in what is left of the frame, with its first slice, waits for the
        // next.
        const size_t storage = texture->GetStorageBytesToMake();
        // Only a frame that has already started sending can put a texture off, so one whose
        // storage alone exceeds the budget still gets its turn. The slice counted is never more
        // than the picture: a 64 KB texture asks for its storage plus 64 KB, however much room is
        // left.
        if (storage > 0 && turn.mFrameStarted && !turn.mFits(storage, std::min(storage, turn.mRoom)))
            return false;
        // The storage takes its share of the call's time: a picture goes whole with its storage only when both
        // fit in the slice, else its storage and first rows go now and the rest in the next calls. Sent whole, a
        // large page held a frame for the storage's time and the pixels' together.
        const size_t room = storage > 0 ? turn.mRoomBeside(storage) : turn.mRoom;
        const bool through = texture->UploadSlice(room, turn.mSent);
        // Read again after the slice: zero now means the storage exists, and the amount found
        // before the call is what this turn spent on it. It is 0 for storage made in an earlier
        // turn.
        if (texture->GetStorageBytesToMake() == 0)
            turn.mStorageMade = storage;
        // Part of it sent: it keeps its turn. One waiting for more pixels leaves the queue as before; their
        // arrival queues it again.
        return through || (turn.mSent == 0 && turn.mStorageMade == 0);
    });
}

} // namespace Mivo
