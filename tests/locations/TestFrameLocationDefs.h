// The test frame location's archive body, export key, own-state fields, handler names and factory row. Included
// by exactly one .cpp of a test program.
#pragma once

#include "TestFrameLocation.h"

#include "bindings/FunctionInfoRecord.h"
#include "game/frontend/LocationFactory.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

namespace Mivo {

inline void TTestFrameLocation::WriteState(boost::archive::binary_oarchive& ar)
{
    ar << mBellRung << mBells << mBell;
    mSearch.Save(ar);
}

inline void TTestFrameLocation::ReadState(boost::archive::binary_iarchive& ar)
{
    ar >> mBellRung >> mBells >> mBell;
    mSearch.Load(ar);
}

MIVO_REGISTER_HANDLER(TTestFrameLocation, mBellClick);
MIVO_REGISTER_HANDLER(TTestFrameLocation, mNextClick);
MIVO_REGISTER_HANDLER(TTestFrameLocation, mChestClick);
MIVO_REGISTER_HANDLER(TTestFrameLocation, mGateClick);
MIVO_REGISTER_HANDLER(TTestFrameLocation, mChimeTrigger);
MIVO_REGISTER_HANDLER(TTestFrameLocation, mSearchDone);

namespace {
const LocationRegistrar kTestFrameRow(TTestFrameLocation::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TTestFrameLocation>(app); });
}

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TTestFrameLocation, "TTestFrameLocation")
