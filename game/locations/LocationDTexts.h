// D's texts, spelled once: the game names them from these rows and qm-data writes D's localized workbooks (and the
// scene variables and hints that name them) from them. Plain data only (see TextRows.h).
#pragma once

#include "game/profile/TextRows.h"

namespace Mivo {
namespace DTexts {

// The texts the code names (the game's or qm-data's), each a row of a workbook's table below.
inline constexpr sTextRow kDUseMacheteFire = {"D_USE_MACHETE_FIRE", "There is nothing in the fire to take out."};
inline constexpr sTextRow kDUseMacheteScratch1 = {"D_USE_MACHETE_SCRATCH1",
                                                  "Scratching the wall further would ruin the marks."};
inline constexpr sTextRow kDUseMacheteScratch2 = {"D_USE_MACHETE_SCRATCH2", "The marks are read already."};
inline constexpr sTextRow kDUseMacheteAxis = {"D_USE_MACHETE_AXIS", "The axis wants a wheel, not a blade."};
inline constexpr sTextRow kDUseRubyAxis = {"D_USE_RUBY_AXIS", "A ruby does not fit on the axis."};
inline constexpr sTextRow kDUseMacheteCircle = {"D_USE_MACHETE_CIRCLE",
                                                "The stone circle does not give way to the machete."};
inline constexpr sTextRow kDUseMacheteCentralCircle = {"D_USE_MACHETE_CENTRAL_CIRCLE",
                                                       "The central circle is too hard to cut."};
inline constexpr sTextRow kDUseMacheteSkeleton = {"D_USE_MACHETE_SKELETON", "Let the dead rest."};
inline constexpr sTextRow kDUseMacheteReliefs = {"D_USE_MACHETE_RELIEFS", "The reliefs are worth more whole."};
inline constexpr sTextRow kDUseMacheteStonyPlate = {"D_USE_MACHETE_STONY_PLATE", "The plate is solid stone."};
inline constexpr sTextRow kDUseMacheteCubby = {"D_USE_MACHETE_CUBBY", "The cubby will not be forced open."};
inline constexpr sTextRow kDUseMachetePaintings = {"D_USE_MACHETE_PAINTINGS",
                                                   "Cutting the paintings would help nobody."};
inline constexpr sTextRow kDBlackRubyHint = {"D_BLACK_RUBY_HINT", "A ruby burnt black."};
inline constexpr sTextRow kDRubyHint = {"D_RUBY_HINT", "A red ruby."};
inline constexpr sTextRow kDWheelHint = {"D_WHEEL_HINT", "A stone wheel with teeth."};
inline constexpr sTextRow kDMacheteHint = {"D_MACHETE_HINT", "The machete."};
inline constexpr sTextRow kDCantUse = {"D_CANT_USE", "That does not help here."};
inline constexpr sTextRow kD1RubyChangeColor = {"D1_RUBY_CHANGE_COLOR", "The ruby darkens in the flames."};
inline constexpr sTextRow kD1FireHint = {"D1_FIRE_HINT", "A fire burns in the stone."};
inline constexpr sTextRow kD1FireHint2 = {"D1_FIRE_HINT2", "Something could be burnt in these fires."};
inline constexpr sTextRow kD1FireCantGetRuby = {"D1_FIRE_CANT_GET_RUBY", "Too hot to take out by hand."};
inline constexpr sTextRow kD1Trace1 = {"D1_TRACE1", "Scratches on the wall: someone counted days here."};
inline constexpr sTextRow kD1ScratchHint = {"D1_SCRATCH_HINT", "Fresh scratches. Someone passed here not long ago."};
inline constexpr sTextRow kD1ScratchObjectHint = {"D1_SCRATCH_OBJECT_HINT", "Scratches on the wall."};
inline constexpr sTextRow kD1WheelAlreadyInserted = {"D1_WHEEL_ALREADY_INSERTED",
                                                     "There is a wheel on this axis already."};
inline constexpr sTextRow kD1TableHint = {"D1_TABLE_HINT", "A stone board with four axes. Only one wheel is on it."};
inline constexpr sTextRow kD1TableHint2 = {"D1_TABLE_HINT2", "All the wheels are in place."};
inline constexpr sTextRow kD1ExitHint = {"D1_EXIT_HINT", "A heavy gate bars the way."};
inline constexpr sTextRow kD1GotoD2Hint = {"D1_GOTO_D2_HINT", "A passage to the left."};
inline constexpr sTextRow kD1GotoD3Hint = {"D1_GOTO_D3_HINT", "A passage further in."};
inline constexpr sTextRow kD1CircleHint = {"D1_CIRCLE_HINT", "A stone circle."};
inline constexpr sTextRow kD1CentralCircleHint = {"D1_CENTRAL_CIRCLE_HINT", "The circle at the middle of the board."};
inline constexpr sTextRow kD1AxisHint = {"D1_AXIS_HINT", "An axis of the board."};
inline constexpr sTextRow kD2Face2Hint2 = {"D2_FACE2_HINT2", "The face has two empty eyes."};
inline constexpr sTextRow kD2Face1Hint2 = {"D2_FACE1_HINT2", "The face has one empty eye."};
inline constexpr sTextRow kD2BadRuby = {"D2_BAD_RUBY", "The face rejects the red stone."};
inline constexpr sTextRow kD2GoodRuby = {"D2_GOOD_RUBY", "The black stone fits."};
inline constexpr sTextRow kD2FaceWork = {"D2_FACE_WORK", "The face looks back with black eyes."};
inline constexpr sTextRow kD2FaceHint = {"D2_FACE_HINT", "A stone face."};
inline constexpr sTextRow kD2Observation1 = {"D2_OBSERVATION1", "A skeleton in explorer's clothes."};
inline constexpr sTextRow kD2Observation2 = {"D2_OBSERVATION2", "The reliefs show faces with black eyes."};
inline constexpr sTextRow kD2SkeletonHint = {"D2_SKELETON_HINT", "Someone did not find the way out."};
inline constexpr sTextRow kD2SkeletonObjectHint = {"D2_SKELETON_OBJECT_HINT", "Old bones."};
inline constexpr sTextRow kD2ReliefsHint = {"D2_RELIEFS_HINT", "The reliefs tell of black eyes."};
inline constexpr sTextRow kD2ReliefsObjectHint = {"D2_RELIEFS_OBJECT_HINT", "Reliefs on the wall."};
inline constexpr sTextRow kD2StonyPlateHint = {"D2_STONY_PLATE_HINT", "A stony plate."};
inline constexpr sTextRow kD2CubbyHint = {"D2_CUBBY_HINT", "A small cubby with a lock."};
inline constexpr sTextRow kD2GotoD1Hint = {"D2_GOTO_D1_HINT", "Back to the fires."};
// The lesson waits for a click on the skeleton: it names it as its picture does.
inline constexpr sTextRow kATutorialHint8 = {
    "A_TUTORIAL_HINT_8", "Some things are worth a closer look. Click the old bones to note what you see."};
inline constexpr sTextRow kD3HoActivate = {"D3_HO_ACTIVATE", "Ten buttons are hidden in this room."};
inline constexpr sTextRow kD3CubbyHint = {"D3_CUBBY_HINT", "A cubby with closed doors."};
inline constexpr sTextRow kD3PaintingsHint = {"D3_PAINTINGS_HINT", "Old paintings."};
inline constexpr sTextRow kD3GotoD1Hint = {"D3_GOTO_D1_HINT", "Back to the fires."};

// The rows every sub-scene's workbook ends with (D1's before its cutscene's).
inline constexpr sTextRow kCommon[] = {
    kDUseMacheteFire, kDUseMacheteScratch1, kDUseMacheteScratch2, kDUseMacheteAxis, kDUseRubyAxis, kDUseMacheteCircle,
    kDUseMacheteCentralCircle, kDUseMacheteSkeleton, kDUseMacheteReliefs, kDUseMacheteStonyPlate, kDUseMacheteCubby,
    kDUseMachetePaintings, kDBlackRubyHint, kDRubyHint, kDWheelHint, kDMacheteHint, kDCantUse,
};

// Shown when the player asks "How to play" here: what the place is about, not how to solve it.
inline constexpr sTextRow kD1Start = {"D1_START",
                                      "A hall of fires, a stone board and a heavy gate. Find the way through."};

// D1.xml's own rows, in its order; qm-data adds the common rows and cutscene 3's after them.
inline constexpr sTextRow kD1[] = {
    kD1RubyChangeColor, kD1FireHint, kD1FireHint2, kD1FireCantGetRuby, kD1Trace1, kD1ScratchHint,
    kD1ScratchObjectHint, kD1WheelAlreadyInserted, kD1TableHint, kD1TableHint2, kD1ExitHint, kD1GotoD2Hint,
    kD1GotoD3Hint, kD1CircleHint, kD1CentralCircleHint, kD1AxisHint,
    kD1Start,
};

inline constexpr sTextRow kD2Start = {"D2_START", "A room of stone faces and old bones. Look at what its walls tell."};

// D2.xml's own rows; the common rows follow.
inline constexpr sTextRow kD2[] = {
    kD2Face2Hint2, kD2Face1Hint2, kD2BadRuby, kD2GoodRuby, kD2FaceWork, kD2FaceHint, kD2Observation1, kD2Observation2,
    kD2SkeletonHint, kD2SkeletonObjectHint, kD2ReliefsHint, kD2ReliefsObjectHint, kD2StonyPlateHint, kD2CubbyHint,
    kD2GotoD1Hint, kATutorialHint8,
    kD2Start,
};

inline constexpr sTextRow kD3Start = {"D3_START",
                                      "A room of old paintings and cubbies. Something here waits to be found."};

// D3.xml's own rows; qm-data adds the numbered buttons and the common rows after them.
inline constexpr sTextRow kD3[] = {
    kD3HoActivate, kD3CubbyHint, kD3PaintingsHint, kD3GotoD1Hint,
    kD3Start,
};

// The cutscene's notes for the notebook: the texts of this id with 1, 2, ... after it, as many as the data has.
inline constexpr const char* kCutsceneNotes = "CUTSCENE3_TEXT";

} // namespace DTexts
} // namespace Mivo
