// TLocationJ: set-up, the statue puzzle, the gate with its search, the trace and the labyrinth to K.
#include "game/locations/LocationJ.h"
#include "game/locations/LocationJRows.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/Labirynth.h"
#include "game/locations/LocationJTexts.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/array.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstdlib>
#include <cstring>

namespace Mivo {

namespace {

// A slot's name is this prefix and a piece number, such as "J1IPhone8"; PieceSlotColour and
// mJ1IPhoneItemUse both cut the prefix off with NumberAfter.
const char* const kSlotPrefix = "J1IPhone";
const float kFade = 0.2f;
// Over the gate once it is there.
const int kGateCursor = 13;

// Piece n belongs to this colour.
int ColourOfPiece(int piece)
{
    // Searches the table the statues use, so piece 8 is found under colour 1. The caller must
    // refuse 0 first: it fills the unused places of PiecesOfColour and would match colour 3, the
    // first with a single piece.
    for (int c = 0; c < TLocationJ::kColours; ++c)
        for (int p : TLocationJ::PiecesOfColour(c))
            if (p == piece)
                return c;
    return -1;
}

// The number after the prefix, -1 when the name is not the prefix and digits.
int NumberAfter(const std::string& name, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (name.compare(0, length, prefix) != 0 || name.size() == length)
        return -1;
    // The digits are checked here because atoi stops at the first other character: without the
    // loop "J1IPhone1a" would pass as 1 instead of giving -1.
    for (size_t i = length; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return -1;
    return std::atoi(name.c_str() + length);
}

using Fields = TLocationJ::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationJ>;
using Handlers = TLocationBase::sRowHandlers<TLocationJ>;
using J = TLocationJ;

// The trace has no use handler, so its second place is null. The last place names the saved field
// that the handlers later reach the object through.
constexpr Binding kJ1Bindings[] = {
    {JRows::J1Gate, {&J::mJ1GateClick, &J::mJ1GateUse, &Fields::mJ1Gate}},
    {JRows::J1Trace, {&J::mJ1TraceClick, nullptr, &Fields::mJ1Trace}},
};
static_assert(TLocationBase::BindsRowsOnce(kJ1Bindings, JRows::kJ1Count), "J1's bindings");
const Handlers kReliefHandlers = {&J::mJ1ReliefClick};
const Handlers kStatueHandlers = {&J::mJ1Observation, &J::mJ1StatUse};

// The statue's name by its number.
std::string StatueName(int number)
{
    // The pattern is "J1Statute%d", so 3 gives "J1Statute3"; StatueColour reads such a name the
    // other way.
    return StrFormat(JRows::kStatues.mName, number);
}

} // namespace


TLocationJ::TLocationJ(MivoAppBase* app) : TLocationBase(app)
{
    SetUpSubGames({&mSubGameJ1}, {&mGateHO}, app == nullptr);
}

TLocationJ::~TLocationJ()
{
    // A destructor's body runs before the members are destroyed, so the search still exists while
    // the shared objects are released and it is reset.
    ReleaseShared();
    mGateHO.Reset();
}

const TLocationBase::sLocationDesc& TLocationJ::GetDesc() const
{
    // Built at the first call and shared by all later ones, so nothing in it may depend on one
    // instance.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "J";
        d.mLocalizedFiles = {"properties\\localized\\J1.xml"};
        d.mSceneFiles = {std::begin(JRows::kSceneFiles), std::end(JRows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/J.xml";
        // The six statue pairs and the reliefs; the trace.
        d.mObservations = 7;
        d.mTraces = 1;
        d.mGivesMachete = true;
        d.mGroups = {"MacroJGame", "MacroJ_HO"};
        // The labyrinth's pictures are regions of its atlas.
        d.mMinigameGroups = {"Labirynth"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Labirynth_atlas.xml"};
        return d;
    }();
    return desc;
}

void TLocationJ::OnItemPicked()
{
    mGateHO.Activate();
    TLocationBase::OnItemPicked();
}

int TLocationJ::StatueColour(const std::string& objectName)
{
    // The prefix comes from the family's own pattern. "J1Statute3" gives 2; statues 8 to 12 give 7
    // to 11, which are no colours, and mJ1StatUse refuses them.
    const std::string prefix(JRows::kStatues.mName, FamilyPrefixLength(JRows::kStatues));
    const int number = NumberAfter(objectName, prefix.c_str());
    return number < 1 ? -1 : number - 1;
}

int TLocationJ::PieceSlotColour(const std::string& objectName)
{
    const int piece = NumberAfter(objectName, kSlotPrefix);
    return piece < 1 ? -1 : ColourOfPiece(piece);
}

const std::array<int, 2>& TLocationJ::PiecesOfColour(int colour)
{
    // The pieces per colour must agree with the start values of mPiecesMissing (2, 2, 2, 1, 1, 1,
    // 1, together 10) and with kStatueOfPiece in AddHints; otherwise a colour's count does not
    // reach 0 with its last piece.
    static const std::array<int, 2> kTable[kColours] = {{1, 10}, {3, 8}, {2, 4}, {5, 0}, {6, 0}, {7, 0}, {9, 0}};
    static const std::array<int, 2> kNone = {0, 0};
    // An unknown colour yields two zeros, which mJ1StatUse skips.
    return colour < 0 || colour >= kColours ? kNone : kTable[colour];
}

// ---------------------------------------------------------------- build

void TLocationJ::ResetOwnState()
{
    // A fresh struct brings back the member initialisers, the missing pieces among them, so a new
    // saved field needs only its initialiser to be reset here.
    mF = sSavedFields();
}

void TLocationJ::BuildScene()
{
    // The order of drawing, of hits and of the save's object list.
    BuildFamily(this, mF, JRows::kReliefs, kReliefHandlers);
    BuildObjects(this, mF, JRows::kJ1, kJ1Bindings);
    BuildFamily(this, mF, JRows::kStatues, kStatueHandlers);
    PlaceItems(kItems);
    mGateHO.LoadElements("properties\\SceneJ_HO.xml", GetSelfPtr());
    // The search reports its end through this binding. mJ1OnHoCompletedDel sets mHODone, without
    // which a click on the gate would enter the search again.
    mGateHO.SetOnFinished(nsFunctionInfo::Bind(&TLocationJ::mJ1OnHoCompletedDel, this));
}

void TLocationJ::AddHints()
{
    using K = eHintKind;
    sSubGame* j1 = &mSubGameJ1;
    // Each piece picked up (10, 30, ...), then set on the statue of its colour (20, 40, ...), in the pieces' order.
    static const int kStatueOfPiece[kPieces] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
    std::vector<sHintStep> steps;
    std::vector<int> allSet;
    for (int piece = 1; piece <= kPieces; ++piece) {
        const std::string item = StrFormat("Piece%d", piece);
        // Piece 3 gets steps 50 and 60, piece 10 gets 190 and 200, so these numbers stay below the
        // gate's 300.
        steps.push_back({piece * 20 - 10, K::Pick, j1, item, "", 1, {}});
        steps.push_back({piece * 20, K::Use, j1, item, StatueName(kStatueOfPiece[piece - 1]), 1, {}});
        allSet.push_back(piece * 20);
    }
    const std::string gate = JRows::kJ1[JRows::J1Gate].mName;
    // Waits for all ten placements. The large count lets the step outlast many clicks; mGateHint
    // keeps its handle so that mJ1OnHoCompletedDel can set the count to 0.
    steps.push_back({300, K::Click, j1, "", gate, 9999, allSet, {}, &mF.mGateHint});
    steps.push_back({310, K::Click, j1, "", gate, 1, {300}});
    AddHintSteps(steps);
}

// ---------------------------------------------------------------- saved state

template <class Archive>
void TLocationJ::Fields(Archive& ar)
{
    // The same sequence writes and reads, so its order is the save's format: a field moved or
    // inserted here would make stored games read wrongly.
    ar & mF.mJ1Gate & mF.mJ1Trace & mF.mGatePointer & mF.mGateHint;
    for (int32_t& missing : mF.mPiecesMissing)
        ar & missing;
    for (bool& done : mF.mObservationDone)
        ar & done;
    ar & mF.mHODone & mF.mTraceShown & mF.mReliefsObserved & mF.mPiecesPlaced;
    Sync(ar, mGateHO);
}

// ---------------------------------------------------------------- observations

void TLocationJ::mJ1ReliefClick(ActiveObject& relief)
{
    // One flag serves all three reliefs: whichever is clicked first gives the observation.
    if (mF.mReliefsObserved)
        return;
    mF.mReliefsObserved = true;
    // In place of the relief's own description.
    ShowMessage("", 0, kFade);
    const MivoVector2 at = relief.GetPosition();
    RevealObservation(at.x, at.y, "J", JTexts::kReliefsNote.mId, JTexts::kReliefsNote.mId, JTexts::kReliefsHint.mId,
                      kFade);
}

void TLocationJ::mJ1Observation(ActiveObject& statue)
{
    // A name that is no statue's gives -1 and so 0 here, which the range check refuses.
    const int number = StatueColour(statue.GetName()) + 1;
    if (number < 1 || number > kStatues)
        return;
    // Neighbours share a pair: statues 1 and 2 give 0, 11 and 12 give 5. The note and the done
    // flag belong to the pair but the text to the single statue, so the second of a pair shows its
    // own words as a plain message.
    const int pair = (number - 1) / 2;
    const std::string text = SceneText(StrFormat("Observation%d", number));
    if (mF.mObservationDone[pair]) {
        ShowMessage(text, 0, kFade);
        return;
    }
    const MivoVector2 at = statue.GetPosition();
    const std::string note = StrFormat("J1_OBS_NOTE_%d", pair + 1);
    RevealObservation(at.x, at.y, "J", note, note, text, kFade);
    mF.mObservationDone[pair] = true;
}

// ---------------------------------------------------------------- statues and pieces

eUseResult TLocationJ::mJ1StatUse(ActiveObject& statue, std::shared_ptr<Item>& item)
{
    // Asked before the colour, so statues 8 to 12, which take no piece, warn off the machete too.
    if (WarnIfItem(item, "Machete", "MacheteStatuteWarning", false))
        return UseWrongItem;
    const int colour = StatueColour(statue.GetName());
    if (colour < 0 || colour >= kColours)
        return UseNotHandled;
    // mJ1PieceFun changes nothing when the held item is not the piece asked for, so both pieces of
    // a colour can be tried in turn.
    for (int piece : PiecesOfColour(colour))
        if (piece != 0 && mJ1PieceFun(item, piece, colour))
            return UseDone;
    return UseNotHandled;
}

bool TLocationJ::mJ1PieceFun(std::shared_ptr<Item>& item, int piece, int colour)
{
    if (!item || item->GetName() != StrFormat("Piece%d", piece) || colour < 0 || colour >= kColours)
        return false;
    // Read before the reset below, after which there is no item to ask.
    const MivoVector2 at = item->GetPosition();
    SpawnParticleClip(kPieceParticles, at.x, at.y);
    // Used up: off the cursor and out of the inventory.
    item.reset();
    StartFader(StrFormat("_root.PieceEnd%d", piece), 0.0f, false);
    // An accepted piece is gone, so the count rises once for each and equals kPieces just once, at
    // the tenth.
    if (++mF.mPiecesPlaced == kPieces) {
        SetVisible("_root.Gate1", true);
        StartFader("_root.Gate1", 0.0f, false);
        if (mF.mJ1Gate && mF.mJ1Gate->GetButton())
            mF.mJ1Gate->GetButton()->SetOverCursor(kGateCursor);
        if (mCriticalMoments)
            ShowTimedMessage(mCriticalMoments);
    }
    // Colour 0 starts at 2: piece 1 leaves 1, piece 10 leaves 0 and starts the fader of
    // "_root.Color0". These clips count from 0, the statues from 1.
    if (--mF.mPiecesMissing[colour] == 0) {
        StartFader(StrFormat("_root.Color%d", colour), 0.0f, false);
        if (mF.mJ1Gate)
            mF.mJ1Gate->SetHint("");
    }
    PlaySound(kPieceSound, 0, 1.0, false, 0.0f, false);
    return true;
}

// Bound to nothing (the pieces go onto the statues); kept because saved handler tables name it.
eUseResult TLocationJ::mJ1IPhoneItemUse(ActiveObject& slot, std::shared_ptr<Item>& item)
{
    if (WarnIfItem(item, "Machete", "MacheteStatuteWarning", false))
        return UseWrongItem;
    const int n = NumberAfter(slot.GetName(), kSlotPrefix);
    // Stricter than the statues: the numbers must be equal, so Piece8 goes into J1IPhone8 but not
    // into J1IPhone3, though both have colour 1.
    if (!item || n < 1 || NumberAfter(item->GetName(), "Piece") != n)
        return UseNotHandled;
    if (!mJ1PieceFun(item, n, PieceSlotColour(slot.GetName())))
        return UseNotHandled;
    slot.SetEnabled(false);
    return UseDone;
}

// ---------------------------------------------------------------- the gate and its search

eUseResult TLocationJ::mJ1GateUse(ActiveObject& /*gate*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteGateWarning");
}

void TLocationJ::mJ1GateClick(ActiveObject& /*gate*/)
{
    // The gate's click has three stages: nothing before the tenth piece, then the search until it
    // is done, then the way on.
    if (mF.mPiecesPlaced != kPieces)
        return;
    if (!mF.mHODone) {
        EnterSearch(mGateHO);
        return;
    }
    mJ1NextLevelTry();
}

void TLocationJ::mJ1OnHoCompletedDel()
{
    LeaveSearch(mGateHO, mSubGameJ1);
    mF.mGatePointer = AddMinigamePointer("Mini1", mF.mJ1Gate, true);
    SetVisible("_root.Gate2", false);
    if (Scene* scene = GetScene())
        if (const std::shared_ptr<ClipBase> gate = scene->GetClip("_root.Gate1")) {
            StartMove(gate->GetTransform(), 0.0f, -100.0f, 1.0f, 0.0f, true);
            PlaySound(kGateSound, 0, 1.0, true, 1.0f, false);
        }
    mF.mHODone = true;
    if (mF.mGateHint)
        mF.mGateHint->SetCount(0);
    // The search left the items off: they come back when the HUD is in its inventory layout again.
    ReturnToInventoryLayout(1);
}

// ---------------------------------------------------------------- the trace and the way on

void TLocationJ::mJ1TraceClick(ActiveObject& trace)
{
    mJ1ShowTrace(trace, false);
}

void TLocationJ::mJ1ShowTrace(ActiveObject& object, bool automatic)
{
    // The trace can be revealed once: its handler goes and it is disabled and hidden, whether the
    // player clicked it or mJ1NextLevelTry showed it.
    if (object.GetClickHandler())
        object.SetClickHandler(nullptr);
    object.SetEnabled(false);
    object.SetVisible(false);
    mF.mTraceShown = true;
    const MivoVector2 at = object.GetPosition();
    RevealTrace(at.x, at.y, "J", JTexts::kSignHint.mId, JTexts::kTraceNote.mId, SceneText("Trace1Hint"), kFade,
                automatic);
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationJ::mJ1StartButtonFader, this), 0.0f, 2.0f);
}

void TLocationJ::mJ1StartButtonFader()
{
    StartFader("_root.ChildrenTraceImg", 0.0f, false);
}

void TLocationJ::mJ1NextLevelTry()
{
    // A trace the player has already seen lets the gate lead on at once; otherwise it is revealed
    // first, so nobody leaves J without it.
    if (mF.mTraceShown) {
        mJ1NextLevel();
        return;
    }
    if (mF.mJ1Trace)
        mJ1ShowTrace(*mF.mJ1Trace, true);
    // The hand-over waits for the player to click the trace's message away.
    mHintEndAction = nsFunctionInfo::Bind(&TLocationJ::mJ1NextLevel, this);
}

void TLocationJ::mJ1NextLevel()
{
    // A second call during the hand-over would save again and build another labyrinth.
    if (IsLeaving())
        return;
    StopSound(kGateSound, false);
    SaveState();
    auto labyrinth = std::make_shared<TLabirynth>(GetLocationApp());
    labyrinth->SetLevelFile(TLabirynth::kSecondLevel);
    // The member is set only when the hand-over was accepted, so GetLabyrinth stays as it was
    // after a refusal.
    if (HandOverThroughLabyrinth(kNextClassName, labyrinth))
        mLabyrinth = labyrinth;
}

// Handlers are registered by name and the save's table refers to those names, so renaming a method
// here also changes what a stored game looks for.
MIVO_REGISTER_HANDLER(TLocationJ, mJ1ReliefClick);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1Observation);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1StatUse);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1PieceFun);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1GateClick);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1GateUse);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1TraceClick);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1ShowTrace);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1StartButtonFader);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1OnHoCompletedDel);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1NextLevelTry);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1NextLevel);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1OnHoCompleted);
MIVO_REGISTER_HANDLER(TLocationJ, mJ1IPhoneItemUse);

namespace {
// Constructing this object during static initialisation ties the class name to a factory; the
// variable itself is not used again.
const LocationRegistrar kLocationJRow(TLocationJ::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationJ>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationJ, "TLocationJ")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationJ)
