// TClipVar: the typed constructors and the saved form.
#include "scene/ClipVar.h"

#include "base/Utils.h"
#include "resources/ExportKeys.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <cstdio>

namespace Mivo {

// All three forms are filled at construction, so the getters never convert. The float loses
// precision for large integers: 16777217 stays exact as text and integer but becomes 16777216.0f.
TClipVar::TClipVar(int value) : mText(std::to_string(value)), mInt(value), mFloat(static_cast<float>(value)) {}

TClipVar::TClipVar(float value) : mInt(TruncateToInt(value)), mFloat(value)
{
    char text[64];
    // The longest finite float takes 47 characters here, sign and six decimals included, so it
    // fits; 0.5 gives "0.500000".
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    mText = text;
}

TClipVar::TClipVar(bool value) : mText(value ? "true" : "false"), mInt(value ? 1 : 0), mFloat(value ? 1.0f : 0.0f)
{
}

template <class Archive>
void TClipVar::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TClipContent>(*this);
    // All three forms are stored, so loading derives nothing.
    ar& boost::serialization::make_nvp("m_text", mText);
    ar& boost::serialization::make_nvp("m_int", mInt);
    ar& boost::serialization::make_nvp("m_float", mFloat);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TClipVar)

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TClipVar)
