// Bound handler calls: the call objects that nsFunctionInfo::Bind makes from a member function (or a free function)
// and an object, and the transient mark. A saved handler must be one of these calls inside a std::function:
// the registration records recognise exactly these types, so a handler bound any other way cannot be saved.
//
//   std::function<void()> f = nsFunctionInfo::Bind(&TLocationA::mSpawnKey, this);           // kind 4 (raw)
//   std::function<void()> g = nsFunctionInfo::Bind(&TLocationA::mSpawnKey, GetSelfPtr());   // kind 5 (shared)
//   std::function<void()> h = nsFunctionInfo::Bind(&TLocationD::mD2ReturnRuby, this, 3, 7); // kind 4, two ints
//   std::function<void(ActiveObject&)> c =
//       nsFunctionInfo::Bind(&TLocationA::mChestClick, this, std::placeholders::_1);         // kind 2
//   std::function<void()> t = nsFunctionInfo::Transient([this] { ... });                     // never saved
//
// Either every argument is bound as a value (the function takes no arguments) or every argument is left open as
// std::placeholders::_1 .. _n in order; a member with a reference parameter can only be bound open. The object is a
// raw pointer or a std::shared_ptr. A member inherited from a base but registered under the derived class
// ("GamesBase::mFireParticle") is bound as Bind<GamesBase>(&GamesBase::mFireParticle, this, ...).
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Mivo {
namespace nsFunctionInfo {

namespace detail {

template <class... A>
constexpr bool kHasReference = (std::is_reference_v<A> || ...);

template <class Seq, class... B>
struct sPlaceholdersInOrder;
template <size_t... I, class... B>
struct sPlaceholdersInOrder<std::index_sequence<I...>, B...>
    : std::bool_constant<((std::is_placeholder<std::decay_t<B>>::value == int(I) + 1) && ...)> {};

template <class... B>
constexpr bool kAllPlaceholders = sPlaceholdersInOrder<std::index_sequence_for<B...>, B...>::value;

template <class... B>
constexpr bool kAnyPlaceholder = ((std::is_placeholder<std::decay_t<B>>::value != 0) || ...);

// The object slot of a member call: T* for raw pointers (and nullptr), std::shared_ptr<T> for shared ones.
template <class T, class Obj, class = void>
struct sObjectHolder {
    static_assert(sizeof(Obj) == 0, "bind the object by raw pointer or std::shared_ptr");
};
template <class T, class U>
struct sObjectHolder<T, U*, std::enable_if_t<std::is_convertible_v<U*, T*>>> {
    using type = T*;
};
template <class T>
struct sObjectHolder<T, std::nullptr_t> {
    using type = T*;
};
template <class T, class U>
struct sObjectHolder<T, std::shared_ptr<U>, std::enable_if_t<std::is_convertible_v<U*, T*>>> {
    using type = std::shared_ptr<T>;
};

// Calls a member through its pointer. A member of a second base registered as a member of the derived class
// (SceneControlHelper's under GamesBase) is called with `this` already moved to that base; GCC's vptr check then
// tests the moved address against the derived class and reports a sound call, so that check is off here alone.
template <class Object, class Callee, class... A>
__attribute__((no_sanitize("vptr"))) decltype(auto) CallMember(Object& object, Callee callee, A&&... args) {
    return (object.*callee)(std::forward<A>(args)...);
}

} // namespace detail

// A member function bound to an object. Open: the arguments come from the caller (kinds 2 and 3); otherwise every
// argument value is stored in mArgs (kinds 4 and 5). A member without parameters has only the closed type, so its
// raw and shared bindings are always saved with kinds 4 and 5.
// The members lie in the saved order (callee, object, arguments) and are read and written in place when loading.
template <class Callee, class Holder, bool Open>
struct sMemberCall;

template <class R, class T, class... A, class Holder>
struct sMemberCall<R (T::*)(A...), Holder, false> {
    using Callee = R (T::*)(A...);
    using Args = std::tuple<std::decay_t<A>...>;

    Callee mCallee = nullptr;
    Holder mObject{};
    Args mArgs{};

    R operator()() const {
        return std::apply([this](const auto&... args) -> R { return detail::CallMember(*mObject, mCallee, args...); },
                          mArgs);
    }
};

template <class R, class T, class... A, class Holder>
struct sMemberCall<R (T::*)(A...), Holder, true> {
    using Callee = R (T::*)(A...);

    Callee mCallee = nullptr;
    Holder mObject{};

    R operator()(A... args) const { return detail::CallMember(*mObject, mCallee, std::forward<A>(args)...); }
};

// A free function, open (kind 0) or with every argument value bound (kind 1).
template <class Callee, bool Open>
struct sFreeCall;

template <class R, class... A>
struct sFreeCall<R (*)(A...), false> {
    using Callee = R (*)(A...);
    using Args = std::tuple<std::decay_t<A>...>;

    Callee mCallee = nullptr;
    Args mArgs{};

    R operator()() const {
        return std::apply([this](const auto&... args) -> R { return mCallee(args...); }, mArgs);
    }
};

template <class R, class... A>
struct sFreeCall<R (*)(A...), true> {
    using Callee = R (*)(A...);

    Callee mCallee = nullptr;

    R operator()(A... args) const { return mCallee(std::forward<A>(args)...); }
};

// The call types of the four member forms, in the records' table order:
// 0 raw + values (kind 4), 1 shared + values (kind 5), 2 raw + placeholders (kind 2), 3 shared + placeholders (kind 3).
template <class Callee, int Form>
struct sMemberForm;
template <class R, class T, class... A, int Form>
struct sMemberForm<R (T::*)(A...), Form> {
    static constexpr bool kOpen = Form >= 2 && sizeof...(A) > 0;
    using Holder = std::conditional_t<Form % 2 == 0, T*, std::shared_ptr<T>>;
    using type = sMemberCall<R (T::*)(A...), Holder, kOpen>;
};

// A member pointer seen as a member of Owner (a class derived from the one that declares it).
template <class Owner, class R, class T, class... A>
constexpr R (Owner::*AsMemberOf(R (T::*callee)(A...)))(A...) {
    return callee;
}

// The one way to make a saveable handler from a registered member function. See the file comment.
template <class Owner = void, class R, class T, class... A, class Obj, class... B>
auto Bind(R (T::*callee)(A...), Obj&& object, B&&... args) {
    using C = std::conditional_t<std::is_void_v<Owner>, T, Owner>;
    using Callee = R (C::*)(A...);
    using Holder = typename detail::sObjectHolder<C, std::decay_t<Obj>>::type;
    static_assert(sizeof...(B) == sizeof...(A), "bind every argument, or leave every one open as _1.._n");
    constexpr bool kOpen = sizeof...(A) > 0 && detail::kAllPlaceholders<B...>;
    if constexpr (kOpen) {
        return sMemberCall<Callee, Holder, true>{Callee(callee), Holder(std::forward<Obj>(object))};
    } else {
        static_assert(!detail::kAnyPlaceholder<B...>, "placeholders must be _1.._n, in order, for every argument");
        static_assert(!detail::kHasReference<A...>, "a member with a reference parameter can only be bound open");
        return sMemberCall<Callee, Holder, false>{Callee(callee), Holder(std::forward<Obj>(object)),
                                                  std::tuple<std::decay_t<A>...>(std::forward<B>(args)...)};
    }
}

// The same for a registered free function: Bind(&Fn, _1, .., _n) or Bind(&Fn, values...).
template <class R, class... A, class... B>
auto Bind(R (*callee)(A...), B&&... args) {
    static_assert(sizeof...(B) == sizeof...(A), "bind every argument, or leave every one open as _1.._n");
    constexpr bool kOpen = sizeof...(A) > 0 && detail::kAllPlaceholders<B...>;
    if constexpr (kOpen) {
        return sFreeCall<R (*)(A...), true>{callee};
    } else {
        static_assert(!detail::kAnyPlaceholder<B...>, "placeholders must be _1.._n, in order, for every argument");
        static_assert(!detail::kHasReference<A...>, "a function with a reference parameter can only be bound open");
        return sFreeCall<R (*)(A...), false>{callee, std::tuple<std::decay_t<A>...>(std::forward<B>(args)...)};
    }
}

// A handler that is deliberately not saved (engine-internal ends and removals, timed sounds, delayed particle
// spawns). It saves as "no function" without a message and loads back empty.
template <class Sig>
struct sTransientCall;
template <class R, class... A>
struct sTransientCall<R(A...)> {
    std::function<R(A...)> mCall;
    R operator()(A... args) const { return mCall(std::forward<A>(args)...); }
};

template <class F>
struct sTransientMark {
    F mCallable;
    // Becomes a std::function of whatever signature it is assigned to.
    template <class R, class... A>
    operator std::function<R(A...)>() const& {
        return sTransientCall<R(A...)>{std::function<R(A...)>(mCallable)};
    }
    template <class R, class... A>
    operator std::function<R(A...)>() && {
        return sTransientCall<R(A...)>{std::function<R(A...)>(std::move(mCallable))};
    }
};

template <class F>
sTransientMark<std::decay_t<F>> Transient(F&& callable) {
    return {std::forward<F>(callable)};
}

} // namespace nsFunctionInfo
} // namespace Mivo
