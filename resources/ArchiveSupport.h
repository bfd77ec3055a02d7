// Archive operations of the engine's value types and the check value that guards archive sections.
// The operations are compiled once, in ArchiveSupport.cpp, for the archives the game uses: binary
// (location saves, particle descriptions), narrow XML (particles) and, when the build links boost's
// wserialization and defines QM_BOOST_WSERIALIZATION, wide XML (profiles, settings).
#pragma once

#include "base/Color.h"
#include "base/MivoMatrix.h"
#include "base/MivoTransform2D.h"
#include "base/MivoVector.h"
#include "base/TRect.h"

#include <boost/serialization/level.hpp>
#include <boost/serialization/tracking.hpp>

#include <cstdint>

namespace Mivo {

constexpr uint32_t kArchiveCheckValue = 0x12345678;

// Writes the check value, or reads one and throws the int 0 when it differs.
template <class Archive>
void ArchiveCheckValue(Archive& ar);
// The same, under the name the scene objects' saved forms use between their groups of members.
template <class Archive>
inline void CheckArchiveGuard(Archive& ar) {
    ArchiveCheckValue(ar);
}

} // namespace Mivo

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, Mivo::MivoVector2& v, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::MivoVector3& v, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::MivoMatrix3& m, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::MivoTransform2D& t, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, ::cMatrix4x4& m, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::Color& c, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::TRect<float>& r, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::TRect<int>& r, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::TPoint<int>& p, const unsigned int version);
template <class Archive>
void serialize(Archive& ar, Mivo::TPoint<float>& p, const unsigned int version);

} // namespace serialization
} // namespace boost

// Value types are written inline, never through pointers: no class information, no tracking.
#define MIVO_ARCHIVE_VALUE_TYPE(T)                                              \
    BOOST_CLASS_IMPLEMENTATION(T, boost::serialization::object_serializable) \
    BOOST_CLASS_TRACKING(T, boost::serialization::track_never)

MIVO_ARCHIVE_VALUE_TYPE(Mivo::MivoVector2)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::MivoVector3)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::MivoMatrix3)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::MivoTransform2D)
MIVO_ARCHIVE_VALUE_TYPE(cMatrix4x4)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::Color)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::TRect<float>)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::TRect<int>)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::TPoint<int>)
MIVO_ARCHIVE_VALUE_TYPE(Mivo::TPoint<float>)
