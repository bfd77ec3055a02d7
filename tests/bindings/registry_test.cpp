// The registry of named functions: lookups by name and by bound target, form recognition, and registration
// order deciding between records.
#include "bindings/FunctionInfoRecord.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>

using namespace Mivo;
using namespace Mivo::nsFunctionInfo;
using std::placeholders::_1;

namespace {

// Test base with one virtual and one plain handler. Both append to mCalls, so a test can read back
// which body ran and in what order; the override in the derived class writes "derived" to the same
// vector.
struct RegTestBase {
    virtual ~RegTestBase() = default;
    virtual void mVirtual() { mCalls.push_back("base"); }
    void mHelper() { mCalls.push_back("helper"); }

    template <class Archive>
    void serialize(Archive&, const unsigned int) {}

    std::vector<std::string> mCalls;
};

// mA and mB share one class and signature, so their member pointers are all that tells their
// targets apart. mValue and mClick add a by-value and a reference parameter, which give different
// form tables.
class RegTestLocation : public RegTestBase {
    // Without this access the registration of the private mSecret, made outside the class at
    // namespace scope, could not name the member.
    MIVO_HANDLER_ACCESS;

public:
    void mVirtual() override { mCalls.push_back("derived"); }
    void mA() {}
    void mB() {}
    void mValue(int) {}
    void mClick(RegTestBase&) {}
    // Binds a handler that only the class and its registration may name.
    std::function<void()> BindSecret() { return Bind(&RegTestLocation::mSecret, this); }

    template <class Archive>
    void serialize(Archive&, const unsigned int) {}

private:
    void mSecret() {}
};

} // namespace

// The order of these lines is tested: the first test compares it with its own list of eight names,
// so a handler added, removed or moved here must be changed there too.
MIVO_REGISTER_HANDLER(RegTestLocation, mA);
MIVO_REGISTER_HANDLER(RegTestLocation, mB);
// A second record for the callee mA. It can be found by its own name, but a lookup by target
// answers "RegTestLocation::mA", because that record was registered earlier. Placed above the mA
// line, it would take over the answers the target test expects.
MIVO_REGISTER_HANDLER_AS(RegTestLocation, mA, "RegTestLocation::mSameCallee");
MIVO_REGISTER_HANDLER(RegTestLocation, mValue);
MIVO_REGISTER_HANDLER(RegTestLocation, mClick);
MIVO_REGISTER_HANDLER(RegTestLocation, mVirtual);
MIVO_REGISTER_HANDLER(RegTestLocation, mHelper); // declared by the base, registered under the location
MIVO_REGISTER_HANDLER(RegTestLocation, mSecret);

namespace {

// What a lookup by target gave. The defaults, an empty name and kind -1, mean that no record
// matched.
struct Recognised {
    std::string mName;
    int mKind = -1;
};

// Callers spell out Sig, so it is not deduced and a bind result or nullptr converts to
// std::function<Sig>. The wrapper points at the parameter f, which lives until the return, and the
// result holds its own copy of the name.
template <class Sig>
Recognised Recognise(std::function<Sig> f) {
    const sFunWrapperImpl<Sig> wrapper(&f);
    const cFunctionInfoBase* record = cFunctionInfoBase::FindByTarget(wrapper);
    if (!record)
        return {};
    // The record only names the callee; how it was bound is asked of the same wrapper in a second
    // step.
    return {record->GetName(), record->GetTargetKind(wrapper)};
}

// Swaps the case of the letters and leaves other characters alone: "RegTestLocation::mA" becomes
// "rEGtESTlOCATION::Ma".
std::string ToggleCase(std::string s) {
    for (char& c : s)
        c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
    return s;
}

} // namespace

TEST(BindingRegistry, EveryNameIsUniqueAndFoundOnlyExactly) {
    // This covers the records of the whole test program, not just those registered above, so a
    // duplicate name from another registration fails here as well.
    const std::vector<const cFunctionInfoBase*> records = cFunctionInfoBase::GetRegistered();
    std::set<std::string> names;
    for (const cFunctionInfoBase* record : records) {
        const std::string& name = record->GetName();
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "registered twice";
        EXPECT_EQ(cFunctionInfoBase::FindByName(name), record);
        // Two near misses for each name: all letters toggled, and the first letter alone, such as
        // "regTestLocation::mA". Finding either would mean that the lookup ignores case.
        for (const std::string& other : {ToggleCase(name), ToggleCase(name.substr(0, 1)) + name.substr(1)}) {
            // A variant can equal the name itself, for example when the first character is not a
            // letter; that lookup rightly finds the record, so it is left out.
            if (other != name) {
                EXPECT_EQ(cFunctionInfoBase::FindByName(other), nullptr) << other;
            }
        }
        // A shorter name may be another record's ("cScaleControler::mUpdate2" and "...::mUpdate"), never this one.
        EXPECT_NE(cFunctionInfoBase::FindByName(name.substr(0, name.size() - 1)), record);
        // A trailing space must make the name unknown; the lookup may not trim its input.
        EXPECT_EQ(cFunctionInfoBase::FindByName(name + " "), nullptr);
    }
    // The static registrations of this program survived linking, in definition order.
    const std::vector<std::string> ours = {"RegTestLocation::mA",     "RegTestLocation::mB",
                                           "RegTestLocation::mSameCallee", "RegTestLocation::mValue",
                                           "RegTestLocation::mClick", "RegTestLocation::mVirtual",
                                           "RegTestLocation::mHelper", "RegTestLocation::mSecret"};
    // Only the relative order of our own records is compared, so records registered elsewhere may
    // stand before, between or after them. rfind with position 0 matches at the start of the name
    // only.
    std::vector<std::string> found;
    for (const cFunctionInfoBase* record : records)
        if (record->GetName().rfind("RegTestLocation::", 0) == 0)
            found.push_back(record->GetName());
    EXPECT_EQ(found, ours);
    EXPECT_EQ(cFunctionInfoBase::FindByName(""), nullptr);
}

TEST(BindingRegistry, TargetsAreRecognisedByCallTypeAndCallee) {
    RegTestLocation location;
    RegTestLocation* raw = &location;
    // A different object from the raw one. Recognition has to depend on the call type and the
    // callee, not on the instance that is bound.
    auto shared = std::make_shared<RegTestLocation>();
    struct Case {
        const char* mWhat;
        Recognised mActual;
        const char* mName;
        int mKind;
    };
    // Each row runs its lookup while the array is being built; the loop below only compares. A
    // handler with all its values bound reports an Args kind, one with _1 open reports BindRaw or
    // BindShared, so mValue is recognised both as void() and as void(int). Rows expecting "" and
    // -1 must find no record.
    const Case cases[] = {
        // One callee under two names: the first registration answers.
        {"no arguments, raw", Recognise<void()>(Bind(&RegTestLocation::mA, raw)), "RegTestLocation::mA", BindRawArgs},
        {"no arguments, shared", Recognise<void()>(Bind(&RegTestLocation::mA, shared)), "RegTestLocation::mA",
         BindSharedArgs},
        // Same class and signature: the member pointer decides.
        {"another callee of one signature", Recognise<void()>(Bind(&RegTestLocation::mB, raw)), "RegTestLocation::mB",
         BindRawArgs},
        {"value bound", Recognise<void()>(Bind(&RegTestLocation::mValue, raw, 3)), "RegTestLocation::mValue",
         BindRawArgs},
        {"value open, raw", Recognise<void(int)>(Bind(&RegTestLocation::mValue, raw, _1)), "RegTestLocation::mValue",
         BindRaw},
        {"value open, shared", Recognise<void(int)>(Bind(&RegTestLocation::mValue, shared, _1)),
         "RegTestLocation::mValue", BindShared},
        {"reference open", Recognise<void(RegTestBase&)>(Bind(&RegTestLocation::mClick, shared, _1)),
         "RegTestLocation::mClick", BindShared},
        {"virtual", Recognise<void()>(Bind(&RegTestLocation::mVirtual, raw)), "RegTestLocation::mVirtual",
         BindRawArgs},
        {"inherited, bound as the location's", Recognise<void()>(Bind<RegTestLocation>(&RegTestLocation::mHelper, raw)),
         "RegTestLocation::mHelper", BindRawArgs},
        {"private", Recognise<void()>(location.BindSecret()), "RegTestLocation::mSecret", BindRawArgs},
        // Bound as a member of the base, it is another call type: no record.
        {"inherited, bound as the base's", Recognise<void()>(Bind(&RegTestLocation::mHelper, raw)), "", -1},
        {"another holder", Recognise<void()>(std::bind(&RegTestLocation::mA, std::ref(location))), "", -1},
        {"empty", Recognise<void()>(nullptr), "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(c.mActual.mName, c.mName);
        EXPECT_EQ(c.mActual.mKind, c.mKind);
    }

    // A virtual handler bound through its registration still reaches the override.
    RegTestBase* asBase = raw;
    Bind(&RegTestLocation::mVirtual, raw)();
    // A member pointer to a virtual function dispatches on the object's real class, so even the
    // pointer named through RegTestBase runs the override, and "base" does not appear in mCalls.
    Bind(&RegTestBase::mVirtual, asBase)();
    EXPECT_EQ(location.mCalls, (std::vector<std::string>{"derived", "derived"}));
}

TEST(BindingRegistry, FormTablesFollowTheSignatureClass) {
    using NoArgs = cFunctionInfo<void (RegTestLocation::*)()>;
    using Value = cFunctionInfo<void (RegTestLocation::*)(int)>;
    using Reference = cFunctionInfo<void (RegTestLocation::*)(RegTestBase&)>;
    // The cast gives null both for an unknown name and for a record of another signature class.
    // The assertion below stops the test in either case, before the pointers are used.
    const auto* noArgs = dynamic_cast<const NoArgs*>(cFunctionInfoBase::FindByName("RegTestLocation::mA"));
    const auto* value = dynamic_cast<const Value*>(cFunctionInfoBase::FindByName("RegTestLocation::mValue"));
    const auto* reference = dynamic_cast<const Reference*>(cFunctionInfoBase::FindByName("RegTestLocation::mClick"));
    ASSERT_TRUE(noArgs && value && reference);

    // No arguments: raw and shared each stand for two forms.
    EXPECT_EQ(*noArgs->GetFormKey(0), *noArgs->GetFormKey(2));
    EXPECT_EQ(*noArgs->GetFormKey(1), *noArgs->GetFormKey(3));
    // Merging the bound and open forms must not merge the holders: raw and shared stay distinct
    // call types.
    EXPECT_NE(*noArgs->GetFormKey(0), *noArgs->GetFormKey(1));
    // By-value arguments: four different forms.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(*value->GetFormKey(i), *value->GetFormKey(j)) << i << j;
    // A reference parameter: no bound-values forms.
    EXPECT_EQ(reference->GetFormKey(0), nullptr);
    // The slots themselves are compared with null here. Code that walks a form table has to check
    // for null before dereferencing a key, since indexes 0 and 1 are empty for such a signature.
    EXPECT_EQ(reference->GetFormKey(1), nullptr);
    EXPECT_NE(*reference->GetFormKey(2), *reference->GetFormKey(3));
}

TEST(BindingRegistry, FirstRegisteredOfOneNameWinsUntilDestroyed) {
    using Record = cFunctionInfo<void (RegTestLocation::*)()>;
    // A record joins the registry when constructed and leaves it when destroyed, so the
    // unique_ptrs control how long each name exists. All three are gone by the end; a leftover
    // duplicate would break the uniqueness test if that ran later.
    auto first = std::make_unique<Record>("RegTestDuplicate::mName", &RegTestLocation::mA);
    auto between = std::make_unique<Record>("RegTestDuplicate::mBetween", &RegTestLocation::mA);
    auto second = std::make_unique<Record>("RegTestDuplicate::mName", &RegTestLocation::mB);
    EXPECT_EQ(cFunctionInfoBase::FindByName("RegTestDuplicate::mName"), first.get());

    // Removing a record in the middle keeps the order of the others.
    between.reset();
    // The two names left are equal but have different callees, so comparing record addresses shows
    // which one answered.
    EXPECT_EQ(cFunctionInfoBase::FindByName("RegTestDuplicate::mName"), first.get());
    EXPECT_EQ(cFunctionInfoBase::FindByName("RegTestDuplicate::mBetween"), nullptr);

    first.reset();
    // The later duplicate was hidden rather than rejected: it starts answering as soon as the
    // earlier record is gone.
    EXPECT_EQ(cFunctionInfoBase::FindByName("RegTestDuplicate::mName"), second.get());
    second.reset();
    EXPECT_EQ(cFunctionInfoBase::FindByName("RegTestDuplicate::mName"), nullptr);
}
