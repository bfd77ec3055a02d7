// Scene: the variables, their typed readers and the object-definition readers.
#include "scene/Scene.h"

#include "resources/LookupMisses.h"
#include "scene/SceneVar.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Mivo {

// Keeps the scene's variables by name and reads them as single values or as whole definition
// records. The single-value readers go through FindVar and write the default when the variable is
// missing. The definition readers go through ReadDef, which copies the defaults, asks for a struct
// variable and lets a fill function overwrite the fields whose members exist. In both kinds the
// output is written even when the result is false.
std::shared_ptr<sVar> Scene::FindVar(const std::string& name) const
{
    const auto it = mVariables.find(name);
    return it == mVariables.end() ? nullptr : it->second;
}

bool Scene::AddVar(const std::string& name, const std::shared_ptr<sVar>& var)
{
    // The null test comes first so that no empty pointer enters the map. emplace leaves an
    // existing entry alone, so a second variable of the same name is refused before it can reach
    // the list.
    if (!var || !mVariables.emplace(name, var).second)
        return false;
    mVariableList.push_back(var);
    return true;
}

bool Scene::GetBoolVar(const std::string& name, bool& out, bool defaultValue) const
{
    const std::shared_ptr<sVar> var = FindVar(name);
    if (!var) {
        out = defaultValue;
        return false;
    }
    // Case-sensitive, unlike struct members: "True" is false here.
    out = var->GetValue() == "1" || var->GetValue() == "true";
    // True means only that the variable exists: a text such as "yes" gives false in out, not the
    // default.
    return true;
}

bool Scene::GetIntVar(const std::string& name, int& out, int defaultValue) const
{
    const std::shared_ptr<sVar> var = FindVar(name);
    if (!var) {
        out = defaultValue;
        return false;
    }
    // Decimal only: "0x10" reads as 0, unlike a struct member. Out-of-range numbers saturate.
    const long long value = std::strtoll(var->GetValue().c_str(), nullptr, 10);
    // strtoll stops at its own limits and the clamp narrows that to int, so "3000000000" becomes
    // 2147483647. Text that does not start with a number gives 0, not the default.
    out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    return true;
}

bool Scene::GetFloatVar(const std::string& name, float& out, float defaultValue) const
{
    const std::shared_ptr<sVar> var = FindVar(name);
    if (!var) {
        out = defaultValue;
        return false;
    }
    // Reading stops at the first character that does not fit: "1.5abc" gives 1.5 and "abc" gives
    // 0, not the default.
    out = static_cast<float>(std::atof(var->GetValue().c_str()));
    return true;
}

float Scene::GetFloat(const std::string& name, float defaultValue) const
{
    float value = defaultValue;
    // The found flag is dropped here; a caller that must tell a missing variable from one equal to
    // the default needs GetFloatVar.
    GetFloatVar(name, value, defaultValue);
    return value;
}

bool Scene::StripTextPrefix(std::string& text)
{
    // At least one character must follow the prefix: "L#Title" becomes "Title", while "L#" alone
    // stays as it is.
    if (text.size() > 2 && text[0] == 'L' && text[1] == '#') {
        text.erase(0, 2);
        return true;
    }
    return false;
}

bool Scene::GetStringVar(const std::string& name, std::string& out, const std::string& defaultValue) const
{
    const std::shared_ptr<sVar> var = FindVar(name);
    if (!var) {
        out = defaultValue;
        return false;
    }
    out = var->GetValue();
    StripTextPrefix(out);
    return true;
}

std::string Scene::GetString(const std::string& name, const std::string& defaultValue) const
{
    std::string value;
    GetStringVar(name, value, defaultValue);
    // GetStringVar hands a default back untouched, so this call is what takes the prefix off a
    // default such as "L#None".
    StripTextPrefix(value);
    return value;
}

bool Scene::GetVectorVar(const std::string& name, MivoVector2& out, const MivoVector2& defaultValue) const
{
    // Written before the checks so that a missing or plain variable still leaves a complete
    // vector. A struct with only "x" keeps the default y and still counts as found.
    out = defaultValue;
    const std::shared_ptr<sVar> var = FindVar(name);
    if (!var || !var->IsStruct())
        return false;
    var->GetSubFloat("x", out.x, defaultValue.x);
    var->GetSubFloat("y", out.y, defaultValue.y);
    return true;
}

namespace {

// Members that are missing keep the default the record already holds.
class DefReader {
public:
    // Only a reference is kept, so the variable must outlive the reader; ReadDef holds it during
    // the fill.
    explicit DefReader(const sVar& var) : mVar(var) {}

    // The field is both output and default, so a missing member assigns the string to itself. Text
    // arrives unchanged: an "L#" prefix is not stripped as in GetStringVar.
    void Read(const char* name, std::string& field) const { mVar.GetSubString(name, field, field); }
    void Read(const char* name, int& field) const { mVar.GetSubInt(name, field, field); }
    void Read(const char* name, float& field) const { mVar.GetSubFloat(name, field, field); }
    void Read(const char* name, bool& field) const { mVar.GetSubBool(name, field, field); }

private:
    const sVar& mVar;
};

// The struct variable of that name, or null for a missing or plain one.
std::shared_ptr<sVar> FindStruct(const Scene& scene, const std::string& name)
{
    const std::shared_ptr<sVar> var = scene.FindVar(name);
    // A plain variable counts as missing, so fill functions get only variables that have a member
    // list.
    return var && var->IsStruct() ? var : nullptr;
}

// The defaults first; then, for a struct variable, fill reads the members present.
template <class Def, class Fill>
bool ReadDef(const Scene& scene, const std::string& name, Def& out, const Def& defaults, Fill fill)
{
    out = defaults;
    const std::shared_ptr<sVar> var = FindStruct(scene, name);
    if (!var) {
        // Only definition lookups report a miss; the single-value readers return false silently.
        ReportLookupMiss(eLookupMiss::Definition, name);
        return false;
    }
    fill(DefReader(*var), out);
    return true;
}

// The members that objects and pick-up objects both read first, in this order.
void ReadObjectHead(const DefReader& r, ObjectDef& def)
{
    r.Read("Hint", def.mHint);
    r.Read("Context", def.mContext);
    r.Read("HintTime", def.mHintTime);
    r.Read("Height", def.mHeight);
    r.Read("Width", def.mWidth);
    r.Read("HitImage", def.mHitImage);
}

} // namespace

bool Scene::GetObjectDef(const std::string& name, ObjectDef& out, const ObjectDef& defaults) const
{
    return ReadDef(*this, name, out, defaults, [](const DefReader& r, ObjectDef& def) {
        ReadObjectHead(r, def);
        r.Read("OverImage", def.mOverImage);
        r.Read("OnImage", def.mOnImage);
        r.Read("Glimmering", def.mGlimmering);
        r.Read("ClickSound", def.mClickSound);
    });
}

bool Scene::GetButtonDef(const std::string& name, ButtonDef& out, const ButtonDef& defaults) const
{
    return ReadDef(*this, name, out, defaults, [](const DefReader& r, ButtonDef& def) {
        r.Read("Image", def.mImage);
        r.Read("OverImage", def.mOverImage);
        r.Read("OnImage", def.mOnImage);
        r.Read("UseMask", def.mUseMask);
        r.Read("Text", def.mText);
        r.Read("ID", def.mID);
        r.Read("Context", def.mContext);
    });
}

bool Scene::GetPickableDef(const std::string& name, PickableDef& out, const PickableDef& defaults) const
{
    return ReadDef(*this, name, out, defaults, [](const DefReader& r, PickableDef& def) {
        // The shared reader takes an ObjectDef&, so it fills that part of the pick-up record
        // before the fields read below.
        ReadObjectHead(r, def);
        r.Read("Glimmering", def.mGlimmering);
        r.Read("SnapItem", def.mSnapItem);
        r.Read("ItemShiftX", def.mItemShiftX);
        r.Read("ItemShiftY", def.mItemShiftY);
    });
}

bool Scene::GetItemDef(const std::string& name, ItemDef& out, const ItemDef& defaults) const
{
    // Member names must match exactly, including case: "icon" would not be found as "Icon", and
    // the field would keep its default without a report.
    return ReadDef(*this, name, out, defaults, [](const DefReader& r, ItemDef& def) {
        r.Read("DropSound", def.mDropSound);
        r.Read("PickSound", def.mPickSound);
        r.Read("GatherSound", def.mGatherSound);
        r.Read("Icon", def.mIcon);
        r.Read("Lay", def.mLay);
        r.Read("Tex", def.mTex);
        r.Read("Context", def.mContext);
        r.Read("Hint", def.mHint);
        r.Read("Glimmering", def.mGlimmering);
    });
}

} // namespace Mivo
