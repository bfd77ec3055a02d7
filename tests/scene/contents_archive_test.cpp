// Saved forms of clip contents and modifiers in location-save archives: each content read back through a
// TClipContent pointer, the fields each form keeps or drops, the old rotator form, the image's registered
// member in its four binding forms, and a running fade saved with its command and resumed.
#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtr.h"
#include "resources/ExportKeys.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "scene/Fader.h"
#include "scene/FaderControler2.h"
#include "scene/FaderInf.h"
#include "scene/FaderSin.h"
#include "scene/ImageExRenderable.h"
#include "scene/RectRenderable.h"
#include "scene/RenderableString.h"
#include "scene/TransModifiers.h"
#include "support/AppTestSystem.h"
#include "support/BindingRoundTrip.h"
#include "support/CapturingGraphics.h"
#include "support/FixedWidthFont.h"
#include "support/OutputCapture.h"
#include "support/PointerArchive.h"
#include "support/SizedImageWorld.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Mivo {
namespace {

using nsFunctionInfo::Bind;

// Read back with a stored-pointer scope of its own, as the wanted class.
template <class Want, class T = TClipContent>
std::shared_ptr<Want> Load(const std::string& bytes)
{
    sStoredPtrScope scope;
    // The cast gives null when the archive held nothing or an object of another class, so callers
    // have to check the result before using it.
    return std::dynamic_pointer_cast<Want>(LoadPointer<T>(bytes));
}

// Written and read back through a content pointer; the bytes carry the class's key.
template <class T>
std::shared_ptr<T> RoundTrip(const std::shared_ptr<T>& content, const char* key)
{
    // Converted to the base pointer first, so reading has to find the class from the archive
    // itself. The key is stored as plain characters, which is why a text search can find it.
    const std::string bytes = SavePointer(std::shared_ptr<TClipContent>(content));
    EXPECT_NE(std::string::npos, bytes.find(key)) << key;
    const auto loaded = Load<T>(bytes);
    // A function that returns a value cannot use the ASSERT macros, so a failed load is reported
    // here and the null pointer is passed on to the caller's own ASSERT_TRUE.
    EXPECT_TRUE(loaded) << key;
    if (loaded) {
        // The cast in Load would also accept a class derived from T; comparing the dynamic types
        // demands exactly T.
        EXPECT_EQ(typeid(T), typeid(*loaded));
    }
    return loaded;
}

class ContentsArchiveTest : public ::testing::Test {
protected:
    // A small resource set described in memory, with image sizes but no image files named here
    // beyond their paths. The sheet of 128 by 64 has 4 columns and 2 rows, which makes each cell
    // 32 by 32.
    ContentsArchiveTest()
        : mWorld("<Image id=\"SHEET\" path=\"sheet\" rows=\"2\" cols=\"4\" anim=\"loop\" framedelay=\"10\"/>\n"
                 "<Image id=\"BORDER\" path=\"border\"/>\n<Image id=\"CORNER\" path=\"corner\"/>\n"
                 "<Font id=\"FONT_TEST\" path=\"font\"/>\n",
                 {{"sheet", {128, 64}}, {"border", {32, 8}}, {"corner", {16, 16}}})
    {
        // The factory has to be in place before a font is required in the next line, so that the
        // font comes from it.
        mWorld.Manager().SetFontFactory([](const FontRes&) { return std::make_shared<FixedWidthFont>(); });
        mFont = mWorld.Manager().RequireFont("FONT_TEST");
    }
    // Stored pointers are shared state outside the fixture. Clearing them before and after each
    // test keeps one test's entries from being found by another.
    void SetUp() override { ClearStoredPtrs(); }
    void TearDown() override { ClearStoredPtrs(); }

    SizedImageWorld mWorld;
    // Borrowed from the manager inside mWorld, so it must not be used after mWorld is gone.
    Font* mFont = nullptr;
};

TEST_F(ContentsArchiveTest, KeysAndHandlersAreRegistered)
{
    // These strings are part of the saved format: an archive names a class by its key. Three of
    // them have no namespace prefix although the classes are in Mivo, and adding one would make
    // existing archives unreadable.
    for (const char* key : {"Mivo::TImageExRenderable", "Mivo::TRenderableString", "Mivo::TRectRenderable",
                            "Mivo::TFrameRenderable", "Mivo::TFader", "Mivo::TFaderInf", "Mivo::TFaderSin", "TWaver",
                            "TRotator", "TScaler"}) {
        EXPECT_TRUE(IsExportKeyRegistered(key)) << key;
        EXPECT_NE(nullptr, boost::serialization::extended_type_info::find(key)) << key;
    }
    // Bound calls are saved under a name instead of an address, so each handler must be found by
    // that name for its binding to be restored.
    for (const char* name : {"TImageExRenderable::mSetVisible", "cFaderControler2::mUpdate"})
        EXPECT_NE(nullptr, nsFunctionInfo::cFunctionInfoBase::FindByName(name)) << name;
}

TEST_F(ContentsArchiveTest, ImageKeepsItsStateAndFetchesItsImageAtTheFirstDraw)
{
    auto image = std::make_shared<TImageExRenderable>("SHEET");
    image->PlayFrom(1);
    image->Update(0.3f);
    image->SetReversed(true);
    image->SetColorize(true);
    image->SetOwnColor(Color(10, 20, 30, 200));
    image->SetColor(Color(255, 255, 255, 128));
    image->SetDrawMode(1);
    image->SetFiltering(false);
    image->SetUseAlpha(false);
    image->SetSourceRect(2, 3, 20, 24);
    image->SetScrollSpeed(5.0f, -4.0f);
    image->GetFader()->SetValue(0.75f);
    // The second update follows SetScrollSpeed, so the scroll offsets have moved as well as the
    // animation time. Pause has to come last, or there would be less state to compare.
    image->Update(0.2f);
    image->Pause();

    const auto loaded = RoundTrip(image, "Mivo::TImageExRenderable");
    ASSERT_TRUE(loaded);
    EXPECT_EQ("SHEET", loaded->GetResourceId());
    // The archive carries the id and no image, so this stays false until the first Draw below.
    EXPECT_FALSE(loaded->HasImagePointer());
    EXPECT_EQ(image->GetColumns(), loaded->GetColumns());
    EXPECT_EQ(image->GetFrameCount(), loaded->GetFrameCount());
    EXPECT_EQ(image->GetStartFrame(), loaded->GetStartFrame());
    EXPECT_EQ(image->GetSourceRect(), loaded->GetSourceRect());
    EXPECT_FLOAT_EQ(image->GetElapsedTime(), loaded->GetElapsedTime());
    EXPECT_FLOAT_EQ(image->GetUOffset(), loaded->GetUOffset());
    EXPECT_FLOAT_EQ(image->GetVOffset(), loaded->GetVOffset());
    EXPECT_TRUE(loaded->IsPaused());
    EXPECT_TRUE(loaded->IsAnimating());
    EXPECT_EQ(image->GetFinalColor(), loaded->GetFinalColor());
    ASSERT_TRUE(loaded->GetFader());
    EXPECT_FLOAT_EQ(0.75f, loaded->GetFader()->GetValue());

    // Both draw the same cell in the same state; the copy fetched its image by id.
    CapturingGraphics a;
    CapturingGraphics b;
    image->Draw(&a, MivoTransform2D());
    loaded->Draw(&b, MivoTransform2D());
    // The count is asserted before the first entry is used, because indexing an empty list would
    // be undefined behaviour.
    ASSERT_EQ(1u, a.mDraws.size());
    ASSERT_EQ(1u, b.mDraws.size());
    EXPECT_TRUE(loaded->HasImagePointer());
    EXPECT_EQ(a.mDraws[0].mSource, b.mDraws[0].mSource);
    EXPECT_EQ(a.mDraws[0].mColor, b.mDraws[0].mColor);
    EXPECT_EQ(a.mDraws[0].mDstBlend, b.mDraws[0].mDstBlend);
    EXPECT_EQ(a.mDraws[0].mBlend, b.mDraws[0].mBlend);
    EXPECT_EQ(a.mDraws[0].mFilter, b.mDraws[0].mFilter);
    EXPECT_EQ(a.mDraws[0].mMatrix.m[6], b.mDraws[0].mMatrix.m[6]);
}

TEST_F(ContentsArchiveTest, TextComesBackFromItsIdAndAnEmptyIdDrawsNothing)
{
    AppTestSystem system;
    std::shared_ptr<MivoAppBase> app = system.MakeApp();
    // The deleter does nothing because the manager belongs to mWorld; a normal shared pointer
    // would delete it a second time.
    SetGlobalResourceManager(std::shared_ptr<ResourceManager>(&mWorld.Manager(), [](ResourceManager*) {}));
    // The stored string holds a backslash and an n as two characters, and two spaces. The text
    // expected below has a real line break and one space, so the loaded object must go through the
    // same lookup by id and not just copy these characters.
    app->AddString("SIGN", L"Closed\\nfor  now");

    auto text = std::make_shared<TRenderableString>("SIGN", mFont);
    text->SetSize(300, 100);
    text->SetWidth(200);
    text->SetAlign(TRenderableString::kRight);
    text->SetVAlign(TRenderableString::kBottom);
    text->SetColorRGBA(1, 2, 3, 200);
    text->GetFader()->SetValue(0.5f);
    const auto loaded = RoundTrip(text, "Mivo::TRenderableString");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(L"Closed\nfor now", loaded->GetText());
    EXPECT_EQ(mFont, loaded->GetFont());
    EXPECT_EQ(MivoVector2(0, 0), loaded->GetSize()) << "the box is not saved";
    // Since the box comes back as 0 by 0, the right and bottom offsets cannot be worked out from
    // it again and have to come from the archive themselves.
    EXPECT_FLOAT_EQ(text->GetXOffset(), loaded->GetXOffset());
    EXPECT_FLOAT_EQ(text->GetYOffset(), loaded->GetYOffset());
    EXPECT_FLOAT_EQ(200.0f, loaded->GetWrapWidth());
    EXPECT_EQ(TRenderableString::kRight, loaded->GetJustification());
    EXPECT_EQ(text->GetFinalColor(), loaded->GetFinalColor());
    ASSERT_TRUE(loaded->GetFader());
    EXPECT_FLOAT_EQ(0.5f, loaded->GetFader()->GetValue());

    // A text set directly has no id: it comes back empty and draws nothing.
    text->SetText(L"typed in");
    const auto typed = RoundTrip(text, "Mivo::TRenderableString");
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->GetText().empty());
    CapturingGraphics g;
    typed->Draw(&g, MivoTransform2D());
    EXPECT_TRUE(g.mDraws.empty());
    // The global pointer refers to a manager inside this fixture, so it is cleared before the
    // fixture is destroyed.
    SetGlobalResourceManager(nullptr);
}

TEST_F(ContentsArchiveTest, RectangleAndFrameKeepTheirFieldsAndImages)
{
    auto rect = std::make_shared<TRectRenderable>(40, 30);
    // All eight colour values differ, so a swap of the own and the inherited colour, or of two
    // channels, would be noticed below.
    rect->SetOwnColor(Color(1, 2, 3, 4));
    rect->SetColor(Color(5, 6, 7, 8));
    rect->SetVisible(false);
    auto fader = std::make_shared<TFader>();
    fader->SetValue(0.25f);
    rect->SetFader(fader);
    const auto loadedRect = RoundTrip(rect, "Mivo::TRectRenderable");
    ASSERT_TRUE(loadedRect);
    EXPECT_EQ(Color(1, 2, 3, 4), loadedRect->GetOwnColor());
    EXPECT_EQ(Color(5, 6, 7, 8), loadedRect->GetInheritedColor());
    EXPECT_FALSE(loadedRect->IsVisible());
    EXPECT_FLOAT_EQ(40.0f, loadedRect->GetWidth());
    EXPECT_FLOAT_EQ(30.0f, loadedRect->GetHeight());
    ASSERT_TRUE(loadedRect->GetFader());
    EXPECT_FLOAT_EQ(0.25f, loadedRect->GetFader()->GetValue());

    auto frame = std::make_shared<TFrameRenderable>(200, 100, "BORDER", "CORNER");
    const auto loadedFrame = RoundTrip(frame, "Mivo::TFrameRenderable");
    ASSERT_TRUE(loadedFrame);
    // Pointers are compared, not contents: the loaded frame has to refer to the same image objects
    // as the original, not to copies.
    EXPECT_EQ(frame->GetBorderImage(), loadedFrame->GetBorderImage());
    EXPECT_EQ(frame->GetCornerImage(), loadedFrame->GetCornerImage());
    EXPECT_FLOAT_EQ(200.0f, loadedFrame->GetWidth());
    // An empty id and an id that no resource has are both allowed. Each leaves its image null, and
    // the frame can still be saved and read.
    auto bare = std::make_shared<TFrameRenderable>(10, 10, "", "NO_SUCH_CORNER");
    const auto loadedBare = RoundTrip(bare, "Mivo::TFrameRenderable");
    ASSERT_TRUE(loadedBare);
    EXPECT_EQ(nullptr, loadedBare->GetBorderImage());
    EXPECT_EQ(nullptr, loadedBare->GetCornerImage());
}

TEST_F(ContentsArchiveTest, FadersKeepTheirCyclesAndTheSineFaderLosesItsFourthTerm)
{
    auto plain = std::make_shared<TFader>("SHEET");
    plain->SetMinValue(0.1f);
    plain->SetMaxValue(0.9f);
    plain->SetValue(0.5f);
    plain->SetOwnColor(Color(9, 8, 7, 6));
    plain->SetAdditive(true);
    plain->SetFiltering(false);
    const auto loadedPlain = RoundTrip(plain, "Mivo::TFader");
    ASSERT_TRUE(loadedPlain);
    EXPECT_EQ("SHEET", loadedPlain->GetImageId());
    EXPECT_FLOAT_EQ(0.5f, loadedPlain->GetValue());
    EXPECT_FLOAT_EQ(0.1f, loadedPlain->GetMinValue());
    EXPECT_FLOAT_EQ(0.9f, loadedPlain->GetMaxValue());
    // The width of the whole sheet, not of one 32 wide cell.
    EXPECT_EQ(128, loadedPlain->GetWidth());
    EXPECT_EQ(plain->GetFinalColor(), loadedPlain->GetFinalColor());
    EXPECT_TRUE(loadedPlain->IsAdditive());

    auto cycling = std::make_shared<TFaderInf>("SHEET");
    cycling->SetFadeInTime(2.0f);
    cycling->SetFadeOutTime(3.0f);
    cycling->mWaitTimeHigh = 0.5f;
    cycling->SetLoop(false);
    cycling->SetCycles(2);
    // An empty lambda has no registered name, so this also covers saving a fader that holds a
    // function which cannot be restored.
    cycling->SetFinishFunction([] {});
    // The two updates pass the 2 second fade-in, so the fader is saved in the middle of its cycle:
    // fading out, with one of its two cycles left.
    cycling->Update(2.25f);
    cycling->Update(0.5f);
    const auto loadedCycling = RoundTrip(cycling, "Mivo::TFaderInf");
    ASSERT_TRUE(loadedCycling);
    EXPECT_FALSE(loadedCycling->IsFadingIn());
    EXPECT_FLOAT_EQ(cycling->GetTimer(), loadedCycling->GetTimer());
    EXPECT_EQ(1, loadedCycling->GetCycles());
    EXPECT_FALSE(loadedCycling->IsLooping());
    EXPECT_FLOAT_EQ(cycling->GetValue(), loadedCycling->GetValue());
    // Both run on alike.
    for (int i = 0; i < 20; ++i) {
        // Twenty steps of 0.25 make 5 seconds, longer than the 3 second fade-out, so the end of
        // the run is compared too. The check stops at the first difference, since later values
        // would differ as a consequence.
        cycling->Update(0.25f);
        loadedCycling->Update(0.25f);
        ASSERT_FLOAT_EQ(cycling->GetValue(), loadedCycling->GetValue()) << i;
    }

    auto sine = std::make_shared<TFaderSin>("SHEET");
    sine->SetParams({1.0f, 2.0f, 3.0f}, 2);
    // Indexes start at 0, so this is the fourth term, the one the saved form has no place for.
    sine->SetParams({4.0f, 5.0f, 6.0f}, 3);
    sine->Update(1.5f);
    sine->SetEnabled(false);
    const auto loadedSine = RoundTrip(sine, "Mivo::TFaderSin");
    ASSERT_TRUE(loadedSine);
    EXPECT_FLOAT_EQ(1.5f, loadedSine->GetTime());
    EXPECT_FALSE(loadedSine->IsEnabled());
    EXPECT_FLOAT_EQ(3.0f, loadedSine->GetParams(2).mScale);
    // Term 1 was not set above, so this checks that its default scale survives.
    EXPECT_FLOAT_EQ(2.0f, loadedSine->GetParams(1).mScale);
    // The fourth term is expected as zeros, neither the 4, 5 and 6 set above nor a default like
    // that of term 1.
    EXPECT_FLOAT_EQ(0.0f, loadedSine->GetParams(3).mSpeed);
    EXPECT_FLOAT_EQ(0.0f, loadedSine->GetParams(3).mPhase);
    EXPECT_FLOAT_EQ(0.0f, loadedSine->GetParams(3).mScale);
}

TEST_F(ContentsArchiveTest, ModifiersComeBackWithTheirClip)
{
    const auto root = Clip::CreateNamed("_root");
    // The clips have no content because they are there to carry a modifier each; the names are
    // what the checks below use to find them again.
    const auto waving = root->AddChildWithContent(nullptr, "Waving");
    auto waver = std::make_shared<TWaver>();
    waver->mAmplitudeX = 12.0f;
    waver->mSpeedX = 3.0f;
    waver->mRotationAmplitude = 5.0f;
    waver->mRotationSpeed = 2.0f;
    waver->SetXDamping(0.001f);
    waver->SetWaveFactor(0.002f);
    waver->SetRotDamping(0.003f);
    waver->SetFinishFunction([] {});
    // Moves the time and the matrix away from their starting values, so the comparison below is
    // made on a transform in motion.
    waver->Update(0.4f);
    waving->SetTransModifier(waver);
    const auto spinning = root->AddChildWithContent(nullptr, "Spinning");
    auto rotator = std::make_shared<TRotator>();
    rotator->mSpeed = 40.0f;
    rotator->mMaxSpeed = 90.0f;
    rotator->SetDamping(-0.5f);
    rotator->Update(0.5f);
    spinning->SetTransModifier(rotator);
    const auto pulsing = root->AddChildWithContent(nullptr, "Pulsing");
    auto scaler = std::make_shared<TScaler>();
    scaler->mAmplitudeX = 0.5f;
    scaler->mSpeedX = 2.0f;
    scaler->mAmplitudeY = 0.25f;
    scaler->mSpeedY = 1.0f;
    scaler->mEnabled = false;
    // Set by hand to something other than zero, so that the zero found after loading shows the
    // phase was left out and not merely unchanged.
    scaler->mTime = 0.75f;
    pulsing->SetTransModifier(scaler);

    // Saving the root alone is enough: the children and their modifiers must be reached through
    // it.
    const std::string bytes = SavePointer(std::shared_ptr<ClipBase>(root));
    for (const char* key : {"TWaver", "TRotator", "TScaler"})
        EXPECT_NE(std::string::npos, bytes.find(key)) << key;
    const auto loaded = Load<Clip, ClipBase>(bytes);
    ASSERT_TRUE(loaded);

    const auto w = std::dynamic_pointer_cast<TWaver>(loaded->FindChild("Waving")->GetTransModifier());
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(waver->mAmplitudeX, w->mAmplitudeX);
    EXPECT_FLOAT_EQ(0.001f, w->GetXDamping());
    EXPECT_FLOAT_EQ(0.002f, w->GetWaveFactor());
    EXPECT_FLOAT_EQ(0.003f, w->GetRotDamping());
    EXPECT_FLOAT_EQ(0.4f, w->mTime);
    // The transform comes back as its matrix, with its turn worked out from it.
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(waver->GetMatrix().m[i], w->GetMatrix().m[i]) << i;
    // An angle worked out from matrix elements is rounded differently from one that was
    // accumulated, so a tolerance is needed here.
    EXPECT_NEAR(waver->GetMatrix().GetRotation(), w->GetMatrix().GetRotation(), 1e-5f);
    // One equal step on both sides shows that everything the motion depends on came back, not just
    // the fields compared above. The matrices must then match exactly.
    waver->Update(0.1f);
    w->Update(0.1f);
    EXPECT_EQ(waver->GetMatrix(), w->GetMatrix());

    const auto r = std::dynamic_pointer_cast<TRotator>(loaded->FindChild("Spinning")->GetTransModifier());
    ASSERT_TRUE(r);
    // Compared with the live rotator and not with 40, because the update with damping may have
    // changed the speed before saving.
    EXPECT_FLOAT_EQ(rotator->mSpeed, r->mSpeed);
    EXPECT_FLOAT_EQ(-0.5f, r->GetDamping());
    EXPECT_FLOAT_EQ(90.0f, r->mMaxSpeed);
    EXPECT_FLOAT_EQ(rotator->mAngle, r->mAngle);

    const auto s = std::dynamic_pointer_cast<TScaler>(loaded->FindChild("Pulsing")->GetTransModifier());
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(0.5f, s->mAmplitudeX);
    EXPECT_FLOAT_EQ(0.25f, s->mAmplitudeY);
    EXPECT_FALSE(s->mEnabled);
    EXPECT_FLOAT_EQ(0.0f, s->mTime) << "a scaler's phase is not saved";
}

TEST_F(ContentsArchiveTest, OldRotatorFormDropsItsExtraFloat)
{
    // The version-0 body: the empty base part, five floats, the extra one, the flag and the matrix.
    TRotator source;
    source.mSpeed = 30.0f;
    source.mAngle = 123.5f;
    std::ostringstream out(std::ios::binary);
    {
        // Written without a header, so the reading archive below has to be opened with the same
        // flag, or the first bytes would be misread.
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        // Naming the object through its base class makes the archive write the base part alone.
        // The fields of the derived class follow by hand in the old order.
        TTransModifer& base = source;
        ar << base;
        // The order is the format: damping, speed, smallest speed, largest speed, angle, and last
        // the extra 77. That one has to be read and thrown away, or the flag and matrix after it
        // would be read four bytes too early.
        const float fields[] = {0.25f, 30.0f, 1.0f, 500.0f, 123.5f, 77.0f};
        for (float f : fields)
            ar << f;
        const bool enabled = false;
        ar << enabled;
        MivoMatrix3 matrix = MivoTransform2D::MakeTranslation(4.0f, 5.0f).GetMatrix();
        ar << matrix;
    }
    TRotator read;
    std::istringstream in(out.str(), std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    // Calls the class's serialize function directly with version 0, because the stream was put
    // together by hand and holds no version record for the rotator that the usual operator could
    // read.
    boost::serialization::access::serialize(ar, read, 0u);
    EXPECT_FLOAT_EQ(0.25f, read.GetDamping());
    EXPECT_FLOAT_EQ(30.0f, read.mSpeed);
    EXPECT_FLOAT_EQ(1.0f, read.mMinSpeed);
    EXPECT_FLOAT_EQ(500.0f, read.mMaxSpeed);
    EXPECT_FLOAT_EQ(123.5f, read.mAngle);
    EXPECT_FALSE(read.mEnabled);
    // The matrix comes last in the stream, so a correct translation shows that reading was still
    // in step after the dropped float.
    EXPECT_EQ(MivoVector2(4, 5), read.GetMatrix().GetTranslation());
}

// ---------------------------------------------------------------- bound calls

// Calls the restored binding with call and answers whether the restored image is visible afterwards.
template <class Sig, class Call>
SavedBindingHead SetVisibleRoundTrip(const std::function<Sig>& binding, const std::shared_ptr<TImageExRenderable>& image,
                                     Call call, bool& restoredVisible)
{
    // The callback runs while the restored binding and the restored image both exist, so
    // visibility is copied out through the reference for the caller to check afterwards.
    const SavedBindingHead head =
        RoundTripBinding(binding, image, [&](std::function<Sig>& loaded, std::shared_ptr<TImageExRenderable>& restored) {
            call(loaded);
            restoredVisible = restored->IsVisible();
        });
    // If the binding had kept the old address, it would have hidden the original image, and this
    // check would fail.
    EXPECT_TRUE(image->IsVisible()) << "only the restored image changes";
    return head;
}

TEST_F(ContentsArchiveTest, SetVisibleIsSavedInItsFourForms)
{
    using std::placeholders::_1;
    const auto image = std::make_shared<TImageExRenderable>("SHEET");
    bool visible = true;
    // The two callers match the two signatures: one passes false when calling, the other relies on
    // the false already bound. Either way the image must end up hidden.
    const auto callOpen = [](std::function<void(bool)>& f) { f(false); };
    const auto callClosed = [](std::function<void()>& f) { f(); };

    // The four cases combine two choices: the object held by raw or by shared pointer, and the
    // argument left open or bound. Kinds 2 and 3 leave it open, and kinds 4 and 5 bind it.
    SavedBindingHead head = SetVisibleRoundTrip(std::function<void(bool)>(Bind(&TImageExRenderable::mSetVisible, image.get(), _1)),
                                 image, callOpen, visible);
    EXPECT_EQ("TImageExRenderable::mSetVisible", head.mName);
    EXPECT_EQ(2, head.mKind);
    EXPECT_EQ(4, head.mSize);
    EXPECT_FALSE(visible);

    head = SetVisibleRoundTrip(std::function<void(bool)>(Bind(&TImageExRenderable::mSetVisible, image, _1)), image,
                            callOpen, visible);
    EXPECT_EQ(3, head.mKind);
    EXPECT_EQ(8, head.mSize);
    EXPECT_FALSE(visible);

    head = SetVisibleRoundTrip(std::function<void()>(Bind(&TImageExRenderable::mSetVisible, image.get(), false)), image,
                            callClosed, visible);
    EXPECT_EQ(4, head.mKind);
    // The bound bool adds one byte to the open form with the same pointer: 4 becomes 5 here, and 8
    // becomes 9 for the shared pointer below.
    EXPECT_EQ(5, head.mSize);
    EXPECT_FALSE(visible);

    head = SetVisibleRoundTrip(std::function<void()>(Bind(&TImageExRenderable::mSetVisible, image, false)), image,
                            callClosed, visible);
    EXPECT_EQ(5, head.mKind);
    EXPECT_EQ(9, head.mSize);
    EXPECT_FALSE(visible);
}

TEST_F(ContentsArchiveTest, RunningFadeIsSavedWithItsCommandAndResumes)
{
    const auto image = std::make_shared<TImageExRenderable>("SHEET");
    const std::shared_ptr<TFader> fader = image->GetFader();
    // Starting at 0.2 and rising to 1.0 in 2 seconds gives 0.4 per second, so after the first 0.5
    // seconds the value is 0.4.
    fader->SetValue(0.2f);
    TCommandManager manager;
    cFaderControler2::Start(fader, manager, true, 2.0f, 0.0f);
    manager.Update(0.5f);
    ASSERT_FLOAT_EQ(0.4f, fader->GetValue());

    std::ostringstream out(std::ios::binary);
    // Image and manager go into one archive, because the saved command acts on the image's fader
    // and the two must be joined again on reading. They have to be read back in the same order.
    SaveWithoutUnregisteredHandlers([&] {
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        ar << image;
        ar << manager;
    });
    const std::string bytes = out.str();
    EXPECT_NE(std::string::npos, bytes.find("cFaderControler2::mUpdate"));

    // One scope covers both reads, so that the command read with the manager can be connected to
    // the fader read with the image.
    sStoredPtrScope scope;
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    std::shared_ptr<TImageExRenderable> restoredImage;
    ar >> restoredImage;
    TCommandManager restored;
    ar >> restored;
    ASSERT_EQ(1u, restored.GetCommands().size());
    const std::shared_ptr<TFader> restoredFader = restoredImage->GetFader();
    // Asserted, because with a shared fader the loop below would compare the object with itself
    // and move it twice per round.
    ASSERT_NE(fader, restoredFader);
    EXPECT_FLOAT_EQ(0.4f, restoredFader->GetValue());

    // The same rate for the remaining 1.5 s, on the restored fader only.
    for (int i = 0; i < 3; ++i) {
        // Each round adds 0.2 to both sides, giving 0.6, 0.8 and 1.0. The restored command must
        // therefore have kept its rate and its remaining time, not started a new 2 second fade.
        manager.Update(0.5f);
        restored.Update(0.5f);
        EXPECT_FLOAT_EQ(fader->GetValue(), restoredFader->GetValue()) << i;
    }
    EXPECT_FLOAT_EQ(1.0f, restoredFader->GetValue());
    // Reaching the end also has to remove the restored command, as it would for one that was not
    // saved.
    EXPECT_TRUE(restored.GetCommands().empty());
}

} // namespace
} // namespace Mivo
