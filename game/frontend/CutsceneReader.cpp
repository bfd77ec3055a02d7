// Cutscene: the reader of cutscene description files. Format errors are raised as their (Polish) texts and
// caught by PreLoadMap, which answers false; the player never sees them.
#include "game/frontend/Cutscene.h"

#include "app/MivoAppBase.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "scene/ImageExRenderable.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/Transform.h"

#include <boost/lexical_cast.hpp>

#include <cstdarg>
#include <cstdio>

namespace Mivo {

namespace {

// The texts keep their Central European bytes as they were written.
const char* const kCannotOpen = "Nie mozna otworzyc pliku '%s'";
// The literals are split after the hex escapes because an escape takes in every hex digit that
// follows: "\xb3em" in one piece would read as the escape \xb3e followed by "m".
const char* const kExpectedCutscene = "Oczekiwa\xb3"
                                      "em sekcji 'cutscene' a dosta\xb3"
                                      "em '%s'";
const char* const kUnexpected = "Nieoczekiwana sekcja '%s'";
const char* const kCannotLoadImage = "Nie mo\xbf"
                                     "na wczyta\xe6 obrazka '%s'";
const char* const kNoBegTime = "Brak parametru begTime";
const char* const kNoEndTime = "Brak parametru endTime";
// Takes the value first and the attribute's name second, the reverse of Convert's own parameters;
// both are strings, so the compiler would not notice a swap.
const char* const kBadValue = "Niepoprawna wartosc '%s' parametru '%s'";
const char* const kUnexpectedEnd = "Nieoczekiwany koniec pliku w sekcji '%s'";

// Thrown by Raise and caught only in PreLoadMap. It does not derive from std::exception, so a
// handler for that type would let it through.
struct ReadError {
    std::string mText;
};

// The format attribute lets the compiler check the arguments against a literal format, and
// noreturn lets Convert end in a Raise without returning a value.
[[noreturn]] void Raise(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Raise(const char* format, ...)
{
    // A longer message is cut at 1023 characters and still terminated. The text is copied into the
    // error before the stack unwinds, so the arguments need not outlive the call.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    throw ReadError{buffer};
}

// Number of ReadFrameItems calls now active on this thread. It is 0 between reads, also after a
// failed one, because unwinding runs the ReadDepth destructors.
thread_local int tReadDepth = 0;

class ReadDepth {
public:
    ReadDepth() { ++tReadDepth; }
    ~ReadDepth() { --tReadDepth; }
    // A copy would lower the counter in its destructor without ever having raised it.
    ReadDepth(const ReadDepth&) = delete;
    ReadDepth& operator=(const ReadDepth&) = delete;
    // A frame's own list is the first level, as a scene's root is.
    bool TooDeep() const { return tReadDepth > Scene::kMaxNesting; }
};

// An element may have no name; the empty string keeps a null pointer away from the %s of the error
// texts.
const char* NameOf(const XMLElement& element)
{
    return element.mName != nullptr ? element.mName : "";
}

// The whole text as a number of the type; anything else fails the read.
template <class T>
T Convert(const char* name, const char* text)
{
    // The cast accepts no leftovers or blanks: "1.5" converts to a float but raises for an int,
    // and "" or "2 " raises for both. A bool takes "1" or "0", not "true".
    try {
        return boost::lexical_cast<T>(text);
    } catch (const boost::bad_lexical_cast&) {
        Raise(kBadValue, text, name);
    }
}

// A missing attribute leaves out untouched and answers false, so callers put the default in the
// variable first. An attribute that is there but malformed does not answer false: it ends the
// whole read.
template <class T>
bool ReadNumber(const XMLElement& element, const char* name, T& out)
{
    const char* value = nullptr;
    if (!element.FindAttribute(name, &value) || value == nullptr)
        return false;
    out = Convert<T>(name, value);
    return true;
}

bool ReadString(const XMLElement& element, const char* name, std::string& out)
{
    const char* value = nullptr;
    if (!element.FindAttribute(name, &value) || value == nullptr)
        return false;
    out = value;
    return true;
}

// "true" and "false", else a boolean number.
bool ReadFlag(const XMLElement& element, const char* name, bool& out)
{
    std::string text;
    if (!ReadString(element, name, text))
        return false;
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        out = Convert<bool>(name, text.c_str());
    return true;
}

// Answers null when there is no resource manager. Unlike a missing image, a missing font does not
// raise an error.
Font* FindFont(const std::string& id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr ? resources->FindFont(id) : nullptr;
}

} // namespace

// Works only while PreLoadMap runs, since the parser is created at its start and released at its
// end.
bool Cutscene::Next(XMLElement& element)
{
    return mParser->NextElement(&element);
}

// A file that ends inside an element ends the read.
void Cutscene::NextIn(XMLElement& element, const char* section)
{
    if (!Next(element))
        Raise(kUnexpectedEnd, section);
}

// Accepts just the three spellings listed for each side; any other text, such as "center" or an
// empty one, gives 0.
int Cutscene::ParseDirection(const std::string& text)
{
    if (text == "RIGHT" || text == "right" || text == "Right")
        return 1;
    if (text == "LEFT" || text == "left" || text == "Left")
        return -1;
    return 0;
}

bool Cutscene::PreLoadMap()
{
    // Frames and skip ranges are not cleared here, so a second call on the same object adds the
    // file's contents once more.
    mReadError.clear();
    mParser = std::make_unique<XMLParser>();
    bool result = false;
    try {
        if (!mParser->OpenFile(mDescriptionFile))
            Raise(kCannotOpen, mDescriptionFile.c_str());
        XMLElement element;
        // A file without a single item is not raised as an error: the result stays false and the
        // error text stays empty.
        if (Next(element)) {
            // The very first item has to be a start tag; the loops further down pass over other
            // kinds of items, this check does not.
            if (element.mKind != XMLElement::kStart)
                Raise(kUnexpected, NameOf(element));
            if (!CStringCompare(element, "cutscene"))
                Raise(kExpectedCutscene, NameOf(element));
            ReadCutscene();
            result = true;
        }
    } catch (const ReadError& error) {
        mReadError = error.mText;
    }
    // Reached after success and after a read error alike, because the error has been caught by
    // then.
    mParser.reset();
    return result;
}

// Each section's reader consumes its own end tag, so an end tag seen in this loop can only be the
// one that closes the cutscene. The same rule holds for the nested loops below, and a new reader
// must keep it.
void Cutscene::ReadCutscene()
{
    XMLElement element;
    for (;;) {
        NextIn(element, "cutscene");
        if (element.mKind == XMLElement::kEnd)
            return;
        if (element.mKind != XMLElement::kStart)
            continue;
        if (CStringCompare(element, "defaults")) {
            float time = 5.0f;
            ReadNumber(element, "frameTime", time);
            // Replaces the earlier default frame as a whole. Frames copy the default time when
            // they are read, so this section affects only the frames that follow it in the file.
            mDefaultFrame = std::make_shared<Frame>();
            mDefaultFrame->mTime = time;
            ReadFrameItems(*mDefaultFrame, nullptr);
        } else if (CStringCompare(element, "frame")) {
            auto frame = std::make_shared<Frame>();
            frame->mTime = mDefaultFrame->mTime;
            ReadNumber(element, "time", frame->mTime);
            ReadFrameItems(*frame, nullptr);
            // Added only once its end tag has been read: if the third frame has an error, the
            // first two stay and the third is dropped whole.
            mFrames.push_back(frame);
        } else if (CStringCompare(element, "skipRanges")) {
            ReadSkipRanges();
        } else {
            Raise(kUnexpected, NameOf(element));
        }
    }
}

// Fills a frame or, by recursion, a clip. For a clip both parameters are the same object: target
// is its Frame side, which receives the items, and clip its FrameBase side, which receives the
// animations. For a frame clip is null, and an animation tag directly inside it is an error.
void Cutscene::ReadFrameItems(Frame& target, ClipCutscene* clip)
{
    // Clips nest by recursion: a file nesting them without end would overflow the stack.
    const ReadDepth depth;
    // The guard has already counted this call, so the check includes the current level.
    if (depth.TooDeep())
        Raise("%s", Scene::kTooDeepError);
    XMLElement element;
    for (;;) {
        NextIn(element, clip != nullptr ? "clip" : "frame");
        if (element.mKind == XMLElement::kEnd)
            return;
        if (element.mKind != XMLElement::kStart)
            continue;
        if (CStringCompare(element, "clip")) {
            auto group = std::make_shared<ClipCutscene>();
            // A clip inherits an mTime from each of its two bases, hence the qualifier. The "time"
            // attribute read by the next call goes to the FrameBase one, so this one keeps the
            // default frame time.
            group->Frame::mTime = mDefaultFrame->mTime;
            ReadItemAttributes(*group, element);
            ReadFrameItems(*group, group.get());
            target.mItems.push_back(group);
        } else if (CStringCompare(element, "text")) {
            const std::shared_ptr<FrameText> text = ReadText(element);
            // The same object goes into both lists: mTexts holds just the texts, mItems everything
            // in file order.
            target.mTexts.push_back(text);
            target.mItems.push_back(text);
        } else if (CStringCompare(element, "image") || CStringCompare(element, "Image") ||
                   CStringCompare(element, "ImageEx")) {
            target.mItems.push_back(ReadImage(element));
        } else if (CStringCompare(element, "focus")) {
            target.mItems.push_back(ReadFocus(element));
        } else if (CStringCompare(element, "sound") || CStringCompare(element, "Sound")) {
            target.mItems.push_back(ReadSound(element));
        } else if (clip == nullptr || !ReadAnimation(*clip, element)) {
            Raise(kUnexpected, NameOf(element));
        }
    }
}

// Where two attributes set the same field, the one read later wins, whatever their order in the
// file: "Path" over "name", "transx" over "positionX", "fadingTime" over both fade times. With
// scale 2 and scaleX 3 the item ends up at 3 by 2.
void Cutscene::ReadItemAttributes(FrameBase& item, const XMLElement& element)
{
    ReadString(element, "name", item.mName);
    ReadString(element, "Path", item.mName);
    ReadNumber(element, "positionX", item.mX);
    ReadNumber(element, "transx", item.mX);
    ReadNumber(element, "positionY", item.mY);
    ReadNumber(element, "transy", item.mY);
    float scale = 1.0f;
    if (ReadNumber(element, "scale", scale))
        item.mScaleX = item.mScaleY = scale;
    ReadNumber(element, "scaleX", item.mScaleX);
    ReadNumber(element, "scaleY", item.mScaleY);
    float rotate = 0.0f;
    ReadNumber(element, "rotate", rotate);
    int flipV = 0;
    int flipH = 0;
    ReadNumber(element, "bFlipV", flipV);
    ReadNumber(element, "bFlipH", flipH);
    ReadNumber(element, "delay", item.mDelay);
    ReadNumber(element, "time", item.mTime);
    ReadNumber(element, "fadeOutTime", item.mFadeOutTime);
    ReadNumber(element, "fadeInTime", item.mFadeInTime);
    float fadingTime = 0.0f;
    if (ReadNumber(element, "fadingTime", fadingTime))
        item.mFadeInTime = item.mFadeOutTime = fadingTime;
    ReadNumber(element, "startAnimTime", item.mStartAnimTime);
    ReadNumber(element, "stopAnimTime", item.mStopAnimTime);

    // Flip, scale, rotation and translation do not commute, so the order of these calls is part of
    // the result. The flip goes only into the transform: with bFlipH 1 and scale 2, mScaleX stays
    // 2 and not -2, which the alignment in ReadImage relies on.
    item.mTransform = std::make_shared<TTransform>();
    if (flipV == 1)
        item.mTransform->MultiplyScale(MivoVector2(flipH == 1 ? -1.0f : 1.0f, -1.0f));
    else if (flipH == 1)
        item.mTransform->MultiplyScale(MivoVector2(-1.0f, 1.0f));
    if (item.mScaleX != 1.0f || item.mScaleY != 1.0f)
        item.mTransform->MultiplyScale(MivoVector2(item.mScaleX, item.mScaleY));
    if (rotate != 0.0f)
        item.mTransform->Rotate(rotate);
    item.mTransform->Translate(item.mX, item.mY);
}

std::shared_ptr<Cutscene::FrameText> Cutscene::ReadText(const XMLElement& element)
{
    auto text = std::make_shared<FrameText>();
    // Stands only if no "font" attribute is given. A named font that is not found replaces it with
    // null and does not fall back to this one.
    text->mFont = FindFont("FONT_DEFAULT");
    ReadItemAttributes(*text, element);
    std::string value;
    if (ReadString(element, "justification", value))
        text->mJustification = ParseDirection(value);
    ReadNumber(element, "wordWrap", text->mWrapWidth);
    // Only the exact text "true" turns it on. Unlike ReadFlag, this takes "1" as off and never
    // raises an error.
    if (ReadString(element, "darkBackground", value))
        text->mDarkBackground = value == "true";
    int color = 0;
    if (Scene::ReadIntAttribute(element, "color", color, static_cast<int>(0xFFFFFFFFu)))
        text->mColor = Color(color);
    if (ReadString(element, "font", value))
        text->mFont = FindFont(value);
    // ReadItemAttributes has already set both fade times from this attribute; reading it again
    // also keeps the value in mFadingTime.
    if (ReadNumber(element, "fadingTime", text->mFadingTime))
        text->mFadeInTime = text->mFadeOutTime = text->mFadingTime;
    // A leading "L#" is dropped: "L#INTRO" becomes "INTRO", while an id without the marker is used
    // as it stands.
    std::string id;
    ReadString(element, "sText", id);
    // An id of just the marker is an id like any other.
    if (id.size() > 2 && id.compare(0, 2, "L#") == 0)
        id.erase(0, 2);

    text->mContent = std::make_shared<TRenderableString>(id, text->mFont);
    text->mContent->SetAlign(text->mJustification);
    text->mContent->SetWidth(static_cast<float>(text->mWrapWidth));
    text->mContent->SetOwnColor(text->mColor);
    // Moves the parser on to the text's end tag, so it has to run even when the text has no
    // animations.
    ReadAnimations(*text);
    return text;
}

std::shared_ptr<Cutscene::FrameImage> Cutscene::ReadImage(const XMLElement& element)
{
    auto image = std::make_shared<FrameImage>();
    ReadItemAttributes(*image, element);
    ReadString(element, "name", image->mName);
    ReadString(element, "Path", image->mName);
    bool useAlpha = true;
    Scene::ReadBoolAttribute(element, "UseAlpha", useAlpha, true);
    int color = 0;
    // The "given" flags tell a missing attribute from one that spells out a value, so that the
    // content's own setting is changed further down only on request.
    const bool colorGiven = Scene::ReadIntAttribute(element, "color", color, static_cast<int>(0xFFFFFFFFu));
    int filtering = 0;
    const bool filteringGiven = ReadNumber(element, "Filtering", filtering);
    std::string align;
    std::string valign;
    ReadString(element, "align", align);
    ReadString(element, "valign", valign);
    bool additive = false;
    // Read as a number, so "1" and "0" are accepted and "true" raises an error.
    const bool additiveGiven = ReadNumber(element, "additive", additive);
    float panU = 0.0f;
    float panV = 0.0f;
    std::string pan;
    // Texture scroll speeds that do not convert are passed over.
    if (ReadString(element, "fUPan", pan))
        StringToFloat(pan, panU, 0.0f);
    if (ReadString(element, "fVPan", pan))
        StringToFloat(pan, panV, 0.0f);

    // An image that cannot be had fails the whole read, also when there is no resource manager.
    // The content below is therefore made only for an image that was found.
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr || !resources->HasImage(image->mName) || resources->GetImage(image->mName) == nullptr)
        Raise(kCannotLoadImage, image->mName.c_str());
    image->mContent = std::make_shared<TImageExRenderable>(image->mName);
    image->mContent->SetScrollSpeed(panU, panV);

    // The shift is half the scaled size: an image 200 wide at scaleX 0.5 with align "left" moves
    // by 200 * 0.5 * 0.5 = 50, with "right" by -50. Other values do not move it. Only the
    // transform changes; mX and mY keep the position from the file.
    const float width = static_cast<float>(image->mContent->GetWidth());
    const float height = static_cast<float>(image->mContent->GetHeight());
    if (align == "left")
        image->mTransform->Translate(width * 0.5f * image->mScaleX, 0.0f);
    else if (align == "right")
        image->mTransform->Translate(-width * 0.5f * image->mScaleX, 0.0f);
    if (valign == "top")
        image->mTransform->Translate(0.0f, height * 0.5f * image->mScaleY);
    else if (valign == "bottom")
        image->mTransform->Translate(0.0f, -height * 0.5f * image->mScaleY);

    if (colorGiven) {
        image->mContent->SetOwnColor(Color(color));
        image->mContent->SetColorize(true);
    }
    if (filteringGiven)
        image->mContent->SetFiltering(filtering == 1);
    if (additiveGiven)
        image->mContent->SetDrawMode(additive ? 1 : 0);
    image->mContent->SetUseAlpha(useAlpha);
    ReadAnimations(*image);
    return image;
}

// Reads its own short list of attributes and not the common one, so it builds no transform and
// loads no image here; a scale, a rotation or a fadeOutTime in the file has no effect.
std::shared_ptr<Cutscene::FrameImage> Cutscene::ReadFocus(const XMLElement& element)
{
    auto focus = std::make_shared<FrameImage>();
    focus->mFocus = true;
    ReadNumber(element, "positionX", focus->mX);
    ReadNumber(element, "positionY", focus->mY);
    ReadNumber(element, "delay", focus->mDelay);
    ReadNumber(element, "time", focus->mTime);
    // Read through an int because lexical_cast treats uint8_t as a character: "5" would become 53
    // and "192" would fail. Values out of range are clamped, so 300 gives 255 and -5 gives 0.
    int alpha = focus->mAlpha;
    if (ReadNumber(element, "alpha", alpha))
        focus->mAlpha = static_cast<uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    ReadNumber(element, "fadeInTime", focus->mFadeInTime);
    ReadAnimations(*focus);
    return focus;
}

std::shared_ptr<Cutscene::FrameSound> Cutscene::ReadSound(const XMLElement& element)
{
    auto sound = std::make_shared<FrameSound>();
    ReadItemAttributes(*sound, element);
    ReadString(element, "id", sound->mId);
    ReadFlag(element, "looping", sound->mLooping);
    ReadFlag(element, "fadeout", sound->mFadeout);
    ReadNumber(element, "balance", sound->mBalance);
    ReadNumber(element, "volume", sound->mVolume);
    // Needed for a sound too: this call is what consumes its end tag.
    ReadAnimations(*sound);
    return sound;
}

// Answers false, with nothing consumed, when the element is not an animation; the caller then
// raises the error. Attributes left out keep the defaults of the struct, such as a time of 1.
bool Cutscene::ReadAnimation(FrameBase& item, const XMLElement& element)
{
    if (CStringCompare(element, "move")) {
        Move move;
        ReadNumber(element, "speedX", move.mSpeedX);
        ReadNumber(element, "speedY", move.mSpeedY);
        ReadNumber(element, "delay", move.mDelay);
        ReadNumber(element, "time", move.mTime);
        ReadNumber(element, "accelTime", move.mAccelTime);
        ReadNumber(element, "slowdownTime", move.mSlowdownTime);
        item.mMoves.push_back(move);
    } else if (CStringCompare(element, "zoom")) {
        Zoom zoom;
        float scale = 1.0f;
        ReadNumber(element, "scale", scale);
        // A zoom has one scale for both axes; scaleX and scaleY are not read here.
        zoom.mScaleX = zoom.mScaleY = scale;
        ReadNumber(element, "delay", zoom.mDelay);
        ReadNumber(element, "time", zoom.mTime);
        item.mZooms.push_back(zoom);
    } else if (CStringCompare(element, "rotate")) {
        Rotation rotation;
        ReadNumber(element, "angle", rotation.mAngle);
        ReadNumber(element, "delay", rotation.mDelay);
        ReadNumber(element, "time", rotation.mTime);
        item.mRotations.push_back(rotation);
    } else {
        return false;
    }
    // An animation is empty: the next item is its end tag.
    XMLElement end;
    // Left unread, this end tag would be taken by the calling loop for the end of the item itself,
    // and reading would stop after the first animation.
    NextIn(end, NameOf(element));
    return true;
}

// Accepts only animations as children and returns once the item's own end tag is consumed. Each
// item reader that uses it calls it last, exactly once.
void Cutscene::ReadAnimations(FrameBase& item)
{
    XMLElement element;
    for (;;) {
        NextIn(element, "item");
        if (element.mKind == XMLElement::kEnd)
            return;
        if (element.mKind == XMLElement::kStart && !ReadAnimation(item, element))
            Raise(kUnexpected, NameOf(element));
    }
}

void Cutscene::ReadSkipRanges()
{
    XMLElement element;
    for (;;) {
        NextIn(element, "skipRanges");
        if (element.mKind == XMLElement::kEnd)
            return;
        if (element.mKind != XMLElement::kStart)
            continue;
        if (!CStringCompare(element, "skipRange"))
            Raise(kUnexpected, NameOf(element));
        // Both times are required: a range has no default to fall back on, so a missing one ends
        // the read.
        SkipRange range;
        if (!ReadNumber(element, "begTime", range.mBegTime))
            Raise(kNoBegTime);
        if (!ReadNumber(element, "endTime", range.mEndTime))
            Raise(kNoEndTime);
        mSkipRanges.push_back(range);
        // Passes over whatever the range contains along with its end tag, so that the next end tag
        // this loop sees is the one closing the list.
        if (!mParser->SkipToEndTag("skipRange"))
            Raise(kUnexpectedEnd, "skipRange");
    }
}

} // namespace Mivo
