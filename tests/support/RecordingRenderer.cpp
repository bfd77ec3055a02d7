// RecordingRenderer: every call written down as a text line, with answers that follow what was set.
#include "support/RecordingRenderer.h"

#include "graphics/NullRenderer.h"
#include "support/GlRecordingApi.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

namespace Mivo {

namespace {

// Joins the arguments with bare commas and no spaces, so {I(0), I(0), I(1024), I(768)} under
// "SetViewport" becomes "SetViewport(0,0,1024,768)"; an empty list still gives "()". DescribeFill
// reads this layout back by position, so a changed separator or added space must be matched there.
std::string Call(const char* name, std::initializer_list<std::string> args) {
    std::string s = name;
    s += '(';
    bool first = true;
    for (const std::string& a : args) {
        if (!first)
            s += ',';
        s += a;
        first = false;
    }
    s += ')';
    return s;
}

// Short forwards to the public formatters. Tests that build expected lines with those formatters
// get the same text as the log, because both go through one implementation.
std::string F(float v) { return RecordingRenderer::FormatFloat(v); }
std::string I(int v) { return std::to_string(v); }
std::string B(bool v) { return v ? "1" : "0"; }
std::string C(int argb) { return RecordingRenderer::FormatColor(argb); }
std::string Img(const Material* m) { return RecordingRenderer::FormatImage(m); }
std::string M(const MivoMatrix3& m) { return RecordingRenderer::FormatMatrix(m); }

// The parentheses keep the four numbers together as one group when a rectangle stands among other
// comma-separated fields.
std::string Rect(const TRect<float>& r) {
    return "(" + F(r.mX) + "," + F(r.mY) + "," + F(r.mWidth) + "," + F(r.mHeight) + ")";
}

// Writes the sixteen elements in storage order, without transposing.
std::string Matrix4(const cMatrix4x4& m) {
    std::string s = "[";
    for (int i = 0; i < 16; ++i)
        s += (i ? "," : "") + F(m.m[i]);
    return s + "]";
}

// The count comes first and is written even when no vertices follow: a null pointer with count 3
// gives just "3", and a count of zero or less also gives the number alone.
std::string Lines(const LineVertex* v, int count) {
    std::string s = I(count);
    for (int i = 0; v != nullptr && i < count; ++i)
        s += ",(" + F(v[i].mX) + "," + F(v[i].mY) + "," + F(v[i].mZ) + "," + C(v[i].mColor) + ")";
    return s;
}

// ScopedSource takes no arguments, so the renderer it answers has to live in a variable it can
// reach. ScopedAppRenderer swaps this pointer and owns nothing through it.
Renderer* gScopedRenderer = nullptr;
Renderer* ScopedSource() { return gScopedRenderer; }

} // namespace

// The starting clip rectangle has the size GetViewport answers and the values ResetClipRect puts
// back; the 1024 by 768 is written out in all three places, so change them together.
RecordingRenderer::RecordingRenderer()
    : mClipRect(0.0f, 0.0f, 1024.0f, 768.0f), mSrcBlend(BLEND_SRC_ALPHA), mDstBlend(BLEND_INV_SRC_ALPHA),
      mLockDepth(0), mRecordQueries(false) {}

// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1024 gives "1024",
// 1000000 gives "1e+06". Rounding hides float noise such as 0.1f widening to 0.100000001, but it
// also makes values that differ only after the sixth digit look equal in the log.
std::string RecordingRenderer::FormatFloat(float value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%g", static_cast<double>(value));
    return buf;
}

// %X expects an unsigned argument, hence the cast; colours with a high alpha are negative as int,
// so -1 gives "0xFFFFFFFF". The text is always ten characters, padded with zeros, which fits the
// buffer with its terminator.
std::string RecordingRenderer::FormatColor(int argb) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%08X", static_cast<unsigned>(argb));
    return buf;
}

// The null test comes first because the name is read through the pointer.
std::string RecordingRenderer::FormatImage(const Material* image) {
    if (image == nullptr)
        return "null";
    return image->GetName().empty() ? "image" : image->GetName();
}

// Elements 6 and 7 in this order are the ones DescribeFill takes as the centre.
std::string RecordingRenderer::FormatMatrix(const MivoMatrix3& m) {
    std::string s = "[";
    for (int i = 0; i < 9; ++i)
        s += (i ? "," : "") + F(m.m[i]);
    return s + "]";
}

// A null pointer is written as "null", so a call without params stays distinct from one with
// default params. Flags are decimal and the source rectangle is nested:
// {3,64,32,0xFFFFFFFF,(0,0,64,32),1}.
std::string RecordingRenderer::FormatParams(const Mivo::DrawImageParams* p) {
    if (p == nullptr)
        return "null";
    return "{" + I(p->mFlags) + "," + F(p->mWidth) + "," + F(p->mHeight) + "," + C(p->mColor) + "," +
           Rect(p->mSrcRect) + "," + B(p->mBlendEnabled) + "}";
}

std::vector<std::string> RecordingRenderer::GetCalls(const std::vector<std::string>& names) const {
    return Platform::FilterCalls(mCalls, names);
}

// The separator goes only between entries: an empty log gives an empty string, and a single call
// comes back without one.
std::string RecordingRenderer::Joined(const char* separator) const {
    std::string s;
    for (size_t i = 0; i < mCalls.size(); ++i) {
        if (i)
            s += separator;
        s += mCalls[i];
    }
    return s;
}

void RecordingRenderer::Record(const std::string& call) { mCalls.push_back(call); }

// The flag is tested when the query is made, so switching it on later does not bring earlier
// queries into the log. Being out of the log by default, queries can be added or dropped in
// drawing code without changing the expected sequences.
void RecordingRenderer::RecordQuery(const std::string& call) {
    if (mRecordQueries)
        mCalls.push_back(call);
}

void RecordingRenderer::ReapplyStates() { Record("ReapplyStates()"); }
void RecordingRenderer::UnusedHook() { Record("UnusedHook()"); }
void RecordingRenderer::SetAuxPair(float a, float b) { Record(Call("SetAuxPair", {F(a), F(b)})); }
void RecordingRenderer::SetScreenScale(float sx, float sy) { Record(Call("SetScreenScale", {F(sx), F(sy)})); }
// A constant answer: SetAuxPair is logged but its values are not kept. GetScreenScale works the
// same way.
MivoVector2 RecordingRenderer::GetAuxPair() {
    RecordQuery("GetAuxPair()");
    return MivoVector2(1.0f, 1.0f);
}
MivoVector2 RecordingRenderer::GetScreenScale() {
    RecordQuery("GetScreenScale()");
    return MivoVector2(1.0f, 1.0f);
}
void RecordingRenderer::SetScreenRotation(int q) { Record(Call("SetScreenRotation", {I(q)})); }
void RecordingRenderer::SetViewport(int x, int y, int w, int h) {
    Record(Call("SetViewport", {I(x), I(y), I(w), I(h)}));
}
// All four outputs are written on each call, with a fixed viewport that SetViewport does not
// alter.
void RecordingRenderer::GetViewport(int& x, int& y, int& w, int& h) {
    RecordQuery("GetViewport()");
    x = 0;
    y = 0;
    w = 1024;
    h = 768;
}
void RecordingRenderer::SetFullscreen(bool f, int w, int h) { Record(Call("SetFullscreen", {B(f), I(w), I(h)})); }
bool RecordingRenderer::IsFullscreen() {
    RecordQuery("IsFullscreen()");
    return false;
}
bool RecordingRenderer::GetVSync() {
    RecordQuery("GetVSync()");
    return false;
}
void RecordingRenderer::SetVSync(bool v) { Record(Call("SetVSync", {B(v)})); }
bool RecordingRenderer::GetSnapToPixels() {
    RecordQuery("GetSnapToPixels()");
    return false;
}
void RecordingRenderer::SetSnapToPixels(bool s) { Record(Call("SetSnapToPixels", {B(s)})); }
// The rectangle is kept exactly as given, neither cut to the viewport nor intersected with the one
// before, so GetClipRect hands back the same four numbers.
void RecordingRenderer::SetClipRect(float x, float y, float w, float h) {
    Record(Call("SetClipRect", {F(x), F(y), F(w), F(h)}));
    mClipRect = TRect<float>(x, y, w, h);
}
TRect<float> RecordingRenderer::GetClipRect() {
    RecordQuery("GetClipRect()");
    return mClipRect;
}
void RecordingRenderer::ResetClipRect() {
    Record("ResetClipRect()");
    mClipRect = TRect<float>(0.0f, 0.0f, 1024.0f, 768.0f);
}
// Answers true so that callers which draw only after a successful begin go on to make the calls a
// test wants to see.
bool RecordingRenderer::BeginFrame() {
    Record("BeginFrame()");
    return true;
}
bool RecordingRenderer::EndFrame() {
    Record("EndFrame()");
    return true;
}
// The OsData pointer is ignored and left out of the line, as an address would differ from run to
// run. Width and height are only logged; the viewport and clip rectangle stay as they were.
bool RecordingRenderer::Init(OsData*, int w, int h) {
    Record(Call("Init", {I(w), I(h)}));
    return true;
}
bool RecordingRenderer::Shutdown() {
    Record("Shutdown()");
    return true;
}
// The vertices are turned into text during the call, so the caller may reuse or free its array
// afterwards.
void RecordingRenderer::DrawLines2D(LineVertex* v, int count) { Record(Call("DrawLines2D", {Lines(v, count)})); }
void RecordingRenderer::DrawLine(float x1, float y1, float x2, float y2, int argb) {
    Record(Call("DrawLine", {F(x1), F(y1), F(x2), F(y2), C(argb)}));
}
// Logged under its own name instead of forwarding to DrawLine, so a test can tell which overload
// the code under test used.
void RecordingRenderer::DrawLineV(MivoVector2 a, MivoVector2 b, int argb) {
    Record(Call("DrawLineV", {F(a.x), F(a.y), F(b.x), F(b.y), C(argb)}));
}
void RecordingRenderer::DrawLines3D(LineVertex* v, int count) { Record(Call("DrawLines3D", {Lines(v, count)})); }
void RecordingRenderer::DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int argb) {
    Record(Call("DrawLine3D", {F(x1), F(y1), F(z1), F(x2), F(y2), F(z2), C(argb)}));
}
void RecordingRenderer::DrawLine3DV(MivoVector3 a, MivoVector3 b, int argb) {
    Record(Call("DrawLine3DV", {F(a.x), F(a.y), F(a.z), F(b.x), F(b.y), F(b.z), C(argb)}));
}
void RecordingRenderer::DrawRectTransformed(const MivoMatrix3& m, float w, float h, int argb) {
    Record(Call("DrawRectTransformed", {M(m), F(w), F(h), C(argb)}));
}
void RecordingRenderer::DrawRect(float x, float y, float w, float h, int argb) {
    Record(Call("DrawRect", {F(x), F(y), F(w), F(h), C(argb)}));
}
void RecordingRenderer::FillRectTransformed(const MivoMatrix3& m, float w, float h, int argb) {
    Record(Call("FillRectTransformed", {M(m), F(w), F(h), C(argb)}));
}
void RecordingRenderer::FillRect(float x, float y, float w, float h, int argb) {
    Record(Call("FillRect", {F(x), F(y), F(w), F(h), C(argb)}));
}
// A whole batch is one log entry: image, count, then one {matrix,w,h,(src),colour} group per
// record. Null records leave only the count.
void RecordingRenderer::DrawImageBatchTransformed(Image* image, const SpriteMatrixRecord* r, int count) {
    std::string s = I(count);
    for (int i = 0; r != nullptr && i < count; ++i)
        s += ",{" + M(r[i].mMatrix) + "," + F(r[i].mWidth) + "," + F(r[i].mHeight) + "," + Rect(r[i].mSrcRect) + "," +
             C(r[i].mColor) + "}";
    Record(Call("DrawImageBatchTransformed", {Img(image), s}));
}
// Like the matrix batch, but each group starts with x and y instead of a matrix. One record reads
// DrawImageBatch(atlas,1,{10,20,32,32,(0,0,32,32),0xFFFFFFFF}).
void RecordingRenderer::DrawImageBatch(Image* image, const SpriteRecord* r, int count) {
    std::string s = I(count);
    for (int i = 0; r != nullptr && i < count; ++i)
        s += ",{" + F(r[i].mX) + "," + F(r[i].mY) + "," + F(r[i].mWidth) + "," + F(r[i].mHeight) + "," +
             Rect(r[i].mSrcRect) + "," + C(r[i].mColor) + "}";
    Record(Call("DrawImageBatch", {Img(image), s}));
}
void RecordingRenderer::DrawImageTransformed(Image* image, const MivoMatrix3& m, int argb) {
    Record(Call("DrawImageTransformed", {Img(image), M(m), C(argb)}));
}
void RecordingRenderer::DrawImageTransformedParams(Image* image, const MivoMatrix3& m,
                                                   const Mivo::DrawImageParams* p) {
    Record(Call("DrawImageTransformedParams", {Img(image), M(m), FormatParams(p)}));
}
void RecordingRenderer::DrawImage(Image* image, float x, float y, int argb) {
    Record(Call("DrawImage", {Img(image), F(x), F(y), C(argb)}));
}
void RecordingRenderer::DrawImageParams(Image* image, float x, float y, const Mivo::DrawImageParams* p) {
    Record(Call("DrawImageParams", {Img(image), F(x), F(y), FormatParams(p)}));
}
void RecordingRenderer::DrawCombinerTransformed(Combiner* c, const MivoMatrix3& m, int argb) {
    Record(Call("DrawCombinerTransformed", {Img(c), M(m), C(argb)}));
}
void RecordingRenderer::DrawCombiner(Combiner* c, float x, float y, int argb) {
    Record(Call("DrawCombiner", {Img(c), F(x), F(y), C(argb)}));
}
// Accepts whatever it is given; a null target is logged as "null". The target is not remembered,
// so later draw lines do not say where they went and a test must read that from the order of
// calls.
bool RecordingRenderer::SetRenderTarget(Image* target) {
    Record(Call("SetRenderTarget", {Img(target)}));
    return true;
}
void RecordingRenderer::DrawDebugGrid() { Record("DrawDebugGrid()"); }
// Opaque black whatever SetClearColor was given. The constant is too large for a 32-bit int, hence
// the unsigned literal and the cast.
int RecordingRenderer::GetClearColor() {
    RecordQuery("GetClearColor()");
    return static_cast<int>(0xFF000000u);
}
void RecordingRenderer::SetClearColor(int argb) { Record(Call("SetClearColor", {C(argb)})); }
void RecordingRenderer::ClearColorBuffer() { Record("ClearColorBuffer()"); }
void RecordingRenderer::ClearDepthBuffer() { Record("ClearDepthBuffer()"); }
void RecordingRenderer::SetBlendFactor(int argb) { Record(Call("SetBlendFactor", {C(argb)})); }
int RecordingRenderer::GetBlendFactor() {
    RecordQuery("GetBlendFactor()");
    return 0;
}
void RecordingRenderer::SetAlphaFunc(int f) { Record(Call("SetAlphaFunc", {I(f)})); }
void RecordingRenderer::SetAlphaRef(int r) { Record(Call("SetAlphaRef", {I(r)})); }
uint8_t RecordingRenderer::GetAlphaRef() {
    RecordQuery("GetAlphaRef()");
    return 0;
}
void RecordingRenderer::SetLighting(bool e) { Record(Call("SetLighting", {B(e)})); }
void RecordingRenderer::SetBlendEnabled(bool e) { Record(Call("SetBlendEnabled", {B(e)})); }
void RecordingRenderer::SetAlphaTestEnabled(bool e) { Record(Call("SetAlphaTestEnabled", {B(e)})); }
// The call is logged before the range check, so a bad value shows in the log while the kept pair
// stays whole: after SetBlendFunc(-1,1), GetBlendFunc still answers the earlier pair, because one
// factor out of range rejects both.
void RecordingRenderer::SetBlendFunc(int src, int dst) {
    Record(Call("SetBlendFunc", {I(src), I(dst)}));
    if (src >= 0 && src <= BLEND_LAST && dst >= 0 && dst <= BLEND_LAST) {
        mSrcBlend = src;
        mDstBlend = dst;
    }
}
void RecordingRenderer::GetBlendFunc(int& src, int& dst) {
    RecordQuery("GetBlendFunc()");
    src = mSrcBlend;
    dst = mDstBlend;
}
void RecordingRenderer::SetFillMode(int m) { Record(Call("SetFillMode", {I(m)})); }
// The answer depends on the stage number alone, tested against kMaxTextureStages; the stage is
// logged either way and not kept.
bool RecordingRenderer::SetTextureStage(int stage) {
    Record(Call("SetTextureStage", {I(stage)}));
    return IsTextureStageInRange(stage, kMaxTextureStages);
}
void RecordingRenderer::SetMinFilter(int f) { Record(Call("SetMinFilter", {I(f)})); }
void RecordingRenderer::SetMagFilter(int f) { Record(Call("SetMagFilter", {I(f)})); }
void RecordingRenderer::SetWrapU(int w) { Record(Call("SetWrapU", {I(w)})); }
void RecordingRenderer::SetWrapV(int w) { Record(Call("SetWrapV", {I(w)})); }
void RecordingRenderer::SetColorOp(int op) { Record(Call("SetColorOp", {I(op)})); }
void RecordingRenderer::SetAlphaOp(int op) { Record(Call("SetAlphaOp", {I(op)})); }
void RecordingRenderer::SetForceLinearFilter(bool f) { Record(Call("SetForceLinearFilter", {B(f)})); }
void RecordingRenderer::SetTexture(Material* m) { Record(Call("SetTexture", {Img(m)})); }
void RecordingRenderer::ClearTextures(int first) { Record(Call("ClearTextures", {I(first)})); }
// Push and pop are only logged. mWorld has no stack behind it and keeps the last matrix given to
// SetWorldMatrix through both.
void RecordingRenderer::PopWorldMatrix() { Record("PopWorldMatrix()"); }
void RecordingRenderer::PushWorldMatrix() { Record("PushWorldMatrix()"); }
// The pointer leads into this object: it is valid while the recorder lives, and a later
// SetViewMatrix shows through it. The projection and world getters behave alike.
const cMatrix4x4* RecordingRenderer::GetViewMatrix() {
    RecordQuery("GetViewMatrix()");
    return &mView;
}
const cMatrix4x4* RecordingRenderer::GetProjectionMatrix() {
    RecordQuery("GetProjectionMatrix()");
    return &mProjection;
}
const cMatrix4x4* RecordingRenderer::GetWorldMatrix() {
    RecordQuery("GetWorldMatrix()");
    return &mWorld;
}
// The matrix is copied into the member, so the caller's may be a temporary.
void RecordingRenderer::SetViewMatrix(const cMatrix4x4& m) {
    Record(Call("SetViewMatrix", {Matrix4(m)}));
    mView = m;
}
void RecordingRenderer::SetProjectionMatrix(const cMatrix4x4& m) {
    Record(Call("SetProjectionMatrix", {Matrix4(m)}));
    mProjection = m;
}
void RecordingRenderer::SetWorldMatrix(const cMatrix4x4& m) {
    Record(Call("SetWorldMatrix", {Matrix4(m)}));
    mWorld = m;
}
// Each call makes a fresh NullImage, so callers get a usable object and two images never share an
// identity.
std::shared_ptr<Image> RecordingRenderer::CreateImage() {
    Record("CreateImage()");
    return std::make_shared<NullImage>();
}
std::shared_ptr<Combiner> RecordingRenderer::CreateCombiner() {
    Record("CreateCombiner()");
    return std::make_shared<NullCombiner>();
}
// Unlike images and combiners, textures come back null, so code under test has to cope with
// getting none.
std::shared_ptr<ImageTexture> RecordingRenderer::CreateTexture() {
    Record("CreateTexture()");
    return nullptr;
}
// Recorded before the base class runs, so if its work reaches other logged calls, their lines come
// after this one.
std::shared_ptr<Image> RecordingRenderer::CreatePendingImage() {
    Record("CreatePendingImage()");
    return Renderer::CreatePendingImage();
}
int RecordingRenderer::GetType() {
    RecordQuery("GetType()");
    return RENDERER_NULL;
}
// Fixed answer: SetFillMode is logged without being kept.
int RecordingRenderer::GetFillMode() {
    RecordQuery("GetFillMode()");
    return FILL_SOLID;
}
int RecordingRenderer::GetMaxTextureSize() {
    RecordQuery("GetMaxTextureSize()");
    return 2048;
}
int RecordingRenderer::GetTextureBytesThisFrame() {
    RecordQuery("GetTextureBytesThisFrame()");
    return 0;
}
int RecordingRenderer::GetSharedTexturesThisFrame() {
    RecordQuery("GetSharedTexturesThisFrame()");
    return 0;
}
void RecordingRenderer::ResetTextureStats() { Record("ResetTextureStats()"); }
bool RecordingRenderer::SupportsNonPowerOfTwo() {
    RecordQuery("SupportsNonPowerOfTwo()");
    return true;
}
bool RecordingRenderer::SupportsRenderTargets() {
    RecordQuery("SupportsRenderTargets()");
    return false;
}
void RecordingRenderer::ResetDevice() { Record("ResetDevice()"); }
// Counts nesting only and takes no real lock. Two locks and one unlock leave mLockDepth at 1; a
// balanced run ends at 0, which tests can check since the member is public.
void RecordingRenderer::Lock() {
    Record("Lock()");
    ++mLockDepth;
}
void RecordingRenderer::Unlock() {
    Record("Unlock()");
    --mLockDepth;
}

// Both the previous pointer and the previous source are saved by the initialisers before the body
// replaces them. Saving both lets guards nest: an inner guard finds ScopedSource already installed
// and needs the outer renderer back as well. The renderer is not owned and must outlive the guard.
ScopedAppRenderer::ScopedAppRenderer(Renderer* renderer)
    : mPrevious(gScopedRenderer), mPreviousSource(GetRendererSource()) {
    gScopedRenderer = renderer;
    SetRendererSource(&ScopedSource);
}

// Puts back what this guard found, so nested guards must end in reverse order of their creation,
// as local variables do.
ScopedAppRenderer::~ScopedAppRenderer() {
    gScopedRenderer = mPrevious;
    SetRendererSource(mPreviousSource);
}

// Expects a line as FillRectTransformed records it, with at least eight matrix values. With
// [1,0,0,0,1,0,100,50,1],40,20,0xFF00FF00 the centre is 100,50 and the result is "fill 80,40,40,20
// 0xFF00FF00". Size comes from the w and h arguments alone; scale or rotation in the matrix is not
// applied.
std::string DescribeFill(const std::string& call) {
    const size_t open = call.find('[');
    const size_t close = call.find(']');
    std::vector<float> values;
    size_t pos = open + 1;
    while (pos < close) {
        size_t end = call.find(',', pos);
        // The last number has no comma before the ']', so the search finds the one after the
        // bracket, or none; cutting back to the bracket keeps the number clean and makes the next
        // position end the loop.
        if (end > close)
            end = close;
        values.push_back(std::stof(call.substr(pos, end - pos)));
        pos = end + 1;
    }
    // Two characters are skipped here: the ']' and the comma after it.
    size_t comma = call.find(',', close + 2);
    const float w = std::stof(call.substr(close + 2, comma - close - 2));
    size_t comma2 = call.find(',', comma + 1);
    const float h = std::stof(call.substr(comma + 1, comma2 - comma - 1));
    // The length leaves out everything up to the second comma and the closing ')'. With that comma
    // at index 50 in a line of 62 characters, 62 - 50 - 2 gives the ten characters of the colour.
    const std::string colour = call.substr(comma2 + 1, call.size() - comma2 - 2);
    char buf[96];
    // Half the size is taken off the centre to get the top-left corner, so odd sizes give halves:
    // centre 10 with width 5 prints 7.5.
    std::snprintf(buf, sizeof buf, "fill %g,%g,%g,%g %s", values[6] - w / 2, values[7] - h / 2, w, h, colour.c_str());
    return buf;
}

} // namespace Mivo
