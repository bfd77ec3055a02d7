// TLocationJ: the courtyard. Ten coloured pieces go onto the statues of their colours; the tenth shows the gate,
// behind which lies a search; when it is done the gate opens, the child's trace is revealed, and the open gate
// leads through the second labyrinth to location K.
#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/LocationBase.h"
#include "game/locations/LocationJRows.h"
#include "game/core/SoundIds.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class ActiveObject;
class Item;
class MinigamePointer;

class TLocationJ : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationJ";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr int kColours = 7;
    static constexpr int kPieces = 10;
    static constexpr int kStatues = 12;
    static constexpr const char* kGateSound = Snd::SOUND_GATE_MOVE;
    static constexpr const char* kPieceSound = Snd::SND_MJ_PIECE_OK;
    static constexpr const char* kPieceParticles = "PAR_MACRO_J_ELEMENT_FIT";
    static constexpr const auto& kItems = JRows::kItems;

    // Without an application, a location save's surrogate.
    explicit TLocationJ(MivoAppBase* app = nullptr);
    ~TLocationJ() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void OnItemPicked() override;

    // The statue's colour: its number after "J1Statute" minus one; -1 for another name.
    static int StatueColour(const std::string& objectName);
    // The colour a piece slot "J1IPhone<n>" stands for (the statue table's colour of piece n); -1 for none.
    static int PieceSlotColour(const std::string& objectName);
    // The colour's pieces in the order they are tried; 0 ends the list.
    static const std::array<int, 2>& PiecesOfColour(int colour);

    // ---- handlers, registered by name
    void mJ1ReliefClick(ActiveObject& relief);
    void mJ1Observation(ActiveObject& statue);
    eUseResult mJ1StatUse(ActiveObject& statue, std::shared_ptr<Item>& item);
    bool mJ1PieceFun(std::shared_ptr<Item>& item, int piece, int colour);
    void mJ1GateClick(ActiveObject& gate);
    eUseResult mJ1GateUse(ActiveObject& gate, std::shared_ptr<Item>& item);
    void mJ1TraceClick(ActiveObject& trace);
    void mJ1ShowTrace(ActiveObject& object, bool automatic);
    void mJ1StartButtonFader();
    void mJ1OnHoCompletedDel();
    void mJ1NextLevelTry();
    void mJ1NextLevel();
    // Nothing binds it: it stays because the save's table of handlers names it.
    void mJ1OnHoCompleted() {}
    eUseResult mJ1IPhoneItemUse(ActiveObject& slot, std::shared_ptr<Item>& item);

    sSubGame& SubGameJ1() { return mSubGameJ1; }
    HOSubgame& GateSearch() { return mGateHO; }
    const std::shared_ptr<ActiveObject>& GetGate() const { return mF.mJ1Gate; }
    const std::shared_ptr<ActiveObject>& GetTrace() const { return mF.mJ1Trace; }
    const std::shared_ptr<MinigamePointer>& GetGatePointer() const { return mF.mGatePointer; }
    const HintPtr& GetGateHint() const { return mF.mGateHint; }
    const std::array<int32_t, 12>& GetPiecesMissing() const { return mF.mPiecesMissing; }
    const std::array<bool, 6>& GetObservationsDone() const { return mF.mObservationDone; }
    bool IsSearchDone() const { return mF.mHODone; }
    bool IsTraceShown() const { return mF.mTraceShown; }
    bool AreReliefsObserved() const { return mF.mReliefsObserved; }
    int32_t GetPiecesPlaced() const { return mF.mPiecesPlaced; }
    const std::shared_ptr<TLabirynth>& GetLabyrinth() const { return mLabyrinth; }

    // The saved fields with their start values, in the save's order; the search's own fields follow them.
    struct sSavedFields {
        std::shared_ptr<ActiveObject> mJ1Gate;
        std::shared_ptr<ActiveObject> mJ1Trace;
        std::shared_ptr<MinigamePointer> mGatePointer;
        HintPtr mGateHint;
        // Pieces still missing per colour; the places after the seventh colour stay 0.
        std::array<int32_t, 12> mPiecesMissing{{2, 2, 2, 1, 1, 1, 1}};
        std::array<bool, 6> mObservationDone{};
        bool mHODone = false;
        bool mTraceShown = false;
        bool mReliefsObserved = false;
        int32_t mPiecesPlaced = 0;
    };

protected:
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    sSubGame mSubGameJ1;
    HOSubgame mGateHO;
    // The labyrinth of the hand-over, once it began; never saved.
    std::shared_ptr<TLabirynth> mLabyrinth;
    sSavedFields mF;
};

} // namespace Mivo
