/*
 * Delivers events to listeners kept in two maps per dispatcher, one for handlers that take the
 * event record and one for handlers without arguments. Names are hashed to integer ids on adding,
 * removing and dispatching, so both ways of addressing an event meet in the same lists. A dispatch
 * builds one record and passes it through the data handlers, then the plain ones. The record
 * decides before each call whether that handler's owner may still run, which is how a data handler
 * can stop the rest.
 */
#include "foundation/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

// --- CEvent

bool CEvent::canBeDisptached(const void* val) {
    // The lock is tested first because stopImmediatePropagation sets both flags, and the stop rule
    // alone would still let the current owner's handlers run.
    if (_isLocked) return false;
    // The target is frozen once stopped. With data handlers A1, B1, A2 and plain handlers B2, A3,
    // a stopPropagation in A1 skips B1 and B2 but still runs A2 and A3, as they share A1's owner.
    if (_isStoped) return val == _currentTarget;
    _currentTarget = val;
    return true;
}

// --- Event ids: 32-bit FNV-1a of the name's bytes.

int IDispatcher::EventId(std::string_view eventName) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned char keeps those above 127 from being sign-extended, which would
    // change the hash. The multiplication relies on unsigned arithmetic wrapping at 32 bits.
    for (unsigned char c : eventName) {
        h ^= c;
        h *= 16777619u;
    }
    // Ids can be negative: "a" hashes to 3826002220, which becomes -468965076 as an int. Code must
    // not treat a negative id as invalid.
    return static_cast<int>(h);
}

// --- Listener lists and the send, shared by both dispatchers

namespace {

template <class H>
void AddTo(std::map<int, std::vector<H>>& map, int id, H handler) {
    // Creates the list on first use and appends, so handlers run in the order they were added.
    // Duplicates are kept: a handler added twice is called twice per dispatch.
    map[id].push_back(std::move(handler));
}

template <class H>
void RemoveFrom(std::map<int, std::vector<H>>& map, int id, const H& handler) {
    auto it = map.find(id);
    if (it == map.end()) return;
    auto& list = it->second;
    // Removes only the first equal entry, so a handler added twice needs two removals. An unknown
    // id or handler changes nothing.
    auto found = std::find(list.begin(), list.end(), handler);
    if (found != list.end()) list.erase(found);
    // Drops the id with its last handler, so the map holds no empty lists. This must come last, as
    // it ends the life of the list referred to above.
    if (list.empty()) map.erase(it);
}

// Data handlers first, then argument-less ones, each from a copy of the list
// taken when its turn comes, all sharing one event record. A handler whose
// owner component is gone is passed over without touching the record.
void Send(IDispatcher* self, const ListenerMap& listners, const DataListenerMap& dataListners, int id,
          std::string name, std::any data) {
    CEvent ev(id, std::move(name), std::move(data), self);
    if (auto it = dataListners.find(id); it != dataListners.end()) {
        // The copy lets handlers add or remove listeners without invalidating this loop. A data
        // handler removed during the loop is still called if its owner lives, and one added now
        // waits for the next dispatch.
        const std::vector<DataEventHandlerFunction> copy = it->second;
        for (const auto& h : copy) {
            // Tested right before each call, not while copying, because an earlier handler may
            // have destroyed this owner.
            if (!h.alive()) continue;
            if (ev.canBeDisptached(h.owner())) h(ev);
        }
    }
    // Every plain handler would be refused anyway once the record is locked; returning here saves
    // the lookup and the copy.
    if (ev.isLocked()) return;
    if (auto it = listners.find(id); it != listners.end()) {
        // Copied only after the data handlers have finished, so a plain listener they add or
        // remove for this id already counts in this dispatch.
        const std::vector<EventHandlerFunction> copy = it->second;
        for (const auto& h : copy) {
            if (!h.alive()) continue;
            if (ev.canBeDisptached(h.owner())) h();
        }
    }
}

}  // namespace

// Writes the same member functions for each dispatcher class; the handler's type selects the map.
// Dispatching by id leaves the record's name empty, even if the id was hashed from a name. Every
// line but the last needs its backslash, and a // comment inside would swallow the lines after it.
#define FOUNDATION_DEFINE_DISPATCHER(CLASS)                                                                    \
    void CLASS::addEventListener(std::string_view eventName, EventHandlerFunction handler) {                 \
        AddTo(listners, EventId(eventName), std::move(handler));                                              \
    }                                                                                                          \
    void CLASS::addEventListener(int eventID, EventHandlerFunction handler) {                                \
        AddTo(listners, eventID, std::move(handler));                                                         \
    }                                                                                                          \
    void CLASS::addEventListener(std::string_view eventName, DataEventHandlerFunction handler) {             \
        AddTo(dataListners, EventId(eventName), std::move(handler));                                          \
    }                                                                                                          \
    void CLASS::addEventListener(int eventID, DataEventHandlerFunction handler) {                            \
        AddTo(dataListners, eventID, std::move(handler));                                                     \
    }                                                                                                          \
    void CLASS::removeEventListener(std::string_view eventName, const EventHandlerFunction& handler) {       \
        RemoveFrom(listners, EventId(eventName), handler);                                                    \
    }                                                                                                          \
    void CLASS::removeEventListener(int eventID, const EventHandlerFunction& handler) {                      \
        RemoveFrom(listners, eventID, handler);                                                               \
    }                                                                                                          \
    void CLASS::removeEventListener(std::string_view eventName, const DataEventHandlerFunction& handler) {   \
        RemoveFrom(dataListners, EventId(eventName), handler);                                                \
    }                                                                                                          \
    void CLASS::removeEventListener(int eventID, const DataEventHandlerFunction& handler) {                  \
        RemoveFrom(dataListners, eventID, handler);                                                           \
    }                                                                                                          \
    void CLASS::dispatchEvent(int eventID) { Send(this, listners, dataListners, eventID, {}, {}); }           \
    void CLASS::dispatchEvent(int eventID, std::any data) {                                                  \
        Send(this, listners, dataListners, eventID, {}, std::move(data));                                    \
    }                                                                                                          \
    void CLASS::dispatchEvent(std::string_view eventName) {                                                  \
        Send(this, listners, dataListners, EventId(eventName), std::string(eventName), {});                  \
    }                                                                                                          \
    void CLASS::dispatchEvent(std::string_view eventName, std::any data) {                                   \
        Send(this, listners, dataListners, EventId(eventName), std::string(eventName), std::move(data));     \
    }                                                                                                          \
    void CLASS::dispatch(int eventID) { dispatchEvent(eventID); }                                            \
    void CLASS::dispatch(int eventID, std::any data) { dispatchEvent(eventID, std::move(data)); }            \
    void CLASS::dispatch(std::string_view eventName) { dispatchEvent(eventName); }                           \
    void CLASS::dispatch(std::string_view eventName, std::any data) { dispatchEvent(eventName, std::move(data)); } \
    void CLASS::clearEvents() {                                                                               \
        listners.clear();                                                                                     \
        dataListners.clear();                                                                                 \
    }

// Both classes must declare all these overloads and have maps called listners and dataListners, or
// the expansion does not compile. A change to the macro changes both alike.
FOUNDATION_DEFINE_DISPATCHER(EventDispatcher)
FOUNDATION_DEFINE_DISPATCHER(EventDispatcherBase)

#undef FOUNDATION_DEFINE_DISPATCHER
