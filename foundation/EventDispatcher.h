#pragma once
// --- EventDispatcher (a scene component) and EventDispatcherBase (a plain
// object): listeners per event id, identical behaviour.
//
// A dispatch makes one CEvent, then calls a copy of the id's data handlers
// (in registration order), then a copy of its argument-less handlers, each
// only while CEvent::canBeDisptached(owner) allows it. Handlers added or
// removed during a dispatch change the next dispatch, not this one. Nested
// dispatches (from inside a handler) are fine: each has its own copies and
// its own event record. A handler registered twice runs twice.
#include <any>
#include <map>
#include <string_view>
#include <vector>

#include "foundation/CEvent.h"
#include "foundation/Events.h"
#include "foundation/IDispatcher.h"
#include "platform/Scene.h"

using ListenerMap = std::map<int, std::vector<EventHandlerFunction>>;
using DataListenerMap = std::map<int, std::vector<DataEventHandlerFunction>>;

#define FOUNDATION_DISPATCHER_OPERATIONS                                                              \
    void addEventListener(std::string_view eventName, EventHandlerFunction handler) override;        \
    void addEventListener(int eventID, EventHandlerFunction handler) override;                       \
    void addEventListener(std::string_view eventName, DataEventHandlerFunction handler) override;    \
    void addEventListener(int eventID, DataEventHandlerFunction handler) override;                   \
    void removeEventListener(std::string_view eventName, const EventHandlerFunction& handler) override;     \
    void removeEventListener(int eventID, const EventHandlerFunction& handler) override;                    \
    void removeEventListener(std::string_view eventName, const DataEventHandlerFunction& handler) override; \
    void removeEventListener(int eventID, const DataEventHandlerFunction& handler) override;                \
    void dispatchEvent(int eventID) override;                                                        \
    void dispatchEvent(int eventID, std::any data) override;                                         \
    void dispatchEvent(std::string_view eventName) override;                                         \
    void dispatchEvent(std::string_view eventName, std::any data) override;                          \
    void dispatch(int eventID) override;                                                             \
    void dispatch(int eventID, std::any data) override;                                              \
    void dispatch(std::string_view eventName) override;                                              \
    void dispatch(std::string_view eventName, std::any data) override;                               \
    void clearEvents() override;

class EventDispatcher : public platform::Component, public IDispatcher {
    BROADSIDE_NO_HANDLERS(EventDispatcher, platform::Component)
public:
    ListenerMap listners;           // argument-less handlers per event id
    DataListenerMap dataListners;   // handlers that receive the CEvent, per event id

    FOUNDATION_DISPATCHER_OPERATIONS

    // A destroyed dispatcher calls no handler again.
    void OnDestroy() override { clearEvents(); }
};

class EventDispatcherBase : public IDispatcher {
public:
    ListenerMap listners;
    DataListenerMap dataListners;

    FOUNDATION_DISPATCHER_OPERATIONS

    // The destruction hook: forget every listener.
    virtual void OnDestroy() { clearEvents(); }
    ~EventDispatcherBase() override = default;
};

#undef FOUNDATION_DISPATCHER_OPERATIONS
