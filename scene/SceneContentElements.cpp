// Scene files: the elements that give a clip its content: transform modifiers, texts, images, rectangles
// and frames, items of take-and-use scenes, faders, Bézier paths, particle systems and typed values. A
// missing image, font, particle resource or owner leaves the element out without an error.
#include "scene/Scene.h"

#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "scene/Clip.h"
#include "scene/ClipVar.h"
#include "scene/Fader.h"
#include "scene/FaderInf.h"
#include "scene/FaderSin.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/RectRenderable.h"
#include "scene/RenderableString.h"
#include "scene/SceneAttributes.h"
#include "scene/SceneOwner.h"
#include "scene/SceneVar.h"
#include "scene/TakeUseOwner.h"
#include "scene/TransModifiers.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"

#include <cstring>

namespace Mivo {

namespace {

// The image of a non-empty resource id, or null.
Image* FindImage(const std::string& id)
{
    // An empty id is answered without asking the manager, so an element with no path is treated
    // like one whose image cannot be found.
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr && !id.empty() ? resources->GetImage(id) : nullptr;
}

// The cast hands over the packed value as a signed number with the same bits: opaque white,
// 0xFFFFFFFF, is passed as -1. Callers that need single channels take them from the Color.
Color ColorOf(uint32_t argb)
{
    return Color(static_cast<int>(argb));
}

// The name of the hidden-object list goes into the variables of the first scene of the run that names one.
bool gHiddenObjectListNamed = false;

} // namespace

// Has to be called between runs: the flag belongs to this file and not to a scene, so without the
// reset no list of the next run would reach the variables.
void Scene::ResetRunState()
{
    gHiddenObjectListNamed = false;
    DropKeptParses();
}

// ---------------------------------------------------------------- transform modifiers

std::shared_ptr<Clip> Scene::LoadModifierClip(const XMLElement& element, const sClipAttributes& a,
                                              const std::shared_ptr<TTransModifer>& modifier,
                                              const std::shared_ptr<ClipBase>& parent)
{
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    ApplyTransformAttributes(clip, a);
    // A loader finishes its element in one of two ways: it loads the children into the clip, as
    // here and in LoadImage, or it calls SkipElement. A new loader, and every early return in it,
    // needs exactly one of the two.
    LoadClipChildren(clip, element.mName);
    clip->SetColorARGB(a.mColor);
    clip->SetTransModifier(modifier);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    clip->SetVisible(a.mVisible);
    // The clip joins the parent last, with its children, modifier and flags already in place.
    parent->AddChild(clip);
    return clip;
}

// The waver is filled from the record and hung on an ordinary clip by LoadModifierClip, which also
// applies the fixed transform and loads the children. The "Scale" attributes of the file are
// amplitudes here.
void Scene::LoadWaver(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sWaverAttributes a;
    ReadWaverAttributes(element, a);
    const auto waver = std::make_shared<TWaver>();
    waver->mRotationAmplitude = a.mRotateScale;
    waver->mRotationSpeed = a.mRotateSpeed;
    waver->mAmplitudeX = a.mWaveScaleX;
    waver->mSpeedX = a.mWaveSpeedX;
    waver->mAmplitudeY = a.mWaveScaleY;
    waver->mSpeedY = a.mWaveSpeedY;
    waver->mEnabled = a.mEnabled;
    waver->SetXDamping(a.mXDampingScaleFact);
    // The Y damping goes in through SetWaveFactor; the scaler has a SetYDamping for the attribute
    // of the same name.
    waver->SetWaveFactor(a.mYDampingScaleFact);
    waver->SetRotDamping(a.mRotDampingScaleFact);
    LoadModifierClip(element, a, waver, parent);
}

void Scene::LoadRotator(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sRotatorAttributes a;
    ReadRotatorAttributes(element, a);
    const auto rotator = std::make_shared<TRotator>();
    rotator->SetDamping(a.mRotationDampingFact);
    rotator->mSpeed = a.mRotationSpeed;
    rotator->mMinSpeed = a.mRotationMinSpeed;
    // A disabled rotator is still attached to its clip, with the flag false. The waver and the
    // scaler are handled the same way.
    rotator->mEnabled = a.mEnabled;
    LoadModifierClip(element, a, rotator, parent);
}

void Scene::LoadScaler(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sScalerAttributes a;
    ReadScalerAttributes(element, a);
    const auto scaler = std::make_shared<TScaler>();
    scaler->mSpeedX = a.mScaleSpeedX;
    scaler->mSpeedY = a.mScaleSpeedY;
    scaler->mAmplitudeX = a.mScaleAmplitudeX;
    scaler->mAmplitudeY = a.mScaleAmplitudeY;
    scaler->mEnabled = a.mEnabled;
    scaler->SetXDamping(a.mXDampingScaleFact);
    scaler->SetYDamping(a.mYDampingScaleFact);
    LoadModifierClip(element, a, scaler, parent);
}

// ---------------------------------------------------------------- text, image, rectangle, frame

void Scene::LoadText(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sTextAttributes a;
    ReadTextAttributes(element, a);
    ResourceManager* resources = GetGlobalResourceManager();
    Font* font = resources != nullptr ? resources->FindFont(a.mFont) : nullptr;
    // The font is checked before a clip is made, so without it nothing of the element is added to
    // the parent and only the reading moves on.
    if (font == nullptr) {
        SkipElement();
        return;
    }
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    ApplyTransformAttributes(clip, a);
    // This changes a.mText in place and so has to come before the renderable is built from it.
    StripTextPrefix(a.mText);
    const auto text = std::make_shared<TRenderableString>(a.mText, font);
    if (a.mWordWrap > 0)
        text->SetWidth(static_cast<float>(a.mWordWrap));
    const Color color = ColorOf(a.mColor);
    text->SetColorRGBA(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
    // The box comes from the image part of the record, while the wrap width above is a separate
    // attribute and is set only when it is positive.
    text->SetSize(a.mWidth, a.mHeight);
    // The text aligns itself in its box; no offset is added to the clip.
    switch (a.mAlign) {
    case sImageAttributes::AlignStart:
        text->SetAlign(TRenderableString::kLeft);
        break;
    case sImageAttributes::AlignEnd:
        text->SetAlign(TRenderableString::kRight);
        break;
    // Without an alignment the text is centred horizontally, because AlignCenter is the default of
    // the record.
    default:
        text->SetAlign(TRenderableString::kCentre);
        break;
    }
    // The attribute is read again as text because mVAlign is AlignCenter both for a missing value
    // and for a centred one. Here a missing or unknown value calls nothing and leaves the vertical
    // alignment that the renderable was built with.
    std::string valign;
    ReadStringAttribute(element, "valign", valign);
    if (valign == "top")
        text->SetVAlign(TRenderableString::kTop);
    else if (valign == "bottom")
        text->SetVAlign(TRenderableString::kBottom);
    else if (valign == "center")
        text->SetVAlign(TRenderableString::kMiddle);
    clip->SetContentPtr(text);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    parent->AddChild(clip);
    // Children of a text element are not loaded.
    SkipElement();
}

void Scene::LoadImage(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sImageAttributes a;
    ReadImageAttributes(element, a);
    // The clip is made before the image is looked up, because the children below need a clip to be
    // read into even when the image is missing.
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    // The image found here decides whether the element is built and gives the size for the align
    // offset; the picture itself is made from the path.
    if (Image* image = FindImage(a.mPath)) {
        // "visible" goes to the picture, not to the clip.
        const auto picture = std::make_shared<TImageExRenderable>(a.mPath);
        picture->mSetVisible(a.mVisible);
        // The colour itself is set in any case further down; this flag records whether the element
        // really named one.
        picture->SetColorize(a.mColorGiven);
        picture->SetReversed(a.mReversed);
        if (a.mAdditive)
            picture->SetDrawMode(1);
        picture->SetOwnColor(ColorOf(a.mColor));
        // The start frame is chosen before the possible Pause below, so a paused picture is halted
        // after its start frame has been set.
        picture->PlayFrom(a.mStartFrame);
        picture->SetScrollSpeed(a.mUPan, a.mVPan);
        picture->SetFiltering(a.mFiltering);
        picture->SetUseAlpha(a.mUseAlpha);
        if (a.mPaused)
            picture->Pause();
        ApplyTransformAttributes(clip, a);
        // Moves the clip on from the position that the transform attributes gave it. A "left"
        // image 200 wide at scale 1 is shifted right by 100, so that its left edge, not its
        // centre, lies on that position; at scale 0.5 the shift is 50.
        clip->Translate(a.GetAlignOffset(image));
        clip->SetContentPtr(picture);
        clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
        parent->AddChild(clip);
    }
    // Without its image the clip and its children are read but never join the scene.
    LoadClipChildren(clip, element.mName);
}

// The common end of filled rectangles and frames. The caller supplies the renderable, already
// sized, and must not finish the element itself, since SkipElement is called here.
void Scene::LoadRectClip(const sRectAttributes& a, const std::shared_ptr<TRectRenderable>& rect,
                         const std::shared_ptr<ClipBase>& parent)
{
    // The group attribute is not applied: these clips keep group -1.
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    // As with images, visibility is set on the content and not on the clip.
    rect->SetVisible(a.mVisible);
    rect->SetOwnColor(ColorOf(a.mColor));
    ApplyTransformAttributes(clip, a);
    // Uses the rectangle's own size, the one the renderable was built with, so the offset fits
    // what is drawn. A "left" rectangle 80 wide at scale 1 moves right by 40.
    clip->Translate(a.GetAlignOffsetForSize(a.mRectWidth, a.mRectHeight));
    clip->SetContentPtr(rect);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    parent->AddChild(clip);
    SkipElement();
}

void Scene::LoadFilledRect(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sRectAttributes a;
    ReadRectAttributes(element, a);
    LoadRectClip(a, std::make_shared<TRectRenderable>(a.mRectWidth, a.mRectHeight), parent);
}

void Scene::LoadFrame(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sFrameAttributes a;
    ReadFrameAttributes(element, a);
    // LoadRectClip sees only the rectangle part of the record, so the border and corner images
    // have to go in through the constructor. The frame is passed on as a TRectRenderable.
    LoadRectClip(
        a, std::make_shared<TFrameRenderable>(a.mRectWidth, a.mRectHeight, a.mBorderImage, a.mCornerImage), parent);
}

// ---------------------------------------------------------------- items of take-and-use scenes

std::shared_ptr<Clip> Scene::AttachItemClip(const sClipAttributes& a, const std::shared_ptr<ClipBase>& parent)
{
    // This clip gets no content and no children here. It carries the name, group and transform of
    // the item, while the item itself is handed to the owner by the caller.
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    ApplyTransformAttributes(clip, a);
    clip->SetGroup(a.mGroup);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    clip->SetVisible(a.mVisible);
    parent->AddChild(clip);
    return clip;
}

// Adds an empty clip for the item and, when the scene belongs to an ITakeUseOwner, registers a
// hidden object with that owner.
void Scene::LoadHoItem(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sHoItemAttributes a;
    ReadHoItemAttributes(element, a);
    AttachItemClip(a, parent);
    // The cast gives null both for a scene without an owner and for an owner of another kind. The
    // clip is then all that remains of the element.
    if (auto* owner = dynamic_cast<ITakeUseOwner*>(mOwner)) {
        // The unhidden image replaces the path for the icon and the texture only; mLay keeps the
        // path. With path "a" and unhidden image "b" the result is mLay "a", mIcon "b" and mTex
        // "b"; without the unhidden image all three are "a".
        const std::string& picture = a.mUnhiddenImg.empty() ? a.mPath : a.mUnhiddenImg;
        ItemDef def;
        def.mName = a.mName.c_str();
        def.mType = a.mInvNameID.c_str();
        def.mLay = a.mPath;
        def.mIcon = picture;
        def.mTex = picture;
        def.mPickSound = a.mPickUpSnd;
        // One sound attribute serves both the pick and the gather sound.
        def.mGatherSound = a.mPickUpSnd;
        def.mHint = a.mHintID;
        def.mGlimmering = a.mEnabled;
        // Only the first item that names a list sets the variable. An item without a list does not
        // use up the chance, and a later item with another list still passes its own name to
        // AddHiddenObject below.
        if (!a.mHoList.empty() && !gHiddenObjectListNamed) {
            gHiddenObjectListNamed = true;
            const auto var = std::make_shared<sVar>(a.mHoList);
            mVariables["HO_LIST_NAME"] = var;
            // The map and the list share the same variable object, so a change made through one is
            // seen through the other.
            mVariableList.push_back(var);
        }
        // The path is that of the parent, not of the clip just attached.
        owner->AddHiddenObject(def, parent->GetPath(), a.mHoList, a.mInvNameID);
    }
    SkipElement();
}

// The clip is attached whether or not an item comes of it. The item is created by the owner from
// the struct variable named in "def", and only an owner that is an ITakeUseOwner can do that.
void Scene::LoadItem(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sItemAttributes a;
    ReadItemAttributes(element, a);
    AttachItemClip(a, parent);
    if (auto* owner = dynamic_cast<ITakeUseOwner*>(mOwner)) {
        const std::shared_ptr<ISceneItem> item =
            owner->CreateItemFromDef(a.mName.c_str(), a.mType.c_str(), a.mDef.c_str(), parent->GetPath());
        // The owner may return no item; the element is then left with its empty clip.
        if (item) {
            // The enabled flag and the hover state are set before the item is placed with the
            // owner.
            item->SetEnabled(a.mEnabled);
            if (!a.mNoMaskCollision)
                item->SetHoverState(false, 0);
            owner->PlaceObjectRecorded(item, true);
        }
    }
    SkipElement();
}

// ---------------------------------------------------------------- faders

void Scene::AttachFaderClip(const sImageAttributes& a, const std::shared_ptr<Clip>& clip,
                            const std::shared_ptr<TFader>& fader)
{
    // Callers have already made sure that the image exists; it is looked up again here only for
    // its size. The clip is not added to the parent, which stays with the caller.
    ApplyTransformAttributes(clip, a);
    clip->Translate(a.GetAlignOffset(FindImage(a.mPath)));
    clip->SetContentPtr(fader);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
}

// Of the fader record this uses the limits, the colour, the image and the visibility. The times,
// cycles and looping flags are read too, but only LoadInfFader acts on them.
void Scene::LoadFader(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sFaderAttributes a;
    ReadFaderAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    if (FindImage(a.mPath) != nullptr) {
        const auto fader = std::make_shared<TFader>(a.mPath);
        fader->SetMinValue(a.mMinFade);
        fader->SetMaxValue(a.mMaxFade);
        // The starting value follows "visible": 1 when shown, 0 when not. The clip is hidden along
        // with it further down, which the other two faders do not do.
        fader->SetValue(a.mVisible ? 1.0f : 0.0f);
        // A colour is set only when the element names one; otherwise the fader keeps the colour it
        // was built with.
        if (a.mColorGiven)
            fader->SetOwnColor(ColorOf(a.mColor));
        AttachFaderClip(a, clip, fader);
        clip->SetVisible(a.mVisible);
        parent->AddChild(clip);
    }
    SkipElement();
}

// Builds the fader that runs by itself, with times, waits, cycles and looping taken from the
// record. "visible" does not hide the clip here but decides whether the fader runs.
void Scene::LoadInfFader(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sFaderAttributes a;
    ReadFaderAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    if (FindImage(a.mPath) != nullptr) {
        const auto fader = std::make_shared<TFaderInf>(a.mPath);
        fader->SetFadeInTime(a.mFadeInTime);
        fader->SetFadeOutTime(a.mFadeOutTime);
        fader->mWaitTimeLow = a.mWaitTimeLow;
        fader->mWaitTimeHigh = a.mWaitTimeHigh;
        fader->SetMinValue(a.mMinFade);
        fader->SetMaxValue(a.mMaxFade);
        fader->SetFadeIn(a.mFadeInFirst);
        fader->SetLoop(a.mLooping);
        fader->SetAdditive(a.mAdditive);
        fader->SetCycles(a.mCycles);
        fader->SetOwnColor(ColorOf(a.mColor));
        // The times, limits and direction have to be set before this step, because it moves the
        // fader on from its start by "fBeginTime". It also comes before the running and paused
        // flags, so the starting point is chosen first and the fader is halted afterwards.
        fader->Advance(a.mBeginTime);
        // An InfFader that is not visible is stopped.
        fader->mRunning = a.mVisible;
        fader->SetPaused(a.mPaused);
        fader->SetFiltering(a.mFiltering);
        if (a.mColorGiven)
            fader->SetOwnColor(ColorOf(a.mColor));
        AttachFaderClip(a, clip, fader);
        parent->AddChild(clip);
    }
    SkipElement();
}

void Scene::LoadSinFader(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sSinFaderAttributes a;
    ReadSinFaderAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    if (FindImage(a.mPath) != nullptr) {
        const auto fader = std::make_shared<TFaderSin>(a.mPath);
        // All four terms are handed over, including those left at zero, so the fader does not
        // depend on its own defaults for any of them.
        for (unsigned k = 0; k < 4; ++k) {
            TFaderSin::sSinParams params;
            params.mSpeed = a.mTerms[k].mA;
            params.mPhase = a.mTerms[k].mB;
            params.mScale = a.mTerms[k].mC;
            fader->SetParams(params, k);
        }
        fader->SetMinValue(a.mMinFade);
        fader->SetMaxValue(a.mMaxFade);
        fader->SetAdditive(a.mAdditive);
        fader->SetOwnColor(ColorOf(a.mColor));
        // "visible" switches the fader on or off; the clip itself is not hidden.
        fader->SetEnabled(a.mVisible);
        AttachFaderClip(a, clip, fader);
        parent->AddChild(clip);
    }
    SkipElement();
}

// ---------------------------------------------------------------- paths and particles

void Scene::LoadBezierPath(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sPathAttributes a;
    ReadPathAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    const auto path = std::make_shared<cBezierPath>();
    clip->SetGroup(a.mGroup);
    // The points go in by rising index, the order the reader kept. An element without a complete
    // point still gets its clip, with no points added to the path.
    for (const MivoVector2& point : a.mPoints)
        path->AddPoint(point);
    path->mDuration = a.mTime;
    // The path takes the packed colour as it is, without ColorOf.
    path->mColor = a.mColor;
    ApplyTransformAttributes(clip, a);
    clip->SetContentPtr(path);
    clip->SetVisible(a.mVisible);
    parent->AddChild(clip);
    SkipElement();
}

void Scene::LoadParticle(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    // Particles need a scene widget with a manager at hand; this scene's own manager comes first.
    std::shared_ptr<PYX::pyxParticleManager> manager;
    // The tests run against the order of preference. The current scene's manager is taken first,
    // this scene's own replaces it if there is one, and the owner's is asked for only when both
    // are missing.
    if (ISceneOwner* current = GetCurrentScene())
        manager = current->GetParticleManager();
    if (mParticleManager)
        manager = mParticleManager;
    if (!manager && mOwner != nullptr)
        manager = mOwner->GetParticleManager();
    // An owner is required even when a manager was found elsewhere. The manager serves only as a
    // condition here: nothing below uses it.
    if (mOwner == nullptr || !manager) {
        SkipElement();
        return;
    }
    sParticleAttributes a;
    ReadParticleAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    std::shared_ptr<PYX::pyxParticleSystem> system;
    // Any exception from the resource lookup is turned into a null system, so one missing particle
    // resource leaves out this element and does not end the loading of the scene. A missing
    // resource manager leads to the same null.
    try {
        if (ResourceManager* resources = GetGlobalResourceManager())
            system = resources->RequireParticle(a.mPath);
    } catch (...) {
        system.reset();
    }
    // The clip made above has not been added to the parent at this point, so returning leaves no
    // trace of it there.
    if (!system) {
        SkipElement();
        return;
    }
    // The translation is used twice: as the point where the system fires, and again by
    // ApplyTransformAttributes for the clip.
    system->FireAt(a.mTransX, a.mTransY, a.mDelay);
    const auto controler = std::make_shared<TParticleControler>(system, false);
    clip->SetContentPtr(controler);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    clip->SetVisible(a.mVisible);
    controler->SetMoveParticles(a.mMoveParticles);
    system->SetPaused(a.mPaused);
    system->SetSoftStop(a.mInfinite);
    // The colour is split into channels because the system takes its tint as four values.
    const Color tint = ColorOf(a.mColor);
    system->SetTintRGBA(tint.mRed, tint.mGreen, tint.mBlue, tint.mAlpha);
    // The scale sets the drawn size of the particles, and scales the clip too.
    if (a.mScaleX != 1.0f)
        system->SetScale(a.mScaleX);
    system->mOptional = a.mOptional;
    ApplyTransformAttributes(clip, a);
    parent->AddChild(clip);
    SkipElement();
}

// ---------------------------------------------------------------- typed values

void Scene::AttachValueClip(const XMLElement& element, const std::shared_ptr<TClipContent>& value,
                            const std::shared_ptr<ClipBase>& parent)
{
    // No transform, colour or other flag: game code only reads the value.
    sClipAttributes a;
    // Only the name and the group are used from this record.
    ReadCommonAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    clip->SetGroup(a.mGroup);
    // The clip is there to be found and read, so it is hidden whatever the element says about
    // "visible".
    clip->SetVisible(false);
    clip->SetContent(value);
    parent->AddChild(clip);
    SkipElement();
}

void Scene::LoadInt(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    int value = 0;
    ReadIntAttribute(element, "value", value, 0);
    // The type of the local variable selects the TClipVar constructor, here and in the three
    // loaders below. Changing it would change the type of the stored value. A missing attribute
    // gives 0.
    AttachValueClip(element, std::make_shared<TClipVar>(value), parent);
}

void Scene::LoadFloat(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    float value = 0.0f;
    ReadFloatAttribute(element, "value", value, 0.0f);
    AttachValueClip(element, std::make_shared<TClipVar>(value), parent);
}

void Scene::LoadBool(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    bool value = false;
    ReadBoolAttribute(element, "value", value, false);
    // The local has to stay a bool for the value to be stored as one and not as a number.
    AttachValueClip(element, std::make_shared<TClipVar>(value), parent);
}

void Scene::LoadString(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    // The text starts empty and the read has no fallback argument, so the initial value matters
    // here when the attribute is absent.
    std::string value;
    ReadStringAttribute(element, "value", value);
    AttachValueClip(element, std::make_shared<TClipVar>(value), parent);
}

} // namespace Mivo
