// TPyxParticleSystemInfo: defaults, the saved form of every class version, and description files.
#include "scene/pyxParticleSystemInfo.h"

#include "base/Utils.h"
#include "resources/ArchiveSupport.h"
#include "resources/CollectionHead.h"
#include "scene/ArchiveBytes.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <cstddef>
#include <istream>
#include <sstream>
#include <type_traits>

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, PYX::pyxColor& c, const unsigned int)
{
    ar& make_nvp("r", c.r);
    ar& make_nvp("g", c.g);
    ar& make_nvp("b", c.b);
    ar& make_nvp("a", c.a);
}

template <class Archive>
void serialize(Archive& ar, PYX::pyxVector& v, const unsigned int)
{
    ar& make_nvp("x", v.x);
    ar& make_nvp("y", v.y);
}

} // namespace serialization
} // namespace boost

namespace PYX {

namespace {

// Item names of the colour keys and time periods before they were stored as arrays.
const char* const kColorItems[TPyxParticleSystemInfo::kMaxColors] = {"m_colors[0]", "m_colors[1]", "m_colors[2]",
                                                                     "m_colors[3]"};
const char* const kPeriodItems[TPyxParticleSystemInfo::kMaxColors - 2] = {"m_colTimePeriods[0]",
                                                                          "m_colTimePeriods[1]"};

// Longer than any texture or sound path.
constexpr std::size_t kMaxStringLength = 65536;

// Strings in the library's form. From a binary file the length is checked before any memory is taken, so
// that a damaged length cannot make the reader fill gigabytes before it fails.
template <class Archive>
void SerializeString(Archive& ar, const char* name, std::string& s)
{
    if constexpr (std::is_same_v<Archive, boost::archive::binary_iarchive>) {
        std::size_t length = 0;
        ar >> length;
        if (length > kMaxStringLength)
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
        s.resize(length);
        if (length > 0)
            ar.load_binary(&s[0], length);
    } else {
        ar& boost::serialization::make_nvp(name, s);
    }
}

// A point list in the library's form of a vector (class information as any class of version 0 has, count,
// item version, items), read with a bound on the count: a damaged count would otherwise have the reader
// build billions of points before it fails.
constexpr std::size_t kMaxPoints = 65536;

struct PointList {
    std::vector<Mivo::TPoint<int>>* mPoints;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int)
    {
        using boost::serialization::make_nvp;
        const boost::serialization::collection_size_type count = Mivo::LoadCollectionCount(ar);
        if (count > kMaxPoints)
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
        mPoints->resize(count);
        for (Mivo::TPoint<int>& point : *mPoints)
            ar >> make_nvp("item", point);
    }
};

template <class Archive>
void SerializePoints(Archive& ar, const char* name, std::vector<Mivo::TPoint<int>>& points)
{
    if constexpr (Archive::is_saving::value) {
        ar& boost::serialization::make_nvp(name, points);
    } else {
        PointList list{&points};
        ar >> boost::serialization::make_nvp(name, list);
    }
}

} // namespace

TPyxParticleSystemInfo::TPyxParticleSystemInfo()
    : nEmission(0.0f), fLifetime(0.0f), fParticleLifeMin(0.0f), fParticleLifeMax(0.0f), fDirection(0.0f),
      fSpread(0.0f), bRelative(false), fSpeedMin(0.0f), fSpeedMax(0.0f), fGravityMin(0.0f), fGravityMax(0.0f),
      fRadialAccelMin(0.0f), fRadialAccelMax(0.0f), fTangentialAccelMin(0.0f), fTangentialAccelMax(0.0f),
      fSizeStart(0.0f), fSizeEnd(0.0f), fSizeVar(0.0f), fSpinStart(0.0f), fSpinEnd(0.0f), fSpinVar(0.0f),
      m_colTimePeriods{0.0f, 0.0f}, m_colorsActive(0), fColorVar(0.0f), fAlphaVar(0.0f), mbAdditiveBlend(false),
      mPlayMode(0), mPlayTime(0.0f), m_emiterShape(0), m_shapeSizeA(0.0f), m_shapeSizeB(0.0f), m_loopedSound(false),
      m_delaySoundStart(0.0f)
{
}

template <class Archive>
void TPyxParticleSystemInfo::serialize(Archive& ar, const unsigned int version)
{
    using boost::serialization::make_nvp;
    SerializeString(ar, "mTextureName", mTextureName);
    if (version >= 3) {
        ar& make_nvp("nEmission", nEmission);
    } else {
        int emission = Mivo::TruncateToInt(nEmission);
        ar& make_nvp("emission", emission);
        nEmission = static_cast<float>(emission);
    }
    ar& make_nvp("fLifetime", fLifetime);
    ar& make_nvp("fParticleLifeMin", fParticleLifeMin);
    ar& make_nvp("fParticleLifeMax", fParticleLifeMax);
    ar& make_nvp("fDirection", fDirection);
    ar& make_nvp("fSpread", fSpread);
    ar& make_nvp("bRelative", bRelative);
    ar& make_nvp("fSpeedMin", fSpeedMin);
    ar& make_nvp("fSpeedMax", fSpeedMax);
    ar& make_nvp("fGravityMin", fGravityMin);
    ar& make_nvp("fGravityMax", fGravityMax);
    ar& make_nvp("fRadialAccelMin", fRadialAccelMin);
    ar& make_nvp("fRadialAccelMax", fRadialAccelMax);
    ar& make_nvp("fTangentialAccelMin", fTangentialAccelMin);
    ar& make_nvp("fTangentialAccelMax", fTangentialAccelMax);
    ar& make_nvp("fSizeStart", fSizeStart);
    ar& make_nvp("fSizeEnd", fSizeEnd);
    ar& make_nvp("fSizeVar", fSizeVar);
    ar& make_nvp("fSpinStart", fSpinStart);
    ar& make_nvp("fSpinEnd", fSpinEnd);
    ar& make_nvp("fSpinVar", fSpinVar);
    if (version >= 5) {
        ar& make_nvp("m_colors", m_colors);
        ar& make_nvp("m_colTimePeriods", m_colTimePeriods);
    } else if (version >= 2) {
        for (int i = 0; i < kMaxColors; ++i)
            ar& make_nvp(kColorItems[i], m_colors[i]);
        for (int i = 0; i < kMaxColors - 2; ++i)
            ar& make_nvp(kPeriodItems[i], m_colTimePeriods[i]);
    } else {
        ar& make_nvp(kColorItems[0], m_colors[0]);
        ar& make_nvp(kColorItems[1], m_colors[1]);
        // Thirds of the life, as the keys were spread before the periods were stored.
        m_colTimePeriods[0] = 0.33333334f;
        m_colTimePeriods[1] = 0.5f;
    }
    if (version >= 2)
        ar& make_nvp("m_colorsActive", m_colorsActive);
    else
        m_colorsActive = 2;
    // A particle holds three colour segments, so only 2 to 4 keys can be used.
    if (Archive::is_loading::value)
        m_colorsActive = std::clamp(m_colorsActive, 2, static_cast<int>(kMaxColors));
    ar& make_nvp("fColorVar", fColorVar);
    ar& make_nvp("fAlphaVar", fAlphaVar);
    ar& make_nvp("mbAdditiveBlend", mbAdditiveBlend);
    ar& make_nvp("vecLocation", vecLocation);
    SerializePoints(ar, "mPolygonClipPoints", mPolygonClipPoints);
    SerializePoints(ar, "mWayPoints", mWayPoints);
    ar& make_nvp("mPlayMode", mPlayMode);
    ar& make_nvp("mPlayTime", mPlayTime);
    if (version >= 1) {
        ar& make_nvp("m_emiterShape", m_emiterShape);
        ar& make_nvp("m_shapeSizeA", m_shapeSizeA);
        ar& make_nvp("m_shapeSizeB", m_shapeSizeB);
    }
    if (version >= 4) {
        SerializeString(ar, "m_soundStartPath", m_soundStartPath);
        SerializeString(ar, "m_soundEndPath", m_soundEndPath);
        ar& make_nvp("m_loopedSound", m_loopedSound);
        ar& make_nvp("m_delaySoundStart", m_delaySoundStart);
    }
}

void SaveInfoXml(std::ostream& out, const TPyxParticleSystemInfo& info)
{
    boost::archive::xml_oarchive ar(out);
    ar << boost::serialization::make_nvp("thePSinfo", info);
}

void SaveInfoBinary(std::ostream& out, const TPyxParticleSystemInfo& info)
{
    boost::archive::binary_oarchive ar(out);
    ar << info;
}

void LoadInfoXml(std::istream& in, TPyxParticleSystemInfo& info)
{
    // The library's check of an end tag's name reads past the expected name when the tag is longer; the values
    // are read in their order whatever the tags are called, so the names are not checked.
    boost::archive::xml_iarchive ar(in, boost::archive::no_xml_tag_checking);
    ar >> boost::serialization::make_nvp("thePSinfo", info);
    // The record is read. The archive's destructor would read the closing tag and throw from there when a
    // damaged file ends early; a failed stream makes it skip that.
    in.setstate(std::ios::failbit);
}

void LoadInfoBinary(std::istream& in, TPyxParticleSystemInfo& info)
{
    // Read whole first, so that the archive's lengths, its header's among them, are checked against what is left.
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string data = whole.str();
    Mivo::cArchiveBytes bytes(data);
    boost::archive::binary_iarchive ar(bytes);
    bytes.CheckBooleans();
    ar >> info;
}

} // namespace PYX
