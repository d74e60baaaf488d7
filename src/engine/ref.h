#pragma once
// Handles to engine objects: a Ref is true while the object lives and empty once it is destroyed.
#include <cassert>
#include <memory>

namespace sf {

// Base of everything a Ref can point at: carries the shared "still alive" token.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    // True until the object is destroyed (at the end of the frame of its destruction).
    bool alive() const { return *alive_; }
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

protected:
    void markDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), alive_(p ? p->aliveToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    explicit operator bool() const { return ptr_ && *alive_; }
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const {
        assert(*this && "dereferencing a destroyed or empty reference");
        return ptr_;
    }
    T& operator*() const { return *operator->(); }
    void reset() { ptr_ = nullptr; alive_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace sf
