#pragma once
// A list of C++ listeners for one kind of kit event. The game attaches its rules here, so the kit
// never needs to know the game's classes.
#include <functional>
#include <utility>
#include <vector>

namespace sf {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    // Adds a listener; the id removes it again.
    int add(Fn fn) {
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

    // Calls every listener in the order they were added. A listener may add or remove others;
    // the change applies from the next notification.
    void notify(Args... args) const {
        const auto copy = entries_;
        for (const Entry& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace sf
