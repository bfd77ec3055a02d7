// TSplashScreen: reading "Splashscreen.xml" and playing its sequence.
#include "game/frontend/SplashScreen.h"

#include "game/frontend/GameApp.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "scene/Fader.h"
#include "scene/TransformTree.h"

#include <boost/lexical_cast.hpp>

namespace Mivo {

namespace {

// Plays a timed series of pictures read from XML, then hands over to the next screen.
// AddedToManager queues one command per splash, each delayed by mNextStart, the running sum of the
// durations before it, and last a command for the end. When a splash's turn comes, ShowSplash
// swaps the picture, starts a black fader that clears, and queues a second one that darkens again.
// Draw stacks background, picture and faders in that order. The end command must be queued after
// the last splash, when mNextStart holds the full length.
const char* const kSplashFile = "Splashscreen.xml";
const char* const kFallbackFolder = "../Resources/";

// The whole attribute text as a number; false when it is missing or is not one.
template <class T>
bool ReadNumber(const XMLElement& element, const char* name, T& out)
{
    const char* value = nullptr;
    if (!element.FindAttribute(name, &value) || value == nullptr)
        return false;
    try {
        // The cast accepts the text only as a whole: "1.5" is no int and "2s" is no float. It
        // throws before the assignment, so out keeps the value the caller gave it.
        out = boost::lexical_cast<T>(value);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    return true;
}

// Prefers an image the resource manager already knows, then loads the path as it stands, then the
// same path under the fallback folder. Null when there is no manager, the path is empty or both
// loads leave the picture unset.
std::shared_ptr<Image> FindPicture(const std::string& path)
{
    std::shared_ptr<Image> picture;
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr || path.empty())
        return picture;
    if (resources->HasImage(path))
        return resources->GetSharedImage(path, false);
    resources->LoadTransientImage(picture, path);
    if (!picture)
        resources->LoadTransientImage(picture, kFallbackFolder + path);
    return picture;
}

} // namespace

TSplashScreen::TSplashScreen(GameApp* application)
    : TGameBaseWidget(application), mOverlay(std::make_shared<TTransformTree>()), mApplication(application)
{
    // The middle of a 1024 by 768 screen, the size StartBlackFade gives each fader hung under this
    // node.
    mOverlay->SetTranslation(512.0f, 384.0f);
    if (ResourceManager* resources = GetGlobalResourceManager())
        SetFont(resources->FindFont("FONT_DEFAULT"));
}

TSplashScreen::~TSplashScreen() = default;

std::vector<TSplashScreen::Splash> TSplashScreen::LoadSplashFile()
{
    std::vector<Splash> splashes;
    XMLParser parser;
    if (!parser.OpenFile(kSplashFile) && !parser.OpenFile(std::string(kFallbackFolder) + kSplashFile))
        return splashes;
    XMLElement element;
    bool found = false;
    // Whatever comes before the first start element is passed over; that element decides whether
    // the file is accepted.
    while (!found && parser.NextElement(&element))
        found = element.mKind == XMLElement::kStart;
    if (!found || !CStringCompare(element, "Splashscreens"))
        return splashes;
    while (parser.NextElement(&element)) {
        if (element.mKind == XMLElement::kEnd)
            continue;
        // Anything but a "Splashscreen" start element ends the reading, and the splashes collected
        // so far are kept.
        if (element.mKind != XMLElement::kStart || !CStringCompare(element, "Splashscreen"))
            break;
        Splash splash;
        const char* path = nullptr;
        if (element.FindAttribute("path", &path) && path != nullptr)
            splash.mPath = path;
        // A splash without its times or its place cannot be shown; the rest of the sequence plays.
        if (!ReadNumber(element, "FadeIn", splash.mFadeIn) || !ReadNumber(element, "Stay", splash.mStay) ||
            !ReadNumber(element, "FadeOut", splash.mFadeOut) || !ReadNumber(element, "PosX", splash.mPosX) ||
            !ReadNumber(element, "PosY", splash.mPosY))
            continue;
        int r = 0;
        int g = 0;
        int b = 0;
        // The colour is optional, so the results are ignored: a missing or unreadable channel
        // stays 0.
        ReadNumber(element, "R", r);
        ReadNumber(element, "G", g);
        ReadNumber(element, "B", b);
        splash.mColor = Color(r, g, b, 255);
        splashes.push_back(splash);
    }
    return splashes;
}

void TSplashScreen::AddedToManager(WidgetManager* manager)
{
    // Only the widget's own part: the scene widget's cover has no place here.
    Widget::AddedToManager(manager);
    for (const Splash& splash : LoadSplashFile())
        AddSplash(splash);
    mCommands.AddCommand([this] { OnSequenceEnd(); }, 0.0f, mNextStart, false);
}

// The command gets its own copy of the splash, because the list it came from is gone when the
// command runs. With two splashes of 1 + 2 + 1 seconds the first starts at 0, the second at 4.02,
// and the sequence ends at 8.04.
void TSplashScreen::AddSplash(const Splash& splash)
{
    mCommands.AddCommand([this, splash] { ShowSplash(splash); }, 0.0f, mNextStart, false);
    mNextStart += splash.mFadeIn + splash.mStay + splash.mFadeOut + kGap;
}

void TSplashScreen::ShowSplash(const Splash& splash)
{
    mPicture.reset();
    mPicture = FindPicture(splash.mPath);
    // Without a picture the previous background and its darkened faders stay, and the splash's
    // time passes with nothing new shown.
    if (!mPicture)
        return;
    mBackground = splash.mColor;
    mPictureX = splash.mPosX;
    mPictureY = splash.mPosY;
    for (const std::shared_ptr<TTransformTree>& fade : mFades)
        mOverlay->RemoveChild(fade);
    mFades.clear();
    StartBlackFade(0.0f, splash.mFadeIn);
    const float fadeOut = splash.mFadeOut;
    // Counted from this splash's start, not from the start of the sequence: with a fade-in of 1
    // and a stay of 2 the darkening begins 3 seconds from now.
    mCommands.AddCommand([this, fadeOut] { StartBlackFade(fadeOut, 0.0f); }, 0.0f, splash.mFadeIn + splash.mStay,
                         false);
}

void TSplashScreen::StartBlackFade(float fadeInTime, float fadeOutTime)
{
    // The node is added here rather than by the starter, so a darkened overlay stays until the next splash.
    std::shared_ptr<TTransformTree> node;
    const std::shared_ptr<TFader> fader =
        StartFader("IMAGE_BLACK_PIXEL", fadeInTime, fadeOutTime, 0.0f, 1.0f, 1.0f, nullptr, &node);
    fader->SetSize(1024, 768);
    mOverlay->AddChild(node);
    mFades.push_back(node);
}

void TSplashScreen::Update()
{
    TGameBaseWidget::Update();
    // The faders change with time, so a redraw is requested on every update.
    MarkDirty();
}

void TSplashScreen::Draw(Graphics* g)
{
    g->SetColor(mBackground);
    g->FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
    if (mPicture) {
        g->SetColor(Color(255, 255, 255));
        g->DrawImage(mPicture.get(), static_cast<float>(mPictureX), static_cast<float>(mPictureY));
    }
    mOverlay->DrawTree(g);
}

void TSplashScreen::KeyDown(int /*key*/) {}

void TSplashScreen::OnSequenceEnd()
{
    // Shown again after a screen above it left, it must not start a second intro.
    if (mEnded || mApplication == nullptr)
        return;
    // Set before the calls below, so a further end command finds it and returns.
    mEnded = true;
    mApplication->RemoveScreen(this);
    mApplication->ShowWowScreen();
}

} // namespace Mivo
