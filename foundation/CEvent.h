#pragma once
// --- CEvent: the record handed to data handlers during one dispatch.
// Owners are compared by identity (the bound object of a handler).
#include <any>
#include <string>
#include <utility>

class IDispatcher;

class CEvent {
public:
    CEvent(int id, std::string name, std::any data, IDispatcher* dispatcher)
        : _id(id), _name(std::move(name)), _data(std::move(data)), _dispatcher(dispatcher) {}

    int id() const { return _id; }
    // The event's name; "" when it was dispatched by id.
    const std::string& name() const { return _name; }
    // The payload given to the dispatch (empty when none).
    const std::any& data() const { return _data; }
    // The payload as T, or nullptr when there is none or it has another type.
    template <class T>
    const T* dataAs() const { return std::any_cast<T>(&_data); }
    IDispatcher* target() const { return _dispatcher; }
    IDispatcher* dispatcher() const { return _dispatcher; }
    // Owner of the handler being called (nullptr before the first).
    const void* currentTarget() const { return _currentTarget; }
    bool isStoped() const { return _isStoped; }
    bool isLocked() const { return _isLocked; }

    // Handlers of the current owner still run (both kinds); other owners' do not.
    void stopPropagation() { _isStoped = true; }
    // No further handler runs in this dispatch.
    void stopImmediatePropagation() { _isStoped = true; _isLocked = true; }
    // Whether a handler owned by `val` may run now; makes `val` the current
    // target when propagation is not stopped.
    bool canBeDisptached(const void* val);

private:
    int _id;
    std::string _name;
    std::any _data;
    IDispatcher* _dispatcher;
    bool _isStoped = false;
    bool _isLocked = false;
    const void* _currentTarget = nullptr;
};
