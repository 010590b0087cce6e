#pragma once
// Calls by name. Every component type registers, once, a table from method
// name to handler. A name is interned to a MethodId the first time it is seen;
// hot paths keep the id and call through it without touching strings.
//
//   class Ball : public platform::Component {
//       BROADSIDE_HANDLERS(Ball, platform::Component,
//           Handler("EnterFrame", &Ball::EnterFrame),
//           Handler("RemoveSelf", &Ball::RemoveSelf));
//     ...
//   };
//
// A handler is a member function taking nothing, `const Params*` (may be
// null), `const Params&` (an empty map when the call carries none), or
// `const std::string&` (the empty string when the call carries none).
#include <algorithm>
#include <functional>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"

namespace platform {

class Component;

using MethodId = uint32_t;
constexpr MethodId kNoMethod = 0;

// Interns a method name (thread-unsafe: call on the game thread).
// Looking up an existing name does not allocate.
MethodId InternMethod(std::string_view name);
// The text of an interned name ("" for kNoMethod).
const std::string& MethodName(MethodId id);

using HandlerFn = std::function<void(Component* self, const CallArg& arg)>;

struct HandlerEntry {
    MethodId id = kNoMethod;
    HandlerFn fn;
};

// The handlers of one type, sorted by MethodId, chained to the base type's table.
class HandlerTable {
public:
    HandlerTable(const char* typeName, const HandlerTable* base, std::initializer_list<HandlerEntry> entries);
    // Finds a handler here or in a base table; nullptr when the type has none.
    const HandlerEntry* Find(MethodId id) const;
    const char* TypeName() const { return typeName_; }

private:
    const char* typeName_;
    const HandlerTable* base_;
    std::vector<HandlerEntry> entries_;
};

template <class T>
HandlerEntry Handler(std::string_view name, void (T::*m)()) {
    return {InternMethod(name), [m](Component* self, const CallArg&) { (static_cast<T*>(self)->*m)(); }};
}
template <class T>
HandlerEntry Handler(std::string_view name, void (T::*m)(const Params*)) {
    return {InternMethod(name),
            [m](Component* self, const CallArg& a) { (static_cast<T*>(self)->*m)(a.params); }};
}
template <class T>
HandlerEntry Handler(std::string_view name, void (T::*m)(const Params&)) {
    return {InternMethod(name), [m](Component* self, const CallArg& a) {
                static const Params kEmpty;
                (static_cast<T*>(self)->*m)(a.params ? *a.params : kEmpty);
            }};
}
template <class T>
HandlerEntry Handler(std::string_view name, void (T::*m)(const std::string&)) {
    return {InternMethod(name), [m](Component* self, const CallArg& a) {
                static const std::string kEmpty;
                (static_cast<T*>(self)->*m)(a.text ? *a.text : kEmpty);
            }};
}

}  // namespace platform

// Declares the handler table of TYPE (whose base component type is BASE) inside
// the class body. Put it first in the class: it opens a public section.
#define BROADSIDE_HANDLERS(TYPE, BASE, ...)                                              \
public:                                                                                  \
    static const ::platform::HandlerTable& StaticHandlers() {                           \
        using ::platform::Handler;                                                       \
        static const ::platform::HandlerTable table(#TYPE, &BASE::StaticHandlers(),      \
                                                    {__VA_ARGS__});                      \
        return table;                                                                    \
    }                                                                                    \
    const ::platform::HandlerTable& Handlers() const override { return StaticHandlers(); }

// A type that adds no handlers of its own but must still report its name.
#define BROADSIDE_NO_HANDLERS(TYPE, BASE)                                                \
public:                                                                                  \
    static const ::platform::HandlerTable& StaticHandlers() {                           \
        static const ::platform::HandlerTable table(#TYPE, &BASE::StaticHandlers(), {}); \
        return table;                                                                    \
    }                                                                                    \
    const ::platform::HandlerTable& Handlers() const override { return StaticHandlers(); }
