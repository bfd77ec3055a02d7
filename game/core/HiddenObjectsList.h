// HiddenObjectsList: the panel of things to find in a hidden-object scene. A picked item of a listed type pulses
// in place, flies into the panel beside its entry and is counted there; found entries are struck out or
// recoloured; the search is timed, and quick misclicks throw the pointer away.
#pragma once

#include "base/Color.h"
#include "base/MivoVector.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <boost/serialization/split_member.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Font;
class Image;
class Item;
class Scene;
class TakeUseGamesBase;

extern const char* const SND_COMMON_HO_START;
extern const char* const SND_COMMON_HO_FINISH;
extern const char* const SOUND_PENALTY;

class HiddenObjectsList : public TRenderable {
public:
    using Action = std::function<void()>;

    // One entry: a text id, the item type that counts for it, how many are wanted and found.
    struct sHiddenType {
        std::string mLabel;
        std::string mType;
        int32_t mCount = 0;
        int32_t mFound = 0;
        // As last drawn; not saved.
        std::wstring mText;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };
    // An item pulsing where it was picked.
    struct sSizingItem {
        std::shared_ptr<Item> mItem;
        float mTime = 0.0f;
        int32_t mIndex = 0;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };
    // An item flying to its entry.
    struct sFloatingItem {
        std::shared_ptr<Item> mItem;
        // Relative to the list's position.
        MivoVector2 mTarget;
        float mScale = 1.0f;
        // The entry it counts for; not saved (a load gives each flight the first open entry of its type).
        int32_t mIndex = -1;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    // Seconds an item pulses before it flies.
    static constexpr float kPulseTime = 2.0f;
    // Misclicks further apart than this start the count again.
    static constexpr float kMisclickPause = 2.0f;
    static constexpr int kMisclicksForPenalty = 4;
    static constexpr float kPenaltyTime = 1.0f;

    // For loading, and for lists without an owner.
    explicit HiddenObjectsList(const std::string& name = std::string());
    HiddenObjectsList(const std::shared_ptr<TakeUseGamesBase>& owner, const std::string& name);
    // A list destroyed while its search runs reports it abandoned.
    ~HiddenObjectsList() override;

    // Empty without an owner; otherwise the list, registered with its owner.
    static std::shared_ptr<HiddenObjectsList> Create(const std::shared_ptr<TakeUseGamesBase>& owner,
                                                     const std::string& name);

    // Class-wide: the font of the entries, the stroke over found ones, the panel area.
    static void SetFont(Font* font) { sFont = font; }
    static Font* GetFont() { return sFont; }
    static void SetCrossOutImage(const std::string& imageId);
    static Image* GetCrossOutImage() { return sCrossOut; }
    static void SetPanelSize(int width, int height);
    static int GetPanelWidth() { return sPanelWidth; }
    static int GetPanelHeight() { return sPanelHeight; }

    // ---- entries

    void AddHiddenType(const std::string& label, const std::string& type, int count);
    // One more of the label's entry, or a new entry of one.
    void AddHiddenObject(const std::string& label, const std::string& type);
    void AddHiddenItem(const std::string& label, const std::string& type) { AddHiddenObject(label, type); }

    // ---- the search

    // Starts the search and its stopwatch; nothing once finished.
    void Start();
    void Refresh() { Start(); }
    // Ends the search; complete: found, else abandoned.
    void Finish(bool complete);
    // Takes a picked item for the first entry of its type that still wants one; the caller's pointer is
    // emptied then. False for an item no entry wants, or before the search runs.
    bool TryPickItem(std::shared_ptr<Item>& item);
    // Counts an object found by a click for the first entry of the type that still wants one.
    bool CountFound(const std::string& type);
    // A mouse release in the scene; four quick ones throw the pointer.
    virtual void OnMisclick();
    // The owner scene's frame: the pulses, the flights and the misclick clock.
    void UpdateF(float dt);
    // As a clip's content the list only draws: its owner runs its frame.
    void Update(float /*dt*/) override {}
    // Columns, spacing and text origin from the entries and the panel area.
    void Arrange();
    // Drops the entries, the items on their way and the completion handler.
    virtual void Clear();

    // Scripts bind it by name: hides or shows the panel; the search goes on.
    void mSetActive(bool active);

    // ---- drawing

    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const MivoTransform2D& m) override;

    // ---- setters and queries

    void SetRowsPerColumn(int rows);
    void SetEntriesPerColumn(int rows) { SetRowsPerColumn(rows); }
    void SetColumnSpacing(int spacing) { mColumnSpacing = spacing; }
    void SetTextOrigin(int x, int y) { mTextOrigin = MivoVector2(static_cast<float>(x), static_cast<float>(y)); }
    void SetDrawBackground(bool draw) { mDrawBackground = draw; }
    void SetBackground(bool draw) { SetDrawBackground(draw); }
    void SetOnAllFound(const Action& action) { mOnAllFound = action; }
    void SetStrikeOut(bool strike) { mStrikeOut = strike; }
    void SetRecolourFound(bool recolour) { mRecolourFound = recolour; }
    void SetFoundColor(const Color& color) { mFoundColor = color; }
    void SetTextColor(const Color& color) { mTextColor = color; }
    void SetStrikeOffset(int offset) { mStrikeOffset = offset; }
    void SetShowCounts(bool show) { mShowCounts = show; }
    void SetExtraText(const std::string& text) { mExtraText = text; }

    int GetColumnCount() const;
    // The widest text of the column in pixels; -1 for a column without entries.
    int GetColumnWidth(int column) const;
    int GetTotalWidth() const;
    // Where an entry's text starts (x) and its baseline (y), relative to the list's position.
    MivoVector2 GetEntryPosition(int index) const;
    // The label's text as drawn, with the counter when one is shown.
    std::wstring GetEntryText(const sHiddenType& entry) const;

    const std::string& GetName() const { return mName; }
    const std::vector<sHiddenType>& GetTypes() const { return mTypes; }
    const std::vector<sFloatingItem>& GetFlying() const { return mFlying; }
    const std::vector<sSizingItem>& GetPulsing() const { return mPulsing; }
    int GetRemaining() const { return mRemaining; }
    int GetClickCount() const { return mClickCount; }
    float GetClickTimer() const { return mClickTimer; }
    int GetRowsPerColumn() const { return mRowsPerColumn; }
    int GetColumnSpacing() const { return mColumnSpacing; }
    MivoVector2 GetTextOrigin() const { return mTextOrigin; }
    MivoVector2 GetPosition() const { return mPosition; }
    bool IsActive() const { return mActive; }
    bool IsStarted() const { return mStarted; }
    bool IsFinished() const { return mFinished; }
    bool IsArranged() const { return mArranged; }
    bool GetDrawBackground() const { return mDrawBackground; }
    bool GetStrikeOut() const { return mStrikeOut; }
    const Color& GetFoundColor() const { return mFoundColor; }
    const std::string& GetExtraText() const { return mExtraText; }
    const Action& GetOnAllFound() const { return mOnAllFound; }
    std::shared_ptr<TakeUseGamesBase> GetOwner() const { return mOwner.lock(); }
    std::shared_ptr<Scene> GetScene() const { return mScene.lock(); }
    std::shared_ptr<HiddenObjectsList> GetSelf() const { return mSelf.lock(); }

private:
    // How many items are on their way to the entry.
    int CountPending(int index) const;
    // The first entry of the type that still wants an item, items on their way counted; -1 when none does.
    int FindOpenEntry(const std::string& type, bool countPending) const;
    void ThrowPointer();
    void UpdatePulsing(float dt);
    void UpdateFlying(float dt);
    // Lands a flight: its entry counts the item; the last landing finishes the search.
    void Land(size_t flight);

    MivoVector2 mPosition;
    MivoVector2 mTextOrigin;
    std::vector<sHiddenType> mTypes;
    std::vector<sFloatingItem> mFlying;
    std::vector<sSizingItem> mPulsing;
    int32_t mRemaining;
    int32_t mClickCount;
    int32_t mRowsPerColumn;
    int32_t mColumnSpacing;
    int32_t mStrikeOffset;
    bool mStrikeOut;
    bool mRecolourFound;
    bool mActive;
    bool mStarted;
    bool mFinished;
    bool mShowCounts;
    bool mDrawBackground;
    Action mOnAllFound;
    std::string mExtraText;
    Color mTextColor;
    Color mFoundColor;
    std::string mName;
    std::weak_ptr<TakeUseGamesBase> mOwner;
    std::weak_ptr<HiddenObjectsList> mSelf;
    float mClickTimer;
    std::weak_ptr<Scene> mScene;
    bool mArranged;

    static Font* sFont;
    static Image* sCrossOut;
    static int sPanelWidth;
    static int sPanelHeight;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::HiddenObjectsList, "HiddenObjectsList")
