// The names of E's scene objects and scene files: TLocationE builds its objects from these rows and qm-data
// writes E's scenes from them. Plain data only (see SceneRows.h).
#pragma once

#include "game/locations/SceneRows.h"

namespace Mivo {
namespace ERows {

// By sub-scene: E1 to E5.
constexpr const char* kSceneFiles[] = {"properties\\SceneE1.xml", "properties\\SceneE2.xml",
                                       "properties\\SceneE3.xml", "properties\\SceneE4.xml",
                                       "properties\\SceneE5.xml"};

// E1 in the build's order: the trees and the table, the button's item slot, the gates, then the rest.
enum eE1Table : int { E1Tree1, E1Tree2, E1Tree3, E1Table, kE1TableCount };
constexpr sSceneRow kE1Table[kE1TableCount] = {
    {"_root", "E1Tree1", "E1Tree1Def"},
    {"_root", "E1Tree2", "E1Tree2Def"},
    {"_root", "E1Tree3", "E1Tree3Def"},
    {"_root", "E1Table", "E1TableDef"},
};
constexpr sSceneRow kE1Button = {"_root", "E1Button", "E1ButtonDef"};
enum eE1Gates : int { E1Gate1, E1Gate2, E1Gate3, kE1GatesCount };
constexpr sSceneRow kE1Gates[kE1GatesCount] = {
    {"_root", "E1Gate1", "E1Gate1Def"},
    {"_root", "E1Gate2", "E1Gate2Def"},
    {"_root", "E1Gate3", "E1Gate3Def"},
};
enum eE1 : int {
    E1Lianas,
    E1GotoE2,
    E1Root,
    E1Stones,
    E1Fruits,
    E1Rock01,
    E1Rock02,
    E1Footprints,
    E1Branch,
    kE1Count
};
constexpr sSceneRow kE1[kE1Count] = {
    {"_root", "E1Lianas", "E1LianasDef"},
    {"_root", "E1GotoE2", "E1GotoE2Def"},
    {"_root", "E1Root", "E1RootDef"},
    {"_root", "E1Stones", "E1StonesDef"},
    {"_root", "E1Fruits", "E1FruitsDef"},
    {"_root", "E1Rock01", "E1Rock01Def"},
    {"_root", "E1Rock02", "E1Rock02Def"},
    {"_root", "E1Footprints", "E1FootprintsDef"},
    {"_root", "E1Branch", "E1BranchDef"},
};

enum eE2 : int { E2Balance, E2Root, E2Tree, E2Stream, E2GotoE1, E2Rim, E2Rock01, E2Rock02, E2Rock03, kE2Count };
constexpr sSceneRow kE2[kE2Count] = {
    {"_root", "E2Balance", "E2BalanceDef"},
    {"_root", "E2Root", "E2RootDef"},
    {"_root", "E2Tree", "E2TreeDef"},
    {"_root", "E2Stream", "E2StreamDef"},
    {"_root", "E2GotoE1", "E2GotoE1Def"},
    {"_root", "E2Rim", "E2RimDef"},
    // Named as E1's rocks; nothing refers to them.
    {"_root", "E1Rock01", "E2Rock01Def"},
    {"_root", "E1Rock02", "E2Rock02Def"},
    {"_root", "E1Rock03", "E2Rock03Def"},
};

// E3's statues first, each in its own clip ("Statute": the scene file names the statues so); then the rest.
enum eE3Statues : int { E3Statute1, E3Statute2, kE3StatuesCount };
constexpr sSceneRow kE3Statues[kE3StatuesCount] = {
    {"_root.S1", "E3Statute1", "E3Statute1Def"},
    {"_root.S2", "E3Statute2", "E3Statute2Def"},
};
enum eE3 : int { E3Cabinet, E3Pedestal, E3GotoE1, kE3Count };
constexpr sSceneRow kE3[kE3Count] = {
    {"_root", "E3Cabinet", "E3CabinetDef"},
    {"_root", "E3Pedestal", "E3PedestalDef"},
    {"_root", "E3GotoE1", "E3GotoE1Def"},
};

enum eE4 : int { E4StoneShelf1, E4StoneShelf2, E4GotoE1, kE4Count };
constexpr sSceneRow kE4[kE4Count] = {
    {"_root", "E4StoneShelf1", "E4StoneShelf1Def"},
    {"_root", "E4StoneShelf2", "E4StoneShelf2Def"},
    {"_root", "E4GotoE1", "E4GotoE1Def"},
};

enum eE5 : int { E5GotoE1, kE5Count };
constexpr sSceneRow kE5[kE5Count] = {
    {"_root", "E5GotoE1", "E5GotoE1Def"},
};

// The items, spelled once: the location places them and qm-data writes their definitions from these rows.
inline constexpr sItemDescriptor kE1StartItems[] = {
    {"Statute", "Statute", "StatuteDef"}, {"Scale", "Scale", "ScaleDef"}, {nullptr, nullptr, nullptr}};
inline constexpr sItemDescriptor kRockItem = {"Rock", "Rock", "RockDef"};
inline constexpr sItemDescriptor kE2StartItems[] = {
    {"Hammer", "Hammer", "HammerDef"}, {"Hat", "Hat", "HatDef"}, {nullptr, nullptr, nullptr}};
// The better rock is a rock by type: the button's slot takes both, the handlers tell them apart by name.
inline constexpr sItemDescriptor kBetterRockItem = {"BetterRock", "Rock", "BetterRockDef"};
inline constexpr sItemDescriptor kBowlWaterItem = {"BowlWater", "BowlWater", "BowlWaterDef"};
inline constexpr sItemDescriptor kRootStickItem = {"RootStick", "RootStick", "RootStickDef"};
inline constexpr sItemDescriptor kE3StartItems[] = {{"Bowl", "Bowl", "BowlDef"}, {nullptr, nullptr, nullptr}};
inline constexpr sItemDescriptor kFigureItem = {"Figure", "Figure", "FigureDef"};
inline constexpr sItemDescriptor kAxeItem = {"Axe", "Axe", "AxeDef"};
inline constexpr sItemDescriptor kE4SearchItems[] = {
    {"Bat1", "Bat", "Bat1Def"},       {"Bat2", "Bat", "Bat2Def"},       {"Bat3", "Bat", "Bat3Def"},
    {"Bird1", "Bird", "Bird1Def"},    {"Bird2", "Bird", "Bird2Def"},    {"Bird3", "Bird", "Bird3Def"},
    {"Spider1", "Spider", "Spider1Def"}, {"Spider2", "Spider", "Spider2Def"}, {"Spider3", "Spider", "Spider3Def"},
    {"Snake1", "Snake", "Snake1Def"}, {"Snake2", "Snake", "Snake2Def"}, {"Snake3", "Snake", "Snake3Def"},
    {nullptr, nullptr, nullptr}};
inline constexpr sItemDescriptor kFruitsItem = {"Fruits", "Fruits", "FruitsDef"};
inline constexpr sItemDescriptor kE5SearchItems[] = {
    {"R1", "R", "R1Def"},   {"R2", "R", "R2Def"},   {"R3", "R", "R3Def"},   {"R4", "R", "R4Def"},
    {"RR1", "RR", "RR1Def"}, {"RR2", "RR", "RR2Def"}, {"RR3", "RR", "RR3Def"}, {"RR4", "RR", "RR4Def"},
    {"G1", "G", "G1Def"},   {"G2", "G", "G2Def"},   {"G3", "G", "G3Def"},   {"G4", "G", "G4Def"},
    {"Y1", "Y", "Y1Def"},   {"Y2", "Y", "Y2Def"},   {"Y3", "Y", "Y3Def"},   {"Y4", "Y", "Y4Def"},
    {nullptr, nullptr, nullptr}};

} // namespace ERows
} // namespace Mivo
