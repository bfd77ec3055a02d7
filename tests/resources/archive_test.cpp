// Archive forms of the value types, the check value, and the class export keys.
#include "resources/ArchiveSupport.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/nvp.hpp>
#ifdef QM_BOOST_WSERIALIZATION
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#endif

#include "resources/ExportKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

using namespace Mivo;

// A small polymorphic family registered through the export mechanism, as game classes will be.
namespace ArchiveTest {

// The virtual destructor makes the family polymorphic. The pointer test relies on that in three
// ways: the archive can find the real class behind a Shape pointer, dynamic_cast works, and
// deleting a Circle through a Shape pointer is well defined.
class Shape {
public:
    virtual ~Shape() {}
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar& BOOST_SERIALIZATION_NVP(mOrigin);
    }
    MivoVector2 mOrigin;
};

class Circle : public Shape {
public:
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Saving the base through base_object, not by calling Shape::serialize directly, also
        // records how Circle and Shape are related. The library needs that relation to save and
        // load a Circle through a pointer to Shape.
        ar& boost::serialization::make_nvp("Shape", boost::serialization::base_object<Shape>(*this));
        ar& BOOST_SERIALIZATION_NVP(mRadius);
        ar& BOOST_SERIALIZATION_NVP(mTint);
    }
    float mRadius = 0;
    Color mTint;
};

} // namespace ArchiveTest

// The key text differs from the C++ name of the class. The tests look for this exact text through
// kTestKey, so the two strings must change together.
MIVO_CLASS_EXPORT(ArchiveTest::Circle, "QmTest::Circle")

namespace {

const char* const kTestKey = "QmTest::Circle";

template <class T>
std::string SaveBinary(const T& value) {
    std::ostringstream out(std::ios::binary);
    {
        // Without the header the string holds just the bytes of the value, which lets the size
        // tests count 4 bytes per member. LoadBinary has to pass the same flag, or it would take
        // the first bytes of the value for a header.
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        ar << value;
    }
    return out.str();
}

template <class T>
T LoadBinary(const std::string& bytes) {
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    // The value is built first and then filled by the archive, so T needs a default constructor.
    T value;
    ar >> value;
    return value;
}

template <class T>
std::string SaveXml(const T& value, const char* name) {
    std::ostringstream out;
    {
        // The XML archive writes its closing root tag when it is destroyed. The inner block ends
        // its life before the text is taken; without it the returned document would be incomplete.
        boost::archive::xml_oarchive ar(out);
        ar << boost::serialization::make_nvp(name, value);
    }
    return out.str();
}

template <class T>
T LoadXml(const std::string& text, const char* name) {
    std::istringstream in(text);
    boost::archive::xml_iarchive ar(in);
    T value;
    ar >> boost::serialization::make_nvp(name, value);
    return value;
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search moves on by one character, not by the length of the match, so overlapping matches
    // count too: "aa" in "aaa" is found at 0 and at 1, which gives 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Unequal scales, a rotation and an offset with different x and y give the members distinct
// values, so that a mixed-up order is likely to show in the tests.
MivoTransform2D SampleTransform() {
    MivoTransform2D t = MivoTransform2D::MakeScale(2, 3);
    t.Rotate(30);
    t.Translate(-5.5f, 7.25f);
    return t;
}

} // namespace

TEST(ArchiveSupport, ValueTypesAreWrittenInlineWithTheirMemberCounts) {
    // Bare values: nothing but 4 bytes per member, no class information.
    EXPECT_EQ(SaveBinary(MivoVector2(1, 2)).size(), 2 * 4u);
    EXPECT_EQ(SaveBinary(MivoVector3(1, 2, 3)).size(), 3 * 4u);
    EXPECT_EQ(SaveBinary(MivoMatrix3()).size(), 9 * 4u);
    EXPECT_EQ(SaveBinary(SampleTransform()).size(), 12 * 4u);
    EXPECT_EQ(SaveBinary(cMatrix4x4()).size(), 16 * 4u);
    EXPECT_EQ(SaveBinary(Color(1, 2, 3, 4)).size(), 4 * 4u);
    EXPECT_EQ(SaveBinary(TRect<float>(1, 2, 3, 4)).size(), 4 * 4u);
    EXPECT_EQ(SaveBinary(TRect<int>(1, 2, 3, 4)).size(), 4 * 4u);
    EXPECT_EQ(SaveBinary(TPoint<int>(1, 2)).size(), 2 * 4u);

    // Members go in their listed order: red, green, blue, alpha; x then y.
    const std::string color = SaveBinary(Color(1, 2, 3, 4));
    int32_t channels[4];
    // Copying the bytes avoids reading integers through a character pointer that may not be
    // aligned for them. The binary archive writes numbers in the machine's own byte order, so the
    // copies can be compared directly.
    std::memcpy(channels, color.data(), sizeof(channels));
    EXPECT_EQ(channels[0], 1);
    EXPECT_EQ(channels[3], 4);
    const std::string point = SaveBinary(TPoint<int>(7, 9));
    int32_t xy[2];
    std::memcpy(xy, point.data(), sizeof(xy));
    EXPECT_EQ(xy[0], 7);
    EXPECT_EQ(xy[1], 9);

    // The transform writes its nine matrix floats, then scale x, scale y and rotation.
    const MivoTransform2D t = SampleTransform();
    float floats[12];
    const std::string tb = SaveBinary(t);
    std::memcpy(floats, tb.data(), sizeof(floats));
    // Exact comparison is right here because the binary archive stores the bits of a float
    // unchanged.
    EXPECT_EQ(floats[6], t.m[6]);
    EXPECT_EQ(floats[9], t.mScaleX);
    EXPECT_EQ(floats[11], t.mRotRad);
}

TEST(ArchiveSupport, BinaryAndXmlRoundTrips) {
    const MivoTransform2D t = SampleTransform();
    const MivoTransform2D back = LoadBinary<MivoTransform2D>(SaveBinary(t));
    // Comparing the bytes of the objects is stricter than comparing floats: 0.0 and -0.0 would
    // count as different.
    EXPECT_EQ(0, std::memcmp(&back, &t, sizeof(t)));
    const MivoTransform2D fromXml = LoadXml<MivoTransform2D>(SaveXml(t, "t"), "t");
    // XML carries the floats as decimal text, so these checks allow the few last-place steps that
    // EXPECT_FLOAT_EQ accepts instead of asking for equal bits.
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(fromXml.m[i], t.m[i]);
    EXPECT_FLOAT_EQ(fromXml.mRotRad, t.mRotRad);

    EXPECT_EQ(LoadBinary<MivoVector2>(SaveBinary(MivoVector2(1.5f, -2))), MivoVector2(1.5f, -2));
    EXPECT_EQ(LoadBinary<MivoVector3>(SaveBinary(MivoVector3(1, 2, 3))), MivoVector3(1, 2, 3));
    // 300 and -1 lie outside 0 to 255. They come back unchanged only if the channels are stored as
    // whole integers, neither clamped nor cut to a byte.
    EXPECT_EQ(LoadBinary<Color>(SaveBinary(Color(300, -1, 3, 4))), Color(300, -1, 3, 4));
    EXPECT_EQ(LoadBinary<TRect<float>>(SaveBinary(TRect<float>(1, 2, 3, 4.5f))), TRect<float>(1, 2, 3, 4.5f));
    EXPECT_EQ(LoadBinary<TPoint<int>>(SaveBinary(TPoint<int>(-3, 4))), TPoint<int>(-3, 4));
    const cMatrix4x4 m = cMatrix4x4::MakeTranslation(1, 2, 3);
    EXPECT_EQ(LoadBinary<cMatrix4x4>(SaveBinary(m)), m);
    MivoMatrix3 m3 = MivoMatrix3::MakeRotation(0.5f);
    EXPECT_EQ(LoadBinary<MivoMatrix3>(SaveBinary(m3)), m3);
    EXPECT_EQ(LoadXml<Color>(SaveXml(Color(5, 6, 7, 8), "c"), "c"), Color(5, 6, 7, 8));
}

#ifdef QM_BOOST_WSERIALIZATION
TEST(ArchiveSupport, WideXmlRoundTrip) {
    const MivoTransform2D t = SampleTransform();
    const Color tint(9, 8, 7, 6);
    std::wostringstream out;
    {
        boost::archive::xml_woarchive ar(out);
        ar << boost::serialization::make_nvp("t", t);
        ar << boost::serialization::make_nvp("c", tint);
    }
    std::wistringstream in(out.str());
    boost::archive::xml_wiarchive ar(in);
    MivoTransform2D back;
    Color c;
    // An XML archive is read in sequence, not searched by name, so the values must be read in the
    // order they were written and under the same names.
    ar >> boost::serialization::make_nvp("t", back);
    ar >> boost::serialization::make_nvp("c", c);
    EXPECT_FLOAT_EQ(back.m[6], t.m[6]);
    EXPECT_FLOAT_EQ(back.mScaleY, t.mScaleY);
    EXPECT_EQ(c, Color(9, 8, 7, 6));
}
#endif

TEST(ArchiveSupport, XmlElementNames) {
    const std::string xml = SaveXml(SampleTransform(), "t");
    // The angle brackets are part of the search text. A closing tag has a slash after the bracket
    // and does not match, and neither would an opening tag with attributes, so a count of 1 means
    // one plain element.
    for (const char* name : {"m00", "m01", "m02", "m10", "m11", "m12", "m20", "m21", "m22", "mScaleX", "mScaleY",
                             "mRotRad"})
        EXPECT_EQ(CountOf(xml, std::string("<") + name + ">"), 1u) << name;
    const std::string v = SaveXml(MivoVector2(1, 2), "v");
    EXPECT_EQ(CountOf(v, "<x>"), 1u);
    EXPECT_EQ(CountOf(v, "<y>"), 1u);
}

TEST(ArchiveSupport, CheckValueIsWrittenAndVerified) {
    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        // The same function writes the value to an output archive and checks it on an input
        // archive, so both directions are tested through one call.
        ArchiveCheckValue(ar);
    }
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 4u);
    uint32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    EXPECT_EQ(value, 0x12345678u);

    {
        std::istringstream in(bytes, std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        EXPECT_NO_THROW(ArchiveCheckValue(ar));
    }
    std::string changed = bytes;
    // On a little-endian machine the first byte is the lowest one, 0x78, so the stored value
    // becomes 0x12345679: the smallest possible change must already be noticed.
    changed[0] = 0x79;
    {
        std::istringstream in(changed, std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        // A try block is used because EXPECT_THROW can check the type of what is thrown but not
        // its value, and the value 0 matters here.
        try {
            ArchiveCheckValue(ar);
            ADD_FAILURE() << "a changed check value must throw";
        } catch (int e) {
            EXPECT_EQ(e, 0);
        }
    }
    {
        // With two of the four bytes present the archive runs out of input while reading, so its
        // own exception arrives instead of the int thrown for a wrong value.
        std::istringstream in(bytes.substr(0, 2), std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        EXPECT_THROW(ArchiveCheckValue(ar), boost::archive::archive_exception);
    }
}

TEST(ExportKeys, TableHoldsTheKeysInRegistrationOrder) {
    const std::vector<std::string>& table = GetExportKeyTable();
    // This has to stop the test on failure, since the lines below index the table directly.
    ASSERT_EQ(table.size(), 73u);
    EXPECT_EQ(table.front(), "TMenuWidget");
    EXPECT_EQ(table[14], "TLocationA");
    EXPECT_EQ(table[28], "Mivo::TImageExRenderable");
    EXPECT_EQ(table.back(), "ObjectsContainer");
    // A set drops duplicates, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size());
    size_t prefixed = 0;
    // Each comparison adds 0 or 1. A key shorter than six characters is compared over its own
    // length and simply does not match.
    for (const std::string& key : table)
        prefixed += key.compare(0, 6, "Mivo::") == 0;
    EXPECT_EQ(prefixed, 15u);
}

TEST(ExportKeys, RegisteredKeysArePresentInTheLinkedProgram) {
    EXPECT_TRUE(IsExportKeyRegistered(kTestKey));
    const std::vector<std::string>& table = GetExportKeyTable();
    const std::vector<std::string> registered = GetRegisteredExportKeys();
    // Each search starts at the place of the last match. If a key at index 3 were followed by one
    // at index 1, the second search would begin at 3, reach the end and report the wrong order.
    size_t tableIndex = 0;
    for (const std::string& key : registered) {
        // Every key is known to the serialization library under exactly this text.
        EXPECT_NE(boost::serialization::extended_type_info::find(key.c_str()), nullptr) << key;
        if (key == kTestKey)
            continue;
        // Game keys come from the table, reported in table order.
        auto it = std::find(table.begin() + static_cast<long>(tableIndex), table.end(), key);
        EXPECT_NE(it, table.end()) << key << " is not a listed key, or is out of order";
        if (it != table.end())
            tableIndex = static_cast<size_t>(it - table.begin());
    }
    EXPECT_EQ(registered.back(), kTestKey);
}

TEST(ExportKeys, PointerToBaseRecordsTheKeyAndReadsBackTheClass) {
    ArchiveTest::Circle circle;
    circle.mOrigin = MivoVector2(3, 4);
    circle.mRadius = 2.5f;
    circle.mTint = Color(1, 2, 3, 4);
    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive ar(out);
        const ArchiveTest::Shape* shape = &circle;
        // The pointer's static type is Shape but the object is a Circle, so the library writes the
        // export key to tell the reader which class to create.
        ar << shape;
    }
    const std::string bytes = out.str();
    EXPECT_NE(bytes.find(kTestKey), std::string::npos);

    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in);
    ArchiveTest::Shape* loaded = nullptr;
    ar >> loaded;
    // Loading through a pointer allocates the object and leaves it to the caller. Taking ownership
    // at once means that it is freed even if the ASSERT below ends the test early.
    std::unique_ptr<ArchiveTest::Shape> owner(loaded);
    auto* back = dynamic_cast<ArchiveTest::Circle*>(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mOrigin, MivoVector2(3, 4));
    EXPECT_EQ(back->mRadius, 2.5f);
    EXPECT_EQ(back->mTint, Color(1, 2, 3, 4));
}
