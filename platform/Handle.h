#pragma once
// Handles to scene objects: an index plus a generation, so a handle to a
// destroyed object reads as null instead of dangling.
#include <cstddef>
#include <cstdint>

namespace platform {

class Scene;
class GameObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Scene* scene, uint32_t index, uint32_t generation)
        : scene_(scene), index_(index), generation_(generation) {}

    // The object, or nullptr once it has been destroyed (or for an empty handle).
    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const {
        return scene_ == o.scene_ && index_ == o.index_ && generation_ == o.generation_;
    }
    bool IsEmpty() const { return scene_ == nullptr; }
    uint32_t Index() const { return index_; }
    uint32_t Generation() const { return generation_; }
    Scene* GetScene() const { return scene_; }

private:
    Scene* scene_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A typed reference to a component: null once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(ObjectRef object, T* component) : object_(object), component_(component) {}
    Ref(std::nullptr_t) {}

    T* Get() const { return object_.Get() ? component_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return object_ == o.object_ && component_ == o.component_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectRef Object() const { return object_; }
    template <class U>
    Ref<U> As() const { return Ref<U>(object_, dynamic_cast<U*>(Get())); }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

}  // namespace platform
