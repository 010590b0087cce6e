#pragma once
// --- Event names and payloads
// Names are the texts the game dispatches and listens to; payloads travel in
// CEvent::data() (read them with CEvent::dataAs<FlyEvent>()).
#include <string>
#include <string_view>
#include <utility>

struct Event {
    // Sent by a button when it is released; pages and windows listen to it.
    static constexpr std::string_view EVENT_MOUSE_UP = "mouse_up";
};

struct GameEvent {
    // Sent by a flying score when it arrives, with a FlyEvent payload.
    static constexpr std::string_view FLY_SCORE_END = "flyscoreend";
};

// Further general-purpose names.
struct BaseEvent {
    static constexpr std::string_view READY = "ready";
    static constexpr std::string_view LOADED = "loaded";
    static constexpr std::string_view FAILED = "failed";
    static constexpr std::string_view CHANGED = "changed";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view INITIALIZED = "initialized";
    static constexpr std::string_view NO = "no";
    static constexpr std::string_view YES = "yes";
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSED = "close";
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view DOUBLE_CLICK = "double_click";
    static constexpr std::string_view ANIMATION_STARTED = "animation_started";
    static constexpr std::string_view ANIMATION_COMPLETE = "animation_complete";
};

// The points a flying score carries to its destination.
struct FlyEvent {
    int Score = 0;
    explicit FlyEvent(int score) : Score(score) {}
};

struct UpdateEvent {
    int type = 0;
    std::string state;
    UpdateEvent(std::string aState, int aType) : type(aType), state(std::move(aState)) {}
};

struct EventData {
    int id = 0;
    std::string Name;
    EventData(int aId, std::string name) : id(aId), Name(std::move(name)) {}
};
