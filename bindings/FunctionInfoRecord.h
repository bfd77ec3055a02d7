// Registration records of named handlers: how a member function or a free function is recognised inside a
// std::function, written into a location save and rebuilt from it; and the registration macros.
// Include this only in the .cpp that registers handlers (it brings in the archive's pointer serialization):
//
//     MIVO_REGISTER_HANDLER(TLocationA, mSpawnKey);               // registered as "TLocationA::mSpawnKey"
//     MIVO_REGISTER_HANDLER_AS(TLocationA, mSpawnKey, "Name");    // a name that is not Class::Member
//     MIVO_REGISTER_BASE_HANDLER_AS(GamesBase, SceneControlHelper, SetVisible, "GamesBase::mEnableImageA");
//     MIVO_REGISTER_FREE_HANDLER(ItemsUseAnimations::mMacheteAnim);
//
// Use them at global scope or inside namespace Mivo, with the class name as the registered name spells it. The
// object class must be serializable through a pointer (export key for polymorphic classes), and so must the
// classes behind pointer arguments.
#pragma once

#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtrLoad.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <string>

namespace Mivo {
namespace nsFunctionInfo {

// Encoding and bound size of one argument type.
template <class A>
struct sArgCodec {
    static_assert(sizeof(A) == 0,
                  "a bound argument is int, float, bool, std::string, a raw pointer, std::shared_ptr or std::weak_ptr");
};

template <>
struct sArgCodec<int> {
    static constexpr int32_t kSize = kBoundSizeInt;
    static void Save(boost::archive::binary_oarchive& ar, int value);
    static void Load(boost::archive::binary_iarchive& ar, int& value);
};

template <>
struct sArgCodec<float> {
    static constexpr int32_t kSize = kBoundSizeFloat;
    static void Save(boost::archive::binary_oarchive& ar, float value);
    static void Load(boost::archive::binary_iarchive& ar, float& value);
};

template <>
struct sArgCodec<bool> {
    static constexpr int32_t kSize = kBoundSizeBool;
    static void Save(boost::archive::binary_oarchive& ar, bool value);
    static void Load(boost::archive::binary_iarchive& ar, bool& value);
};

template <>
struct sArgCodec<std::string> {
    static constexpr int32_t kSize = kBoundSizeString;
    static void Save(boost::archive::binary_oarchive& ar, const std::string& value);
    static void Load(boost::archive::binary_iarchive& ar, std::string& value);
};

template <class T>
struct sArgCodec<T*> {
    static constexpr int32_t kSize = kBoundSizeRawPtr;
    static void Save(boost::archive::binary_oarchive& ar, T* value) { ar << value; }
    static void Load(boost::archive::binary_iarchive& ar, T*& value) { LoadStoredPtr(ar, value); }
};

template <class T>
struct sArgCodec<std::shared_ptr<T>> {
    static constexpr int32_t kSize = kBoundSizeSharedPtr;
    static void Save(boost::archive::binary_oarchive& ar, const std::shared_ptr<T>& value) { ar << value; }
    static void Load(boost::archive::binary_iarchive& ar, std::shared_ptr<T>& value) {
        LoadStoredSharedPtr(ar, value);
    }
};

template <class T>
struct sArgCodec<std::weak_ptr<T>> {
    static constexpr int32_t kSize = kBoundSizeWeakPtr;
    static void Save(boost::archive::binary_oarchive& ar, const std::weak_ptr<T>& value) { ar << value; }
    static void Load(boost::archive::binary_iarchive& ar, std::weak_ptr<T>& value) { LoadStoredWeakPtr(ar, value); }
};

// Name, kind and bound size, the head of every saved binding.
void WriteBindingHead(boost::archive::binary_oarchive& ar, const std::string& name, int32_t kind, int32_t size);
struct sKindAndSize {
    int32_t mKind = -1;
    int32_t mSize = -1;
};
// Kind and bound size, as two int32.
sKindAndSize ReadKindAndSize(boost::archive::binary_iarchive& ar);

// The bound object is written through the archive's pointer tracking and read back through the stored-pointer
// loaders, so the object slot can later be re-pointed at the live object.
template <class T>
void SaveObject(boost::archive::binary_oarchive& ar, T* object) {
    ar << object;
}
template <class T>
void SaveObject(boost::archive::binary_oarchive& ar, const std::shared_ptr<T>& object) {
    ar << object;
}
template <class T>
void LoadObject(boost::archive::binary_iarchive& ar, T*& object) {
    LoadStoredPtr(ar, object);
}
template <class T>
void LoadObject(boost::archive::binary_iarchive& ar, std::shared_ptr<T>& object) {
    LoadStoredSharedPtr(ar, object);
}

template <class Holder>
constexpr int32_t kHolderSize = kBoundSizeRawPtr;
template <class T>
constexpr int32_t kHolderSize<std::shared_ptr<T>> = kBoundSizeSharedPtr;

// The callee and the table of binding forms shared by member and free-function records. A form's key is the
// type of its call; a null key means the callee has no such form.
template <class Callee, int FormCount>
class cFunctionInfoMid : public cFunctionInfoBase {
public:
    const Callee& GetCallee() const { return mCallee; }
    const std::type_info* GetFormKey(int form) const { return mFormKeys[form]; }

protected:
    cFunctionInfoMid(const char* name, Callee callee) : cFunctionInfoBase(name), mCallee(callee) {}

    // The index of the first form whose call type is f's, or -1.
    int FindForm(const sFunWrapper& f) const {
        const std::type_info& key = f.GetTargetType();
        for (int i = 0; i < FormCount; ++i)
            if (mFormKeys[i] && *mFormKeys[i] == key)
                return i;
        return -1;
    }

    // The function f wraps, when it is a std::function<Sig>.
    template <class Sig>
    static std::function<Sig>* FunctionOf(const sFunWrapper& f) {
        const auto* wrapper = dynamic_cast<const sFunWrapperImpl<Sig>*>(&f);
        return wrapper ? wrapper->mFunction : nullptr;
    }

    // The call of type Call held by f, when f is a std::function<HeldSig>.
    template <class Call, class HeldSig>
    static const Call* FindCall(const sFunWrapper& f) {
        const std::function<HeldSig>* function = FunctionOf<HeldSig>(f);
        return function ? function->template target<Call>() : nullptr;
    }

    template <class Call, class HeldSig>
    bool HoldsOwnCallee(const sFunWrapper& f) const {
        const Call* call = FindCall<Call, HeldSig>(f);
        return call && call->mCallee == mCallee;
    }

    // A call with every value bound sits in a function of no arguments: one of the callee's result, or one that
    // drops the result (a delayed command's action).
    template <class Call, class R>
    static const Call* FindClosedCall(const sFunWrapper& f) {
        if (const Call* call = FindCall<Call, R()>(f))
            return call;
        if constexpr (!std::is_void_v<R>)
            return FindCall<Call, void()>(f);
        return nullptr;
    }
    template <class Call, class R>
    bool HoldsOwnClosedCallee(const sFunWrapper& f) const {
        const Call* call = FindClosedCall<Call, R>(f);
        return call && call->mCallee == mCallee;
    }
    template <class R>
    static bool IsNoArgumentFunction(const sFunWrapper& f) {
        if (FunctionOf<R()>(f))
            return true;
        if constexpr (!std::is_void_v<R>)
            return FunctionOf<void()>(f) != nullptr;
        return false;
    }

    // Assigns a call of the callee with an empty object and default arguments to f, and returns the call as f
    // now holds it: the fields are read into that very storage.
    template <class Call, class Sig>
    Call& Rebuild(std::function<Sig>& f) const {
        Call call{};
        call.mCallee = mCallee;
        f = call;
        return *f.template target<Call>();
    }

    template <class Args>
    static void SaveArgs(boost::archive::binary_oarchive& ar, const Args& args) {
        std::apply([&ar](const auto&... a) { (sArgCodec<std::decay_t<decltype(a)>>::Save(ar, a), ...); }, args);
    }
    template <class Args>
    static void LoadArgs(boost::archive::binary_iarchive& ar, Args& args) {
        std::apply([&ar](auto&... a) { (sArgCodec<std::decay_t<decltype(a)>>::Load(ar, a), ...); }, args);
    }
    template <class... A>
    static constexpr int32_t ArgsSize() {
        return (int32_t(0) + ... + sArgCodec<std::decay_t<A>>::kSize);
    }

    Callee mCallee;
    const std::type_info* mFormKeys[FormCount] = {};
};

template <class Callee>
class cFunctionInfo;

namespace detail {
// A handler taking a const reference may sit in a std::function whose parameter is the plain reference (a use
// handler that only reads the item): that function holds the same call.
template <class A>
struct sLooseArg {
    using type = A;
};
template <class A>
struct sLooseArg<const A&> {
    using type = A&;
};
} // namespace detail

// A member function. Forms: 0 raw + values (kind 4), 1 shared + values (kind 5), 2 raw + placeholders (kind 2),
// 3 shared + placeholders (kind 3). Without parameters 0 = 2 and 1 = 3; with a reference parameter 0 and 1 are empty.
template <class R, class T, class... A>
class cFunctionInfo<R (T::*)(A...)> : public cFunctionInfoMid<R (T::*)(A...), 4> {
    using Callee = R (T::*)(A...);
    using Mid = cFunctionInfoMid<Callee, 4>;
    template <int Form>
    using FormCall = typename sMemberForm<Callee, Form>::type;
    static constexpr bool kHasReference = detail::kHasReference<A...>;
    static constexpr bool kNoArgs = sizeof...(A) == 0;
    using LooseSig = R(typename detail::sLooseArg<A>::type...);
    static constexpr bool kHasLoose = !std::is_same_v<LooseSig, R(A...)>;

    template <class Call>
    bool HoldsOwnOpenCallee(const sFunWrapper& f) const {
        if (this->template HoldsOwnCallee<Call, R(A...)>(f))
            return true;
        if constexpr (kHasLoose)
            return this->template HoldsOwnCallee<Call, LooseSig>(f);
        return false;
    }
    template <class Call>
    static const Call* FindOpenCall(const sFunWrapper& f) {
        if (const Call* call = Mid::template FindCall<Call, R(A...)>(f))
            return call;
        if constexpr (kHasLoose)
            return Mid::template FindCall<Call, LooseSig>(f);
        return nullptr;
    }

public:
    cFunctionInfo(const char* name, Callee callee) : Mid(name, callee) {
        if constexpr (!kHasReference) {
            this->mFormKeys[0] = &typeid(FormCall<0>);
            this->mFormKeys[1] = &typeid(FormCall<1>);
        }
        this->mFormKeys[2] = &typeid(FormCall<2>);
        this->mFormKeys[3] = &typeid(FormCall<3>);
    }

    int GetTargetKind(const sFunWrapper& f) const override {
        switch (this->FindForm(f)) {
        case 0:
            if constexpr (!kHasReference)
                return this->template HoldsOwnClosedCallee<FormCall<0>, R>(f) ? BindRawArgs : -1;
            break;
        case 1:
            if constexpr (!kHasReference)
                return this->template HoldsOwnClosedCallee<FormCall<1>, R>(f) ? BindSharedArgs : -1;
            break;
        case 2:
            return HoldsOwnOpenCallee<FormCall<2>>(f) ? BindRaw : -1;
        case 3:
            return HoldsOwnOpenCallee<FormCall<3>>(f) ? BindShared : -1;
        }
        return -1;
    }

    bool Save(boost::archive::binary_oarchive& ar, const sFunWrapper& f) const override {
        if (Mid::template IsNoArgumentFunction<R>(f)) {
            if constexpr (kHasReference) {
                throw 0; // a no-argument function cannot hold this callee
            } else {
                if (const auto* call = Mid::template FindClosedCall<FormCall<0>, R>(f))
                    return SaveClosed(ar, BindRawArgs, *call);
                if (const auto* call = Mid::template FindClosedCall<FormCall<1>, R>(f))
                    return SaveClosed(ar, BindSharedArgs, *call);
            }
        }
        if constexpr (!kNoArgs) {
            if (const auto* call = FindOpenCall<FormCall<2>>(f))
                return SaveOpen(ar, BindRaw, *call);
            if (const auto* call = FindOpenCall<FormCall<3>>(f))
                return SaveOpen(ar, BindShared, *call);
        }
        return false;
    }

    bool Load(boost::archive::binary_iarchive& ar, sFunWrapper& f) const override {
        if (std::function<R()>* function = Mid::template FunctionOf<R()>(f))
            return LoadNoArgument(ar, *function);
        if constexpr (!std::is_void_v<R>) {
            if (std::function<void()>* function = Mid::template FunctionOf<void()>(f))
                return LoadNoArgument(ar, *function);
        }
        if constexpr (!kNoArgs) {
            if (std::function<R(A...)>* function = Mid::template FunctionOf<R(A...)>(f))
                return LoadOpenOf(ar, *function);
            if constexpr (kHasLoose)
                if (std::function<LooseSig>* function = Mid::template FunctionOf<LooseSig>(f))
                    return LoadOpenOf(ar, *function);
        }
        return false;
    }

private:
    template <class Call>
    bool SaveClosed(boost::archive::binary_oarchive& ar, eBindKind kind, const Call& call) const {
        WriteBindingHead(ar, this->mName, kind, kHolderSize<decltype(call.mObject)> + Mid::template ArgsSize<A...>());
        SaveObject(ar, call.mObject);
        Mid::SaveArgs(ar, call.mArgs);
        return true;
    }

    template <class Call>
    bool SaveOpen(boost::archive::binary_oarchive& ar, eBindKind kind, const Call& call) const {
        WriteBindingHead(ar, this->mName, kind, kHolderSize<decltype(call.mObject)>);
        SaveObject(ar, call.mObject);
        return true;
    }

    template <class Sig>
    bool LoadNoArgument(boost::archive::binary_iarchive& ar, std::function<Sig>& f) const {
        if constexpr (kHasReference) {
            throw 0;
        } else {
            // The bound size is not checked: the kind alone says what follows.
            const sKindAndSize codes = ReadKindAndSize(ar);
            if (codes.mKind == BindRawArgs)
                return LoadClosed<FormCall<0>>(ar, f);
            if (codes.mKind == BindSharedArgs)
                return LoadClosed<FormCall<1>>(ar, f);
            return false;
        }
    }

    // The call is rebuilt in f, then the object and every argument are read into it in order.
    template <class Call, class Sig>
    bool LoadClosed(boost::archive::binary_iarchive& ar, std::function<Sig>& f) const {
        Call& call = this->template Rebuild<Call>(f);
        LoadObject(ar, call.mObject);
        Mid::LoadArgs(ar, call.mArgs);
        return true;
    }

    template <class Sig>
    bool LoadOpenOf(boost::archive::binary_iarchive& ar, std::function<Sig>& function) const {
        const sKindAndSize codes = ReadKindAndSize(ar);
        if (codes.mKind == BindRaw && codes.mSize == kBoundSizeRawPtr)
            return LoadOpen<FormCall<2>>(ar, function);
        if (codes.mKind == BindShared && codes.mSize == kBoundSizeSharedPtr)
            return LoadOpen<FormCall<3>>(ar, function);
        return false;
    }

    template <class Call, class Sig>
    bool LoadOpen(boost::archive::binary_iarchive& ar, std::function<Sig>& f) const {
        LoadObject(ar, this->template Rebuild<Call>(f).mObject);
        return true;
    }
};

// A free function. Forms: 0 values (kind 1), 1 placeholders (kind 0); with a reference parameter 0 is empty.
template <class R, class... A>
class cFunctionInfo<R (*)(A...)> : public cFunctionInfoMid<R (*)(A...), 2> {
    using Callee = R (*)(A...);
    using Mid = cFunctionInfoMid<Callee, 2>;
    using ValuesCall = sFreeCall<Callee, false>;
    using OpenCall = sFreeCall<Callee, (sizeof...(A) > 0)>;
    static constexpr bool kHasReference = detail::kHasReference<A...>;
    static constexpr bool kNoArgs = sizeof...(A) == 0;

public:
    cFunctionInfo(const char* name, Callee callee) : Mid(name, callee) {
        if constexpr (!kHasReference)
            this->mFormKeys[0] = &typeid(ValuesCall);
        this->mFormKeys[1] = &typeid(OpenCall);
    }

    int GetTargetKind(const sFunWrapper& f) const override {
        switch (this->FindForm(f)) {
        case 0:
            if constexpr (!kHasReference)
                return this->template HoldsOwnCallee<ValuesCall, R()>(f) ? BindFreeArgs : -1;
            break;
        case 1:
            return this->template HoldsOwnCallee<OpenCall, R(A...)>(f) ? BindFree : -1;
        }
        return -1;
    }

    bool Save(boost::archive::binary_oarchive& ar, const sFunWrapper& f) const override {
        if (Mid::template FunctionOf<R()>(f)) {
            if constexpr (kHasReference) {
                throw 0;
            } else if (const auto* call = Mid::template FindCall<ValuesCall, R()>(f)) {
                WriteBindingHead(ar, this->mName, BindFreeArgs, Mid::template ArgsSize<A...>());
                Mid::SaveArgs(ar, call->mArgs);
                return true;
            }
        }
        if constexpr (!kNoArgs) {
            if (Mid::template FindCall<OpenCall, R(A...)>(f)) {
                WriteBindingHead(ar, this->mName, BindFree, 0);
                return true;
            }
        }
        return false;
    }

    bool Load(boost::archive::binary_iarchive& ar, sFunWrapper& f) const override {
        if (std::function<R()>* function = Mid::template FunctionOf<R()>(f)) {
            if constexpr (kHasReference) {
                throw 0;
            } else {
                if (ReadKindAndSize(ar).mKind != BindFreeArgs)
                    return false;
                Mid::LoadArgs(ar, this->template Rebuild<ValuesCall>(*function).mArgs);
                return true;
            }
        }
        if constexpr (!kNoArgs) {
            if (std::function<R(A...)>* function = Mid::template FunctionOf<R(A...)>(f)) {
                const sKindAndSize codes = ReadKindAndSize(ar);
                if (codes.mKind != BindFree || codes.mSize != 0)
                    return false;
                this->template Rebuild<OpenCall>(*function);
                return true;
            }
        }
        return false;
    }
};

} // namespace nsFunctionInfo
} // namespace Mivo

#define MIVO_BIND_CAT_(a, b) a##b
#define MIVO_BIND_CAT(a, b) MIVO_BIND_CAT_(a, b)

// One record, defined as a member of an sRegistration specialisation so that it may name non-public handlers of
// classes that declare MIVO_HANDLER_ACCESS. The tag makes each specialisation unique to its translation unit,
// also when several files are compiled as one.
#define MIVO_REGISTER_RECORD_(CalleeType, Callee, Name)                                                          \
    MIVO_REGISTER_TAGGED_RECORD_(MIVO_BIND_CAT(sHandlerTag, __COUNTER__), CalleeType, Callee, Name)
#define MIVO_REGISTER_TAGGED_RECORD_(Tag, CalleeType, Callee, Name)                                              \
    namespace {                                                                                                  \
    struct Tag;                                                                                                  \
    }                                                                                                            \
    template <>                                                                                                  \
    struct Mivo::nsFunctionInfo::sRegistration<Tag> {                                                            \
        using Record = ::Mivo::nsFunctionInfo::cFunctionInfo<CalleeType>;                                        \
        static const Record sRecord;                                                                             \
    };                                                                                                           \
    const Mivo::nsFunctionInfo::sRegistration<Tag>::Record Mivo::nsFunctionInfo::sRegistration<Tag>::sRecord(    \
        Name, Callee)

#define MIVO_REGISTER_HANDLER_AS(Class, Member, Name)                                                            \
    MIVO_REGISTER_RECORD_(decltype(::Mivo::nsFunctionInfo::AsMemberOf<Class>(&Class::Member)), &Class::Member, Name)

#define MIVO_REGISTER_HANDLER(Class, Member) MIVO_REGISTER_HANDLER_AS(Class, Member, #Class "::" #Member)

// A member of one base of Class registered as a member of Class (bound as Bind<Class>(&Base::Member, ...)), for a
// name that other bases of Class also use.
#define MIVO_REGISTER_BASE_HANDLER_AS(Class, Base, Member, Name)                                                 \
    MIVO_REGISTER_RECORD_(decltype(::Mivo::nsFunctionInfo::AsMemberOf<Class>(&Base::Member)), &Base::Member, Name)

#define MIVO_REGISTER_FREE_HANDLER(Function) MIVO_REGISTER_RECORD_(decltype(&Function), &Function, #Function)
