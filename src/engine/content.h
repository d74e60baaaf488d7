#pragma once
// Content: scenes, templates and assets, loaded from JSON and asset files at start-up, checked
// completely, and kept compiled so that a scene or template instantiates without parsing.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/registry.h"

namespace sf {

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, CompiledValue>> fields;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    int parent = -1;  // index in the prefab, -1 for a root
    std::vector<ComponentDesc> components;
};

// A compiled object tree: objects in depth-first order, parents before children.
struct Prefab {
    std::string file;
    std::vector<ObjectDesc> objects;
};

struct Template {
    std::string name;
    Prefab prefab;
};
template <>
struct AssetKind<Template> {
    static constexpr const char* name = "template";
};

struct SceneAsset {
    std::string name;
    Prefab prefab;
};

// A kind of asset file ("clip" from audio/*.wav, ...). The loader returns the asset or sets `error`.
struct AssetKindDesc {
    std::string kind;
    std::string folder;
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<const void>(const std::filesystem::path&, std::string& error)> load;
    std::vector<std::filesystem::path> extraDirs;  // searched after the content folders
};

class ContentLibrary {
public:
    void registerAssetKind(AssetKindDesc kind);

    // Loads everything from the folders, first folder first (a name found there wins).
    // Returns every problem found, each as "file: object path: field: message"; empty when valid.
    std::vector<std::string> load(const std::vector<std::filesystem::path>& folders);

    const std::vector<std::string>& buildList() const { return buildList_; }
    const SceneAsset* scene(std::string_view name) const;
    const Template* findTemplate(std::string_view name) const;
    const void* asset(std::string_view kind, std::string_view name) const;
    template <class T>
    const T* get(std::string_view name) const {
        return static_cast<const T*>(asset(AssetKind<T>::name, name));
    }
    std::vector<std::string> assetNames(std::string_view kind) const;
    size_t sceneCount() const { return scenes_.size(); }
    size_t templateCount() const { return templates_.size(); }

    // Compiles one scene or template document (exposed for tests and benchmarks).
    bool compileDocument(const Json& doc, const std::string& file, Prefab& out, std::vector<std::string>& errors,
                         bool isTemplate) const;
    // Reads a JSON file with comments allowed; a syntax error gives "file: line L, column C: message".
    static bool readJson(const std::filesystem::path& file, Json& out, std::string& error);
    // The same for text already read; `label` names it in the error.
    static bool parseJson(const std::string& text, const std::string& label, Json& out, std::string& error);

private:
    std::vector<AssetKindDesc> kinds_;
    std::map<std::string, std::map<std::string, std::shared_ptr<const void>, std::less<>>, std::less<>> assets_;
    std::map<std::string, std::unique_ptr<SceneAsset>, std::less<>> scenes_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::vector<std::string> buildList_;
};

}  // namespace sf
