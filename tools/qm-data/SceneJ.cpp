// Location J's scene, search, texts, pictures and sounds.
#include "tools/qm-data/SceneJ.h"

#include "game/locations/LocationJRows.h"
#include "tools/qm-data/RowPlaces.h"

#include "tools/qm-data/LocationPictures.h"
#include "tools/qm-data/Properties.h"
#include "tools/qm-data/Scenes.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationJTexts.h"

namespace Mivo {
namespace DataGen {

namespace {

const char* const kGroup = "MacroJGame";
const char* const kSearchGroup = "MacroJ_HO";
const char* const kPick = "SND_MJ_PICK";
const char* const kDrop = "SND_MJ_DROP";

// The statue each piece goes on.
const int kStatueOfPiece[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};

std::string N(int n)
{
    return std::to_string(n);
}

// What takes the gate's clicks: its whole place.
std::string GateHitPicture()
{
    return std::string(kJGateOutline) + "_HIT";
}

LocationGroup Pictures()
{
    LocationGroup group{kGroup, "locations/J", "", {}, {Snd::SND_MJ_PIECE_OK, kPick, kDrop}};
    auto& p = group.mPictures;
    p.push_back({"IMAGE_J_BACKGROUND", 1024, 768, Shape::Rectangle});
    p.push_back({"IMAGE_J_RELIEF", 120, 80, Shape::Frame});
    p.push_back({"IMAGE_J_STATUE", 80, 120, Shape::Rectangle});
    p.push_back({kJGatePicture, 160, 200, Shape::Frame, false, kJGateColour});
    p.push_back({"IMAGE_J_GATE_CLOSED", 160, 200, Shape::Rectangle});
    // The gate's outline, named on a plate along its top; its hit picture is the same filled, as the gate's colour
    // fills its middle, where a player clicks. (The open outline is drawn by saves of earlier builds only.)
    AddFoundOutline(p, "J", JRows::kJ1[JRows::J1Gate].mDef, 160, 200);
    AddTopOutline(p, kJGateOutline, GateHitPicture(), 160, 200, "Gate");
    for (int n = JRows::kReliefs.mFirst; n <= JRows::kReliefs.mLast; ++n)
        AddFoundOutline(p, "J", FamilyDef(JRows::kReliefs, n), 120, 80);
    p.push_back({"IMAGE_J_TRACE", 60, 60, Shape::Diamond});
    p.push_back({"IMAGE_J_CHILDREN_TRACE", 100, 100, Shape::Ellipse});
    p.push_back({"IMAGE_J_PIECE_SET", 30, 30, Shape::Ellipse});
    p.push_back({"IMAGE_J_COLOUR_DONE", 60, 20, Shape::Bar});
    p.push_back({"IMAGE_J_PTR", 64, 104, Shape::Arrow});
    p.push_back({"IMAGE_J_PTR_OVER", 64, 104, Shape::Arrow});
    p.push_back({"IMAGE_J_GLOW", 64, 64, Shape::Ellipse});
    p.push_back({"IMAGE_J_MOMENT", 400, 200, Shape::Frame});
    for (const auto& picture : ItemPictures("IMAGE_J_MACHETE", Shape::Bar))
        p.push_back({picture.mId, picture.mWidth, picture.mHeight, picture.mShape});
    for (int n = 1; n <= 10; ++n)
        for (const auto& picture : ItemPictures("IMAGE_J_PIECE" + N(n), Shape::Diamond)) {
            // "A coloured piece of stone.": the colour tells the pieces apart.
            LocationPicture piece{picture.mId, picture.mWidth, picture.mHeight, picture.mShape};
            piece.mLabel = "Piece";
            p.push_back(piece);
        }
    // Under the outlines that name them: the reliefs and the shut gate; the background, the colours' marks and
    // the glow are scenery. A statue's name stands along its top, clear of the pieces set into it.
    SayPictures(group, {{"IMAGE_J_BACKGROUND", ""}, {"IMAGE_J_RELIEF", ""}, {"IMAGE_J_GATE_CLOSED", ""},
                        {"IMAGE_J_COLOUR_DONE", ""}, {"IMAGE_J_GLOW", ""}, {"IMAGE_J_STATUE", "Statue"},
                        {"IMAGE_J_TRACE", "Marks"}, {"IMAGE_J_CHILDREN_TRACE", "Footprints"},
                        {"IMAGE_J_MOMENT", "The gate appears"}});
    for (LocationPicture& picture : p)
        picture.mBand = picture.mBand || picture.mId == "IMAGE_J_STATUE";
    return group;
}

// The search list's entry of the n-th relic.
std::string SearchEntry(int n)
{
    return "Relic " + N(n);
}

LocationGroup SearchPictures()
{
    LocationGroup group{kSearchGroup, "locations/J_HO", "", {}, {}};
    group.mPictures.push_back({"IMAGE_J_HO_BACKGROUND", 1024, 768, Shape::Rectangle});
    for (int n = 1; n <= kJSearchElements; ++n)
        // Each says what the search's list calls it.
        for (const auto& picture : ItemPictures("IMAGE_J_HO_ELEMENT" + N(n), Shape::Ellipse))
            group.mPictures.push_back({picture.mId, picture.mWidth, picture.mHeight, picture.mShape, false, 0,
                                       SearchEntry(n)});
    SayPictures(group, {{"IMAGE_J_HO_BACKGROUND", ""}});
    return group;
}

// The places and hints of J's rows, keyed to them.
constexpr sRowPlace kJ1Places[] = {
    {JRows::J1Gate, kJGateX, kJGateY, 160, 200, JTexts::kGateHint.mId},
    {JRows::J1Trace, kJTraceX, kJTraceY, 60, 60, JTexts::kTraceObjectHint.mId},
};
static_assert(PlacesEachRow(kJ1Places, JRows::kJ1Count), "a J1 row without a place");

SceneWriter Courtyard()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    AskedStartText(scene, JTexts::kStart.mId);
    for (int n = 1; n <= 12; ++n)
        Var(scene, "Observation" + N(n), "J1_OBS_" + N(n));
    Var(scene, "Trace1Hint", JTexts::kTraceHint.mId);
    Var(scene, "MacheteStatuteWarning", JTexts::kMacheteStatue.mId);
    Var(scene, "MacheteGateWarning", JTexts::kMacheteGate.mId);
    Var(scene, "DefaultCantUse", JTexts::kCantUse.mId);
    const sSceneFamily& reliefs = JRows::kReliefs;
    const sSceneFamily& statues = JRows::kStatues;
    // Each object is found by the picture the courtyard draws in its place.
    for (int n = reliefs.mFirst; n <= reliefs.mLast; ++n)
        FoundObjectDef(scene, FamilyDef(reliefs, n), 120, 80, JTexts::kReliefHint.mId,
                       FoundPictureId("J", FamilyDef(reliefs, n)));
    for (const sRowPlace& place : kJ1Places)
        FoundObjectDef(scene, JRows::kJ1[place.mRow].mDef, place.mWidth, place.mHeight, place.mHint,
                       place.mRow == JRows::J1Gate ? GateHitPicture() : std::string("IMAGE_J_TRACE"));
    for (int n = statues.mFirst; n <= statues.mLast; ++n)
        FoundObjectDef(scene, FamilyDef(statues, n), 80, 120, JTexts::kStatueHint.mId, "IMAGE_J_STATUE");
    LocationItemDef(scene, ItemRows::kMachete.mDef, "IMAGE_J_MACHETE", kPick, kDrop, JTexts::kMacheteHint.mId);
    int piece = 0;
    for (const sItemDescriptor* item = JRows::kItems; item->mName != nullptr; ++item)
        LocationItemDef(scene, item->mDef, "IMAGE_J_PIECE" + N(++piece), kPick, kDrop, JTexts::kPieceHint.mId);
    scene.Close();
    LocationLibrary(scene, "IMAGE_J_GLOW", "IMAGE_J_PTR", "IMAGE_J_PTR");
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_J_BACKGROUND", 512, 384);
    for (int n = reliefs.mFirst; n <= reliefs.mLast; ++n) {
        LocationImage(scene, "Relief" + N(n), "IMAGE_J_RELIEF", JReliefX(n), kJReliefY);
        // The relief's picture is open: outlined and named, with a plate in the middle where it is clicked.
        FoundObjectClip(scene, FamilyName(reliefs, n), JReliefX(n), kJReliefY, FoundPictureId("J", FamilyDef(reliefs, n)));
    }
    for (int n = statues.mFirst; n <= statues.mLast; ++n) {
        LocationImage(scene, "Statue" + N(n), "IMAGE_J_STATUE", JStatueX(n), JStatueY(n));
        Clip(scene, FamilyName(statues, n), JStatueX(n), JStatueY(n));
    }
    // The observations' sparkles: between the statues of each pair, and on the middle relief.
    for (int k = 1; k <= 6; ++k)
        Clip(scene, "J1_OBS_NOTE_" + N(k), (JStatueX(2 * k - 1) + JStatueX(2 * k)) / 2, JStatueY(2 * k));
    Clip(scene, JTexts::kReliefsNote.mId, JReliefX(2), kJReliefY);
    // The pieces as they sit on their statues, and each colour's mark when its statue is complete.
    for (int n = 1; n <= 10; ++n) {
        const int statue = kStatueOfPiece[n - 1];
        const int second = n == 10 || n == 8 || n == 4 ? 20 : -20;
        // Below the band of the statue's words.
        LocationFader(scene, "PieceEnd" + N(n), "IMAGE_J_PIECE_SET", JStatueX(statue) + second, JStatueY(statue) - 10,
                      true);
    }
    for (int c = 0; c < 7; ++c)
        LocationFader(scene, "Color" + N(c), "IMAGE_J_COLOUR_DONE", JStatueX(c + 1), JStatueY(c + 1) + 50, true);
    // The gate: closed behind a grille until the search is done, then it rises.
    LocationFader(scene, "Gate1", kJGatePicture, kJGateX, kJGateY, true);
    scene.Empty("Image", {{"name", "Gate2"},
                          {"Path", "IMAGE_J_GATE_CLOSED"},
                          {"visible", "0"},
                          {"transx", N(kJGateX)},
                          {"transy", N(kJGateY)}});
    // The gate's outline and name over its pictures, which change under it.
    for (const sRowPlace& place : kJ1Places)
        if (place.mRow == JRows::J1Gate)
            FoundObjectClip(scene, JRows::kJ1[place.mRow].mName, place.mX, place.mY, kJGateOutline);
        else
            Clip(scene, JRows::kJ1[place.mRow].mName, place.mX, place.mY);
    Clip(scene, "Mini1", kJGateX, kJGateY - 60);
    LocationImage(scene, "TracePicture", "IMAGE_J_TRACE", kJTraceX, kJTraceY);
    LocationFader(scene, "ChildrenTraceImg", "IMAGE_J_CHILDREN_TRACE", kJTraceX - 60, kJTraceY + 120, true);
    for (int n = 1; n <= 10; ++n)
        Clip(scene, "Piece" + N(n), JPieceX(n), kJPieceY);
    LocationHudPlaces(scene);
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter Search()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "ElementsCount", N(kJSearchElements));
    for (int n = 1; n <= kJSearchElements; ++n) {
        Var(scene, "Element" + N(n) + "Name", "J_HO_ELEMENT" + N(n));
        NoteSearchEntry("IMAGE_J_HO_ELEMENT" + N(n), "J_HO_ELEMENT" + N(n));
        Var(scene, "Element" + N(n) + "Type", "J_HO_ELEMENT" + N(n));
        LocationItemDef(scene, "Element" + N(n) + "Def", "IMAGE_J_HO_ELEMENT" + N(n), kPick, kDrop, "");
    }
    Var(scene, "ListColSize", "3");
    Var(scene, "ListColSpace", "160");
    // The lesson greets the player; the text answers "How to play".
    AskedStartText(scene, JTexts::kSearchStart.mId);
    scene.Close();
    scene.Open("root");
    LocationImage(scene, "Background", "IMAGE_J_HO_BACKGROUND", 512, 384);
    for (int n = 1; n <= kJSearchElements; ++n)
        Clip(scene, "Element" + N(n), JSearchX(n), kJSearchY);
    Clip(scene, "Items", 0, 0);
    Clip(scene, "Menu", 0, 0);
    Clip(scene, "List", 157, 690);
    scene.Close();
    scene.Close();
    return scene;
}

SceneWriter Moments()
{
    SceneWriter scene;
    scene.Open("scene");
    scene.Open("variables");
    Var(scene, "DisplayTime", "4");
    scene.Close();
    scene.Open("root");
    LocationImage(scene, "Moment", "IMAGE_J_MOMENT", 512, 384);
    scene.Close();
    scene.Close();
    return scene;
}

PropertyRows Texts()
{
    PropertyRows rows = TextRows(JTexts::kJ1);
    for (int n = 1; n <= 12; ++n)
        rows.emplace_back("J1_OBS_" + N(n), "Statue " + N(n) + " of the courtyard.");
    for (int k = 1; k <= 6; ++k)
        rows.emplace_back("J1_OBS_NOTE_" + N(k), "Statues " + N(2 * k - 1) + " and " + N(2 * k) + " stand as a pair.");
    for (int n = 1; n <= kJSearchElements; ++n)
        rows.emplace_back("J_HO_ELEMENT" + N(n), SearchEntry(n));
    return rows;
}

} // namespace

bool AddLocationJ(ManifestWriter& manifest, DataFolder& out, std::string* error)
{
    if (!AddLocationGroup(manifest, out, Pictures(), error) ||
        !AddLocationGroup(manifest, out, SearchPictures(), error))
        return false;
    if (!out.AddText(Archive::Localized, "properties/localized/J1.xml", WorkbookXml("J1", Texts())))
        return Fail(error, out.GetError());
    return AddScene(out, Archive::Main, JRows::kSceneFiles[0], Courtyard(), error) &&
           AddScene(out, Archive::Main, "properties/SceneJ_HO.xml", Search(), error) &&
           AddScene(out, Archive::Main, "properties/CryticMoments/J.xml", Moments(), error);
}

} // namespace DataGen
} // namespace Mivo
