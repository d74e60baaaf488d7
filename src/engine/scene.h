#pragma once
// The active scene: its root objects in order, and lookups by path and tag.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace sf {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // "/A/B/C" (or "A/B/C"): a root named A, then children by name, first match in child order.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Every object of the scene, parents before children, in child order.
    void forEach(const std::function<void(GameObject&)>& fn) const;

private:
    friend class GameObject;
    friend class Engine;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace sf
