/*
 * Builds a list of NameTable values, one for each owner, from the game's own constants, row arrays
 * and briefly constructed location and board objects. GameNameTables drives it: FrontEnd,
 * LocationTable, MemoBoard and Minigames each return fresh tables, and later passes add more names
 * to them. Those passes find their table again by comparing mOwner, so a table whose owner matches
 * nothing is passed over silently. Splitting a minigame into instances has to come last, because
 * it removes the table under the shared name and copies whatever that table holds by then.
 */
#include "support/GameNameTables.h"

#include "support/SourceNames.h"

#include "game/core/HOSubgame.h"
#include "game/core/HudTexts.h"
#include "game/core/SearchTexts.h"
#include "game/core/MenuWidget.h"
#include "game/core/SettingsDialog.h"
#include "game/core/SoundIds.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/NotebookScreen.h"
#include "game/frontend/NotebookTexts.h"
#include "game/frontend/TrophyTable.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationARows.h"
#include "game/locations/LocationATexts.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationBRows.h"
#include "game/locations/LocationBTexts.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationDRows.h"
#include "game/locations/LocationDTexts.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationERows.h"
#include "game/locations/LocationETexts.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationFRows.h"
#include "game/locations/LocationFTexts.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationGRows.h"
#include "game/locations/LocationGTexts.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationHRows.h"
#include "game/locations/LocationHTexts.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationIRows.h"
#include "game/locations/LocationITexts.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationJRows.h"
#include "game/locations/LocationJTexts.h"
#include "game/locations/LocationK.h"
#include "game/locations/LocationKRows.h"
#include "game/locations/LocationKTexts.h"
#include "game/locations/LocationLRows.h"
#include "game/locations/LocationL.h"
#include "game/locations/LocationLTexts.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/HiddenMatchingTexts.h"
#include "game/minigames/LabLevel.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/LabirynthTexts.h"
#include "game/minigames/MemoBoard.h"
#include "game/profile/CommonTexts.h"
#include "game/minigames/MemoBoardTexts.h"
#include "game/minigames/MinigameBase.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/OrderTexts.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RiddleGameTexts.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/RotateTexts.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/SlidersTexts.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TrapTexts.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/TwoMatchingTexts.h"
#include "game/minigames/Wheels2DTexts.h"

#include <algorithm>
#include <memory>

namespace Mivo {
namespace {

// Walks a list that ends at a row with a null mName, so a list passed here needs that closing row.
// A null pointer counts as an empty list and adds nothing.
void AddItems(NameTable& table, const sItemDescriptor* items)
{
    for (const sItemDescriptor* row = items; row != nullptr && row->mName != nullptr; ++row)
        table.Add(eNameKind::Definition, row->mDef);
}

// The objects of a location's rows header: each one's clip and definition, every member of a family.
void AddRow(NameTable& table, const char* parent, const std::string& name, const std::string& def)
{
    // The clip is recorded by its path, parent and name joined by a dot: parent "A" and name "b"
    // give "A.b". The definition goes in as it stands, without the parent.
    table.Add(eNameKind::Clip, std::string(parent) + "." + name);
    table.Add(eNameKind::Definition, def);
}

// The array's length is deduced from its type, so this takes real arrays and not pointers. No row
// is treated as an end marker: all N rows are added.
template <size_t N>
void AddRows(NameTable& table, const sSceneRow (&rows)[N])
{
    for (const sSceneRow& row : rows)
        AddRow(table, row.mParent, row.mName, row.mDef);
}

// A family is a numbered run of objects described by one row, whose mName and mDef are format
// patterns that both take the number.
template <size_t N>
void AddFamilies(NameTable& table, const sSceneFamily (&families)[N])
{
    // Both ends of the range are included: mFirst 1 and mLast 3 give the numbers 1, 2 and 3, so
    // three clips and three definitions. A family whose mFirst is above its mLast adds nothing.
    for (const sSceneFamily& family : families)
        for (int number = family.mFirst; number <= family.mLast; ++number)
            AddRow(table, family.mParent, StrFormat(family.mName, number), StrFormat(family.mDef, number));
}

// The items of a rows header: each one's definition.
void AddItemRows(NameTable& table, const sItemDescriptor& item)
{
    // A single item is added without looking at its mName, unlike the rows of an array below.
    table.Add(eNameKind::Definition, item.mDef);
}

// Takes item arrays with or without a closing row. A row with a null mName is skipped and the loop
// goes on, whereas AddItems stops there: for the rows a, null, b this adds a and b, AddItems only
// a.
template <size_t N>
void AddItemRows(NameTable& table, const sItemDescriptor (&items)[N])
{
    for (const sItemDescriptor& row : items)
        if (row.mName != nullptr)
            table.Add(eNameKind::Definition, row.mDef);
}

// Lets one call mix single items and arrays. The fold calls AddItemRows once per argument, from
// left to right, and overload resolution prefers the single-item or the array form for each, since
// both are more specific than this one. An argument of another type would match only this template
// again and recurse without end, so a new kind of argument needs its own overload.
template <class... Items>
void AddItemRows(NameTable& table, const Items&... items)
{
    (AddItemRows(table, items), ...);
}

// The texts of a texts header: each one's id.
template <size_t N>
void AddTextRows(NameTable& table, const sTextRow (&texts)[N])
{
    // Only the ids are collected; a row's other fields play no part here.
    for (const sTextRow& row : texts)
        table.Add(eNameKind::Text, row.mId);
}

// A location's cutscene notes: the notebook takes those numbered after the prefix, the first at least.
void AddCutsceneNotes(NameTable& table, const char* prefix)
{
    // The prefix "X" gives the id "X1". Higher numbers are not recorded, so a location with three
    // notes and one with a single note get the same entry.
    table.Add(eNameKind::Text, std::string(prefix) + "1");
}

// The rows each location builds its objects and places its items from, and the texts it names.
void AddLocationRows(std::vector<NameTable>& tables)
{
    // Tables are matched by class name and not by position, so the vector may hold other tables in
    // any order; those fit no branch and stay as they are. A new location needs a branch here for
    // its items and another below for its objects and texts.
    for (NameTable& table : tables) {
        if (table.mOwner == TLocationA::kClassName)
            AddItemRows(table, ARows::kChestKey, ARows::kShedKey, ItemRows::kMachete);
        // Single items and whole arrays stand side by side in these calls; the variadic
        // AddItemRows sorts them out by type.
        if (table.mOwner == TLocationB::kClassName)
            AddItemRows(table, BRows::kLooseItems, BRows::kWhiteCrystal, BRows::kOrangeCrystal, BRows::kGreenCrystal,
                        BRows::kToothStone);
        if (table.mOwner == TLocationD::kClassName)
            AddItemRows(table, DRows::kBlackRuby, DRows::kRubies, DRows::kWheel);
        // The machete's row is shared: it comes from ItemRows and is listed for this location as
        // well as for TLocationA, apart from the entry LocationTable makes when a description sets
        // mGivesMachete.
        if (table.mOwner == TLocationE::kClassName)
            AddItemRows(table, ERows::kE1StartItems, ItemRows::kMachete, ERows::kRockItem, ERows::kE2StartItems,
                        ERows::kBetterRockItem, ERows::kBowlWaterItem, ERows::kRootStickItem, ERows::kE3StartItems,
                        ERows::kFigureItem, ERows::kAxeItem, ERows::kE4SearchItems, ERows::kFruitsItem,
                        ERows::kE5SearchItems);
        if (table.mOwner == TLocationF::kClassName)
            AddItemRows(table, FRows::kLooseItems, FRows::kGoldItems, FRows::kOil, FRows::kSilverKey, FRows::kGoldKeyA,
                        FRows::kGoldKeyB);
        if (table.mOwner == TLocationG::kClassName)
            AddItemRows(table, GRows::kLever, GRows::kCrank, GRows::kRope, GRows::kHiddenObjects, GRows::kFigures);
        if (table.mOwner == TLocationH::kClassName)
            AddItemRows(table, HRows::kH1Items, HRows::kH2Items, HRows::kKeyH2, HRows::kKeyH1, HRows::kStatute,
                        HRows::kSmallKey, HRows::kGemsItem, HRows::kGems);
        if (table.mOwner == TLocationI::kClassName)
            AddItemRows(table, IRows::kLongPlank, IRows::kStalsAll, IRows::kThinRoots, IRows::kThickRoot,
                        IRows::kStones, IRows::kBoards);
        if (table.mOwner == TLocationJ::kClassName)
            AddItemRows(table, JRows::kItems);
        if (table.mOwner == TLocationK::kClassName)
            AddItemRows(table, KRows::kFigureItems, KRows::kEssenceItems);
        if (table.mOwner == TLocationL::kClassName)
            AddItemRows(table, LRows::kKey, LRows::kPincers, LRows::kDoorHandle);
        // From here on the branches add the scene objects and the texts. They are separate from
        // the item branches above, so a location's table passes through two matching branches, and
        // the order between them does not matter because both only add.
        if (table.mOwner == TLocationA::kClassName) {
            AddRows(table, ARows::kA);
            AddTextRows(table, ATexts::kA);
        }
        if (table.mOwner == TLocationB::kClassName) {
            AddRows(table, BRows::kGate);
            AddRows(table, BRows::kHiding);
            AddRows(table, BRows::kEyes);
            AddRows(table, BRows::kSymbols);
            AddTextRows(table, BTexts::kB);
        }
        if (table.mOwner == TLocationG::kClassName) {
            AddRows(table, GRows::kFigureSlots);
            AddRows(table, GRows::kG1);
            // Families have their own row type with a number range, so they go through
            // AddFamilies, which expands them to one clip and one definition per number.
            AddFamilies(table, GRows::kG1Families);
            AddRows(table, GRows::kG2);
            AddTextRows(table, GTexts::kG1);
            AddTextRows(table, GTexts::kG2);
            // The constant is a prefix and not a finished id, which is why it does not go through
            // AddTextRows.
            AddCutsceneNotes(table, GTexts::kCutsceneNotes);
        }
        if (table.mOwner == TLocationD::kClassName) {
            AddRows(table, DRows::kD1);
            AddRows(table, DRows::kBoard);
            AddRows(table, DRows::kD2);
            AddRows(table, DRows::kD3);
            AddFamilies(table, DRows::kFamilies);
            AddTextRows(table, DTexts::kCommon);
            AddTextRows(table, DTexts::kD1);
            AddTextRows(table, DTexts::kD2);
            AddTextRows(table, DTexts::kD3);
            AddCutsceneNotes(table, DTexts::kCutsceneNotes);
        }
        if (table.mOwner == TLocationE::kClassName) {
            AddRows(table, ERows::kE1Table);
            // kE1Button is a single row and not an array. The braces make a one-element array of
            // it, from which AddRows deduces N as 1.
            AddRows(table, {ERows::kE1Button});
            AddRows(table, ERows::kE1Gates);
            AddRows(table, ERows::kE1);
            AddRows(table, ERows::kE2);
            AddRows(table, ERows::kE3Statues);
            AddRows(table, ERows::kE3);
            AddRows(table, ERows::kE4);
            AddRows(table, ERows::kE5);
            AddTextRows(table, ETexts::kE1Ways);
            AddTextRows(table, ETexts::kE1Notes);
            AddTextRows(table, ETexts::kStarts);
            AddCutsceneNotes(table, ETexts::kCutsceneNotes);
        }
        if (table.mOwner == TLocationF::kClassName) {
            AddRows(table, FRows::kF1);
            AddTextRows(table, FTexts::kF1);
        }
        if (table.mOwner == TLocationH::kClassName) {
            AddRows(table, HRows::kH1);
            AddRows(table, HRows::kH2);
            AddRows(table, HRows::kH3);
            AddTextRows(table, HTexts::kH1);
            AddTextRows(table, HTexts::kH2);
            AddTextRows(table, HTexts::kH3);
            AddCutsceneNotes(table, HTexts::kCutsceneNotes);
        }
        if (table.mOwner == TLocationI::kClassName) {
            AddRows(table, IRows::kI1);
            AddRows(table, IRows::kI2);
            // Another single row, wrapped in braces for the same reason as kE1Button.
            AddRows(table, {IRows::kPlankTrigg});
            AddRows(table, IRows::kI3);
            AddTextRows(table, ITexts::kI1);
            AddTextRows(table, ITexts::kI2);
            AddTextRows(table, ITexts::kI3);
            AddCutsceneNotes(table, ITexts::kCutsceneNotes);
        }
        if (table.mOwner == TLocationJ::kClassName) {
            AddRows(table, JRows::kJ1);
            AddFamilies(table, JRows::kJ1Families);
            AddTextRows(table, JTexts::kJ1);
        }
        if (table.mOwner == TLocationK::kClassName) {
            AddRows(table, KRows::kK1);
            AddFamilies(table, KRows::kK1Families);
            AddRows(table, KRows::kK2);
            AddRows(table, KRows::kK3);
            AddTextRows(table, KTexts::kK1);
            AddTextRows(table, KTexts::kK2);
            AddTextRows(table, KTexts::kK3);
        }
        if (table.mOwner == TLocationL::kClassName) {
            AddRows(table, LRows::kL1);
            AddTextRows(table, LTexts::kL1);
        }
    }
}

// Groups and atlases arrive as two separate lists because they are recorded under different kinds.
// Either list may be empty, and then adds nothing.
void AddGroups(NameTable& table, const std::vector<const char*>& groups, const std::vector<const char*>& atlases)
{
    for (const char* group : groups)
        table.Add(eNameKind::Group, group);
    for (const char* atlas : atlases)
        table.Add(eNameKind::Atlas, atlas);
}

// What every location tells the frame: its scenes, texts, critical moments, loose items, resource groups and
// atlases (its minigames' too) and its playlist, under its class name.
NameTable LocationTable(TLocationBase& location)
{
    // Works through the base class, so one body serves all locations: the class name, description
    // and group lists come from the object passed in.
    NameTable table;
    table.mOwner = location.GetClassName();
    // A reference into what the location hands out, so it is used only while the location is
    // alive, which the caller sees to.
    const TLocationBase::sLocationDesc& desc = location.GetDesc();
    // The list is assigned to the table first and extended there. The description is const and is
    // left untouched by the HUD's file.
    table.mSceneFiles = desc.mSceneFiles;
    // The HUD's scene is over every location.
    table.mSceneFiles.push_back(TMenuWidget::kHudFile);
    table.mTextFiles = desc.mLocalizedFiles;
    table.Add(eNameKind::File, desc.mCriticalMoments);
    // These are the items of the location's description, in a list closed by a null name. The
    // items from the rows headers are added later by AddLocationRows.
    AddItems(table, desc.mItems);
    if (desc.mGivesMachete)
        table.Add(eNameKind::Definition, TLocationBase::kMachete.mDef);
    // The same two lists are handed to both calls below, and AddGroups runs once after them, so it
    // must stay behind the second call for the minigames' groups and atlases to be included.
    TLocationBase::NameList groups, atlases;
    location.GetResourceGroups(groups, atlases);
    location.GetMinigameResourceGroups(groups, atlases);
    AddGroups(table, groups, atlases);
    // A location's playlist goes by its class name, so the owner doubles as the playlist's name
    // here. Changing how owners are written would change the playlist looked for.
    table.Add(eNameKind::Playlist, table.mOwner);
    table.Add(eNameKind::Sound, TLocationBase::kNextLocationSound);
    // The cutscene's scene is recorded as a plain file and not in mSceneFiles, as the minigames do
    // with their question scenes.
    table.Add(eNameKind::File, TLocationBase::kCutsceneScene);
    return table;
}

// Makes a location only to question it: T needs a default constructor and TLocationBase as a base.
// The inner call picks the overload above, because this one takes no arguments, and the location
// is destroyed once the table is built.
template <class T>
NameTable LocationTable()
{
    T location;
    return LocationTable(location);
}

// Collects what belongs to no single location or minigame: sounds, manifests, shared text files,
// the menu, profile, notebook and settings scenes, and the trophies. Its owner is a descriptive
// label and not a class name, so none of the passes in this file that match owners touches this
// table.
NameTable FrontEnd()
{
    NameTable table;
    table.mOwner = "front end";
    // Every sound the game plays, from their one list (sounds are global: any table may hold them).
    for (const char* sound : Snd::kAll)
        table.Add(eNameKind::Sound, sound);
    // These sounds are known only by the start of their names, so each prefix goes into mFamilies
    // instead of being added as one complete sound name.
    for (const char* prefix : Snd::kFamilies)
        table.mFamilies.push_back({eNameKind::Sound, prefix, ""});
    for (const std::string& manifest : GameManifests())
        table.Add(eNameKind::File, manifest);
    table.Add(eNameKind::File, kSetListFile);
    for (const std::string& file : CommonTextFiles())
        table.Add(eNameKind::File, file);
    // This assigns the whole list, so any scene file added to the table earlier would be lost.
    // Further scenes belong in the braces or after this statement.
    table.mSceneFiles = {ChooseProfileWidget::kSceneFile, TMenuScreen::kSceneFile, TMenuWidget::kHudFile,
                         NotebookScreen::kSceneFile, SettingsDialog::kSceneFile};
    table.mTextFiles.push_back(NotebookScreen::kTextsFile);
    AddTextRows(table, NotebookTexts::kNotebook);
    AddTextRows(table, NotebookTexts::kLocationNames);
    table.mTextFiles.push_back(HOSubgame::kTutorialFile);
    // The lessons' texts the camp begins, which later locations show again.
    AddTextRows(table, ATexts::kTutorial);
    AddTextRows(table, HudTexts::kHud);
    AddTextRows(table, SearchTexts::kLesson);
    // The title, the pointer's hover text and the save notices (the memory board's lesson is its own table's).
    AddTextRows(table, CommonTexts::kCommon);
    AddTextRows(table, CommonTexts::kNotWritten);
    AddTextRows(table, CommonTexts::kNotWrittenOnClose);
    table.Add(eNameKind::Group, NotebookScreen::kGroup);
    table.Add(eNameKind::Atlas, NotebookScreen::kAtlas);
    // The playlist's name is spelled out here and not taken from a constant, so it has to be kept
    // in step by hand if the playlist is renamed.
    table.Add(eNameKind::Playlist, "TMenuScreen");
    table.Add(eNameKind::Particle, TakeUseGamesBase::kHighlightParticle);
    // Each trophy contributes three names of two kinds: its icon as an image, its title and its
    // description as texts.
    for (const TrophyTableRow& row : GetTrophyTable()) {
        table.Add(eNameKind::Image, row.mIconId);
        table.Add(eNameKind::Text, row.mTitleId);
        table.Add(eNameKind::Text, row.mDescriptionId);
    }
    return table;
}

// The memory board is built by hand instead of through LocationTable, since its names come from
// its own constants and not from a location description. A board object is still made, because its
// groups and atlases come from a member call.
NameTable MemoBoard()
{
    NameTable table;
    table.mOwner = TMemoBoard::kClassName;
    TMemoBoard board;
    TLocationBase::NameList groups, atlases;
    board.GetResourceGroups(groups, atlases);
    AddGroups(table, groups, atlases);
    table.Add(eNameKind::Playlist, TMemoBoard::kClassName);
    table.Add(eNameKind::Definition, ItemRows::kHiddenCrystal.mDef);
    // This one text is taken from the common texts by its id, while the rows of MemoTexts::kC are
    // added as a whole.
    table.Add(eNameKind::Text, CommonTexts::kMemoTutPickupGems.mId);
    AddTextRows(table, MemoTexts::kC);
    table.Add(eNameKind::Particle, TMemoBoard::kHoleHintParticle);
    return table;
}

// The frame every minigame derives from, and each minigame's own names.
std::vector<NameTable> Minigames()
{
    // Each block below has its own t, so nothing carries over from one minigame to the next. A
    // table has to be pushed at the end of its block, or its names are lost with it.
    std::vector<NameTable> tables;
    {
        NameTable t;
        // A label and not a class name: this table holds the two sounds from TMinigameBase once,
        // so the minigames' own tables do not repeat them.
        t.mOwner = "minigame frame";
        t.Add(eNameKind::Sound, TMinigameBase::kStartSound);
        t.Add(eNameKind::Sound, TMinigameBase::kFinishSound);
        tables.push_back(t);
    }
    {
        NameTable t;
        t.mOwner = HiddenMatchingElements::kClassName;
        t.mSceneFiles = {HiddenMatchingElements::kSceneFile};
        t.mTextFiles = {HiddenMatchingElements::kTextsFile};
        AddTextRows(t, HiddenMatchingTexts::kTexts);
        t.Add(eNameKind::Level, HiddenMatchingElements::kLevelsFile);
        t.Add(eNameKind::File, HiddenMatchingElements::kQuestionScene);
        t.Add(eNameKind::Group, HiddenMatchingElements::kGroup);
        t.Add(eNameKind::Atlas, HiddenMatchingElements::kAtlas);
        t.Add(eNameKind::Clip, HiddenMatchingElements::kBoard);
        for (const char* image : {HiddenMatchingElements::kLidImage, HiddenMatchingElements::kHoleImage,
                                  HiddenMatchingElements::kFaceImage})
            t.Add(eNameKind::Image, image);
        // The images are numbered from 1 up to and including kSymbols: the prefix "s" with
        // kSymbols at 3 would give "s1", "s2" and "s3".
        for (int i = 1; i <= HiddenMatchingElements::kSymbols; ++i)
            t.Add(eNameKind::Image, HiddenMatchingElements::kSymbolImagePrefix + std::to_string(i));
        tables.push_back(t);
    }
    {
        NameTable t;
        t.mOwner = TLabirynth::kClassName;
        t.mSceneFiles = {TLabirynth::kSceneFile};
        t.mTextFiles = {TLabirynth::kPropertiesFile};
        t.Add(eNameKind::Level, TLabirynth::kDefaultLevel);
        t.Add(eNameKind::Level, TLabirynth::kSecondLevel);
        t.Add(eNameKind::File, TLabirynth::kQuestionScene);
        t.Add(eNameKind::Group, TLabirynth::kGroup);
        t.Add(eNameKind::Atlas, TLabirynth::kAtlas);
        t.Add(eNameKind::Image, TLabirynth::kTileset);
        AddTextRows(t, LabTexts::kTexts);
        // The moving and reset sounds are constants of cLabLevel and not of TLabirynth, but they
        // are filed under the labyrinth's owner.
        t.Add(eNameKind::Sound, cLabLevel::kSoundMoving);
        t.Add(eNameKind::Sound, cLabLevel::kSoundReset);
        tables.push_back(t);
    }
    {
        NameTable t;
        t.mOwner = TH1OrderGame::kClassName;
        t.mSceneFiles = {TH1OrderGame::kSceneFile};
        t.mTextFiles = {TH1OrderGame::kTextsFile};
        AddTextRows(t, OrderTexts::kTexts);
        t.Add(eNameKind::File, TH1OrderGame::kQuestionScene);
        t.Add(eNameKind::Image, TH1OrderGame::kCursorImage);
        t.Add(eNameKind::Particle, TH1OrderGame::kWaterSparkle);
        tables.push_back(t);
    }
    {
        // No scene file is set here, because each riddle brings its own. SplitInstances later adds
        // it, along with the riddle's text file, which joins the common texts named here.
        NameTable t;
        t.mOwner = TRiddleGame::kClassName;
        t.mTextFiles = {TRiddleGame::kCommonTexts};
        AddTextRows(t, RiddleGameTexts::kCommon);
        t.Add(eNameKind::File, TRiddleGame::kQuestionScene);
        t.Add(eNameKind::Group, TRiddleGame::kGroup);
        t.Add(eNameKind::Atlas, TRiddleGame::kAtlas);
        t.Add(eNameKind::Image, TRiddleGame::kToothImage);
        t.Add(eNameKind::Font, TRiddleGame::kAnswerFont);
        t.Add(eNameKind::Font, TRiddleGame::kQuestionFont);
        for (const char* sound : {TRiddleGame::kSwitchSound, TRiddleGame::kLevelSound, TRiddleGame::kNewRiddleSound,
                                  TRiddleGame::kTeethSound})
            t.Add(eNameKind::Sound, sound);
        t.Add(eNameKind::Particle, TRiddleGame::kHintParticle);
        tables.push_back(t);
    }
    {
        // Here too the scene is left to SplitInstances. The text file is the same for all
        // instances, so it is set once and copied into each.
        NameTable t;
        t.mOwner = TRotateGame::kClassName;
        t.mTextFiles = {TRotateGame::kTexts};
        AddTextRows(t, RotateTexts::kTexts);
        t.Add(eNameKind::File, TRotateGame::kQuestionScene);
        t.Add(eNameKind::Group, TRotateGame::kGroup);
        t.Add(eNameKind::Atlas, TRotateGame::kAtlas);
        for (const char* sound :
             {TRotateGame::kTurnSound, TRotateGame::kResetSound, TRotateGame::kOilSound, TRotateGame::kStageSound})
            t.Add(eNameKind::Sound, sound);
        t.Add(eNameKind::Particle, TRotateGame::kResetParticle);
        t.Add(eNameKind::Particle, TRotateGame::kHintParticle);
        tables.push_back(t);
    }
    {
        NameTable t;
        t.mOwner = SlidersMinigame::kClassName;
        t.mSceneFiles = {SlidersMinigame::kSceneFile};
        t.mTextFiles = {SlidersMinigame::kTextsFile};
        AddTextRows(t, SlidersTexts::kTexts);
        t.Add(eNameKind::File, SlidersMinigame::kQuestionScene);
        t.Add(eNameKind::Group, SlidersMinigame::kGroup);
        t.Add(eNameKind::Atlas, SlidersMinigame::kAtlas);
        // The instances the locations launch, each with its stages.
        for (const char* instance : {TLocationB::kSlidersInstance, TLocationI::kSlidersInstance})
            for (int stage = 1; stage <= SlidersMinigame::kStages; ++stage)
                t.Add(eNameKind::Level, std::string(SlidersMinigame::kLevelPrefix) + instance + "_" +
                                            std::to_string(stage) + ".xml");
        tables.push_back(t);
    }
    {
        NameTable t;
        t.mOwner = TrapMiniGame::kClassName;
        t.mSceneFiles = {TrapMiniGame::kSceneFile};
        t.mTextFiles = {TrapMiniGame::kStringsFile};
        t.Add(eNameKind::Group, TrapMiniGame::kGroup);
        t.Add(eNameKind::Atlas, TrapMiniGame::kAtlas);
        AddTextRows(t, TrapTexts::kTexts);
        // The scene texts contribute the variables they are tied to, while the rows of kTexts
        // above contribute text ids.
        for (const TrapTexts::sSceneText& text : TrapTexts::kSceneTexts)
            t.Add(eNameKind::Variable, text.mVar);
        tables.push_back(t);
    }
    {
        NameTable t;
        t.mOwner = TwoMatchingMinigame::kClassName;
        t.mSceneFiles = {TwoMatchingMinigame::kSceneFile};
        t.mTextFiles = {TwoMatchingMinigame::kPropertiesFile};
        AddTextRows(t, TwoMatchingTexts::kTexts);
        t.Add(eNameKind::File, TwoMatchingMinigame::kQuestionScene);
        t.Add(eNameKind::Group, TwoMatchingMinigame::kGroup);
        t.Add(eNameKind::Atlas, TwoMatchingMinigame::kAtlas);
        tables.push_back(t);
    }
    return tables;
}

// The instances of a minigame whose scene (and texts) the launching location chooses: one table each, with
// the minigame's names.
struct sInstance {
    const char* mOwner;
    std::vector<std::string> mSceneFiles;
    std::vector<std::string> mTextFiles;
};

// Replaces the first table of the given owner by one table per instance, appended at the end of
// the vector. With three instances, one table goes and three come, so the vector grows by two. An
// empty instance list would simply remove the table.
void SplitInstances(std::vector<NameTable>& tables, const std::string& owner, const std::vector<sInstance>& instances)
{
    auto found = std::find_if(tables.begin(), tables.end(), [&owner](const NameTable& t) { return t.mOwner == owner; });
    // With no such table the vector is left as it was and no instance is made; the caller is not
    // told.
    if (found == tables.end())
        return;
    // The copy has to be taken before the erase, which destroys the element and leaves the
    // iterator invalid.
    const NameTable shared = *found;
    tables.erase(found);
    for (const sInstance& instance : instances) {
        NameTable t = shared;
        t.mOwner = instance.mOwner;
        // The instance's files go behind the shared ones and do not replace them, so a riddle's
        // table ends up with the common texts first and its own text file second.
        t.mSceneFiles.insert(t.mSceneFiles.end(), instance.mSceneFiles.begin(), instance.mSceneFiles.end());
        t.mTextFiles.insert(t.mTextFiles.end(), instance.mTextFiles.begin(), instance.mTextFiles.end());
        tables.push_back(std::move(t));
    }
}

// Turns a riddle's bare name into the path of its localized texts: "Riddle_D" gives
// "properties\localized\Riddle_D.xml".
std::string RiddleTexts(const char* riddle)
{
    return std::string("properties\\localized\\") + riddle + ".xml";
}

} // namespace

// Runs in a fixed order: make the tables, add the rows, add the names found in the sources, then
// split. sourceRoot matters only to the scan of the sources.
std::vector<NameTable> GameNameTables(const std::string& sourceRoot)
{
    std::vector<NameTable> tables = {FrontEnd(),
                                     LocationTable<TLocationA>(),
                                     LocationTable<TLocationB>(),
                                     MemoBoard(),
                                     LocationTable<TLocationD>(),
                                     LocationTable<TLocationE>(),
                                     LocationTable<TLocationF>(),
                                     LocationTable<TLocationG>(),
                                     LocationTable<TLocationH>(),
                                     LocationTable<TLocationI>(),
                                     LocationTable<TLocationJ>(),
                                     LocationTable<TLocationK>(),
                                     LocationTable<TLocationL>()};
    // The vector returned by Minigames lives until the loop ends, so its tables can be moved out
    // instead of copied.
    for (NameTable& t : Minigames())
        tables.push_back(std::move(t));
    // Needs the location tables to be in place already, since it adds to existing tables and makes
    // none.
    AddLocationRows(tables);
    // Must run before the loop below and before the splits. Minigames makes no table for the
    // wheels, so until this call there is none to receive their texts or to be split. The minigame
    // tables also still carry their class names at this point, which the splits replace.
    AddGameSourceNames(tables, sourceRoot);
    // The wheels' table is the source scanner's; their texts join it.
    for (NameTable& t : tables)
        if (t.mOwner == "TMinigameWheels2D")
            AddTextRows(t, WheelsTexts::kTexts);
    // As the locations launch them.
    SplitInstances(tables, TRiddleGame::kClassName,
                   {{"TRiddleGame D", {"properties\\SceneRiddle_D.xml"}, {RiddleTexts("Riddle_D")}},
                    {"TRiddleGame F", {"properties\\SceneRiddle_F.xml"}, {RiddleTexts("Riddle_F")}},
                    {"TRiddleGame G", {"properties\\SceneRiddle_G.xml"}, {RiddleTexts("Riddle_G")}}});
    // One table becomes four, which differ only in owner and scene. The second list of each is
    // empty because the rotate game's texts are already in the shared table.
    SplitInstances(tables, TRotateGame::kClassName,
                   {{"TRotateGame A", {TLocationA::kRotateFile}, {}},
                    {"TRotateGame H", {"properties/SceneH_Rotate1.xml"}, {}},
                    {"TRotateGame I", {TLocationI::kRotateScene}, {}},
                    {"TRotateGame L", {TLocationL::kRotateScene}, {}}});
    // The owner is written out here and in the loop above, and both must match the name the
    // scanner gives the table. The wheels' texts were added before this call, so both copies carry
    // them.
    SplitInstances(tables, "TMinigameWheels2D",
                   {{"TMinigameWheels2D D", {"properties\\SceneWheels2D_D.xml"}, {}},
                    {"TMinigameWheels2D K", {"properties\\SceneWheels2D_K.xml"}, {}}});
    return tables;
}

} // namespace Mivo
