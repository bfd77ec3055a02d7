// Archive operations of the value types, compiled here once for every archive the game opens.
#include "resources/ArchiveSupport.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#ifdef QM_BOOST_WSERIALIZATION
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#endif
#include <boost/serialization/nvp.hpp>

namespace {

// Each serialize template both saves and loads: with boost's & operator an output archive writes
// the member and an input archive overwrites it, so the two directions cannot drift apart. The
// macro at the end instantiates these bodies and the check value for the archive classes in use,
// which lets other files get by with the header's declarations. The order of the members is the
// format: binary archives store no names, while XML archives write the names as tags and compare
// them on reading. Reordering or renaming members therefore breaks existing data.
const char* const kMatrix3Names[9] = {"m00", "m01", "m02", "m10", "m11", "m12", "m20", "m21", "m22"};
// Entry i is named by row i / 4 and column i % 4, so m[6] is stored as "m12". The 3x3 table
// divides by 3, which makes its m[5] "m12".
const char* const kMatrix4Names[16] = {"m00", "m01", "m02", "m03", "m10", "m11", "m12", "m13",
                                       "m20", "m21", "m22", "m23", "m30", "m31", "m32", "m33"};

} // namespace

namespace Mivo {

template <class Archive>
void ArchiveCheckValue(Archive& ar) {
    // A local copy, because the archive needs something it can write into: saving sends the
    // constant out, loading replaces it with what the data holds.
    uint32_t value = kArchiveCheckValue;
    ar& boost::serialization::make_nvp("check", value);
    // When saving, the first operand is false and nothing is compared. When loading, a difference
    // shows that the reads before it went out of step with the data. The thrown value is an int,
    // so a handler for std::exception does not catch it.
    if (Archive::is_loading::value && value != kArchiveCheckValue)
        throw 0;
}

} // namespace Mivo

namespace boost {
namespace serialization {

// The version goes unused here and below: the header marks these types object_serializable, so no
// version is stored and older data with other members could not be told apart.
template <class Archive>
void serialize(Archive& ar, Mivo::MivoVector2& v, const unsigned int) {
    ar& make_nvp("x", v.x);
    ar& make_nvp("y", v.y);
}

template <class Archive>
void serialize(Archive& ar, Mivo::MivoVector3& v, const unsigned int) {
    ar& make_nvp("x", v.x);
    ar& make_nvp("y", v.y);
    ar& make_nvp("z", v.z);
}

template <class Archive>
void serialize(Archive& ar, Mivo::MivoMatrix3& m, const unsigned int) {
    // The elements go out one by one under their own names, not as an array, so no element count
    // stands before them.
    for (int i = 0; i < 9; ++i)
        ar& make_nvp(kMatrix3Names[i], m.m[i]);
}

template <class Archive>
void serialize(Archive& ar, Mivo::MivoTransform2D& t, const unsigned int) {
    for (int i = 0; i < 9; ++i)
        ar& make_nvp(kMatrix3Names[i], t.m[i]);
    // Scale and rotation are stored beside the matrix and come back as they were saved; nothing is
    // recomputed from the nine elements on loading.
    ar& make_nvp("mScaleX", t.mScaleX);
    ar& make_nvp("mScaleY", t.mScaleY);
    ar& make_nvp("mRotRad", t.mRotRad);
}

template <class Archive>
void serialize(Archive& ar, ::cMatrix4x4& m, const unsigned int) {
    for (int i = 0; i < 16; ++i)
        ar& make_nvp(kMatrix4Names[i], m.m[i]);
}

template <class Archive>
void serialize(Archive& ar, Mivo::Color& c, const unsigned int) {
    ar& make_nvp("mRed", c.mRed);
    ar& make_nvp("mGreen", c.mGreen);
    ar& make_nvp("mBlue", c.mBlue);
    ar& make_nvp("mAlpha", c.mAlpha);
}

// One body for both rectangle types, with T deciding how the four members are stored. The
// overloads below name float and int because those are the signatures the header declares.
template <class Archive, class T>
void SerializeRect(Archive& ar, Mivo::TRect<T>& r) {
    ar& make_nvp("mX", r.mX);
    ar& make_nvp("mY", r.mY);
    ar& make_nvp("mWidth", r.mWidth);
    ar& make_nvp("mHeight", r.mHeight);
}

template <class Archive>
void serialize(Archive& ar, Mivo::TRect<float>& r, const unsigned int) {
    SerializeRect(ar, r);
}

template <class Archive>
void serialize(Archive& ar, Mivo::TRect<int>& r, const unsigned int) {
    SerializeRect(ar, r);
}

template <class Archive>
void serialize(Archive& ar, Mivo::TPoint<int>& p, const unsigned int) {
    ar& make_nvp("mX", p.mX);
    ar& make_nvp("mY", p.mY);
}

template <class Archive>
void serialize(Archive& ar, Mivo::TPoint<float>& p, const unsigned int) {
    ar& make_nvp("mX", p.mX);
    ar& make_nvp("mY", p.mY);
}

} // namespace serialization
} // namespace boost

// A new value type needs a line here besides its declaration and its MIVO_ARCHIVE_VALUE_TYPE line
// in the header; otherwise its users compile and then fail to link.
#define MIVO_INSTANTIATE_ARCHIVE(A)                                                                    \
    template void Mivo::ArchiveCheckValue<A>(A&);                                                      \
    template void boost::serialization::serialize<A>(A&, Mivo::MivoVector2&, const unsigned int);      \
    template void boost::serialization::serialize<A>(A&, Mivo::MivoVector3&, const unsigned int);      \
    template void boost::serialization::serialize<A>(A&, Mivo::MivoMatrix3&, const unsigned int);      \
    template void boost::serialization::serialize<A>(A&, Mivo::MivoTransform2D&, const unsigned int);  \
    template void boost::serialization::serialize<A>(A&, ::cMatrix4x4&, const unsigned int);           \
    template void boost::serialization::serialize<A>(A&, Mivo::Color&, const unsigned int);            \
    template void boost::serialization::serialize<A>(A&, Mivo::TRect<float>&, const unsigned int);     \
    template void boost::serialization::serialize<A>(A&, Mivo::TRect<int>&, const unsigned int);       \
    template void boost::serialization::serialize<A>(A&, Mivo::TPoint<int>&, const unsigned int);      \
    template void boost::serialization::serialize<A>(A&, Mivo::TPoint<float>&, const unsigned int);

// The same holds for an archive class that is not listed here.
MIVO_INSTANTIATE_ARCHIVE(boost::archive::binary_iarchive)
MIVO_INSTANTIATE_ARCHIVE(boost::archive::binary_oarchive)
MIVO_INSTANTIATE_ARCHIVE(boost::archive::xml_iarchive)
MIVO_INSTANTIATE_ARCHIVE(boost::archive::xml_oarchive)
// The wide archives live in boost's wserialization library, which the build links when it defines this.
#ifdef QM_BOOST_WSERIALIZATION
MIVO_INSTANTIATE_ARCHIVE(boost::archive::xml_wiarchive)
MIVO_INSTANTIATE_ARCHIVE(boost::archive::xml_woarchive)
#endif
