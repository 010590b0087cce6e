#pragma once
// --- IDispatcher and the two handler kinds
// A handler is an object bound to one of its methods: EventHandlerFunction
// takes no argument, DataEventHandlerFunction takes the CEvent. Two handlers
// are equal when they call the same method on the same object; that object
// is the handler's owner (what stopPropagation compares).
//
//   button->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MainMenu::PlayHandle));
//
// When the owner is a scene component, the handler remembers the owner's
// object and is skipped once that object is destroyed, so a listener whose
// owner went away without removing itself is harmless. (Such owners must be
// attached to their object when the handler is made.)
#include <any>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "foundation/CEvent.h"
#include "platform/Handle.h"
#include "platform/Scene.h"

namespace foundation_detail {

template <class... Args>
class BoundHandler {
public:
    BoundHandler() = default;

    template <class T, class M>
    BoundHandler(T* owner, void (M::*method)(Args...)) {
        static_assert(std::is_base_of_v<M, T>, "the method must belong to the owner's type");
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        M* callee = owner;
        callee_ = callee;
        if constexpr (std::is_polymorphic_v<T>)
            owner_ = dynamic_cast<const void*>(owner);
        else
            owner_ = owner;
        std::memcpy(method_, &method, sizeof(method));
        thunk_ = [](void* self, const unsigned char* bytes, Args... args) {
            void (M::*m)(Args...);
            std::memcpy(&m, bytes, sizeof(m));
            (static_cast<M*>(self)->*m)(args...);
        };
        if constexpr (std::is_base_of_v<platform::Component, T>) {
            life_ = static_cast<platform::Component*>(owner)->objectRef();
            tracked_ = true;
        }
    }

    // Calls the method, unless its owner is a component whose object is gone.
    void operator()(Args... args) const {
        if (thunk_ && alive()) thunk_(callee_, method_, args...);
    }
    bool alive() const { return !tracked_ || life_.Get() != nullptr; }
    // The owner's identity (compared by canBeDisptached).
    const void* owner() const { return owner_; }
    bool operator==(const BoundHandler& o) const {
        return owner_ == o.owner_ && thunk_ == o.thunk_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    }

private:
    using Thunk = void (*)(void*, const unsigned char*, Args...);
    void* callee_ = nullptr;
    const void* owner_ = nullptr;
    Thunk thunk_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    platform::ObjectRef life_;
    bool tracked_ = false;
};

}  // namespace foundation_detail

using EventHandlerFunction = foundation_detail::BoundHandler<>;
using DataEventHandlerFunction = foundation_detail::BoundHandler<CEvent&>;

class IDispatcher {
public:
    virtual ~IDispatcher() = default;

    // A name's event id (a fixed string hash; names and ids share one space).
    static int EventId(std::string_view eventName);

    virtual void addEventListener(std::string_view eventName, EventHandlerFunction handler) = 0;
    virtual void addEventListener(int eventID, EventHandlerFunction handler) = 0;
    virtual void addEventListener(std::string_view eventName, DataEventHandlerFunction handler) = 0;
    virtual void addEventListener(int eventID, DataEventHandlerFunction handler) = 0;
    virtual void removeEventListener(std::string_view eventName, const EventHandlerFunction& handler) = 0;
    virtual void removeEventListener(int eventID, const EventHandlerFunction& handler) = 0;
    virtual void removeEventListener(std::string_view eventName, const DataEventHandlerFunction& handler) = 0;
    virtual void removeEventListener(int eventID, const DataEventHandlerFunction& handler) = 0;
    virtual void dispatchEvent(int eventID) = 0;
    virtual void dispatchEvent(int eventID, std::any data) = 0;
    virtual void dispatchEvent(std::string_view eventName) = 0;
    virtual void dispatchEvent(std::string_view eventName, std::any data) = 0;
    virtual void dispatch(int eventID) = 0;
    virtual void dispatch(int eventID, std::any data) = 0;
    virtual void dispatch(std::string_view eventName) = 0;
    virtual void dispatch(std::string_view eventName, std::any data) = 0;
    virtual void clearEvents() = 0;
};
