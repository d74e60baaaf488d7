/*
 * Turns folders of JSON documents and asset files into compiled prefabs and lookup tables,
 * gathering problems as text instead of stopping at the first. load() fills the asset tables,
 * names the templates, compiles templates and then scenes, and finally orders the build list;
 * later steps look up names stored by earlier ones. readJson() passes text to parseJson(), which
 * builds a tree under a depth limit. compileDocument() flattens that tree into an index-linked
 * list, then resolves component types before fields, so a reference may point to an object further
 * on. Lookups return pointers the library owns, valid until the next load() clears the tables.
 */
#include "engine/content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/json_scan.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

// Content is made by hand or by the scene generator: anything past these is a broken or hostile
// file, refused with its place named before it can exhaust the stack, the memory or the patience.
constexpr std::uintmax_t kMaxDocumentBytes = 16u << 20;
constexpr int kMaxJsonDepth = 64;
// Counted from 0 at a root, so 25 levels of objects fit. In a scene, an object at depth d sits 3 +
// 2d JSON containers deep: 51 at depth 24, which leaves 13 of the 64 for its components and their
// field values. Raising this limit uses up that room.
constexpr int kMaxChildDepth = 24;
constexpr size_t kMaxObjects = 20000;
constexpr size_t kMaxComponents = 32;
// Metres from the origin and scale factors a level can hold before physics and the navigation
// grid lose their precision or their integer cells.
constexpr float kMaxCoordinate = 10000;
constexpr float kMaxScale = 1000;


// Flattener::add() reports any object key not listed here as unknown, so a new key has to be added
// both here and there.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                        "rotation", "scale", "components", "children"};

// Both counts start at 1, as text editors show them.
struct LineCol {
    size_t line = 1, col = 1;
};
// Walks the `byte` bytes before the position, so the result is the place of the byte at that
// 0-based offset. An offset past the end stops at the end of the text. Columns count bytes, so a
// UTF-8 character of several bytes advances the column by more than one.
LineCol lineColAt(const std::string& text, size_t byte) {
    LineCol lc;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lc.line;
            lc.col = 1;
        } else {
            ++lc.col;
        }
    }
    return lc;
}

std::string fileLabel(const fs::path& p) { return p.filename().string(); }

// Builds the tree in the pass that refuses what is nested too deep, so the text is lexed once.
// Errors and their order are those of a depth scan followed by a parse: a syntax error before the
// first container past the depth is reported as a syntax error, one after it is never reached.
class DepthLimitedParse {
public:
    DepthLimitedParse(Json& out, size_t maxDepth) : tree_(out, /*allow_exceptions=*/true), maxDepth_(maxDepth) {}

    bool null() { return tree_.null(); }
    bool boolean(bool v) { return tree_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return tree_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return tree_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) { return tree_.number_float(v, text); }
    bool string(Json::string_t& v) { return tree_.string(v); }
    bool binary(Json::binary_t& v) { return tree_.binary(v); }
    bool key(Json::string_t& v) { return tree_.key(v); }
    // enter() runs first, so a container past the limit is refused before the tree builder
    // allocates anything for it.
    bool start_object(std::size_t n) { return enter() && tree_.start_object(n); }
    bool end_object() { return leave() && tree_.end_object(); }
    bool start_array(std::size_t n) { return enter() && tree_.start_array(n); }
    bool end_array() { return leave() && tree_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return tree_.parse_error(position, token, e);
    }

private:
    bool enter() {
        // With a limit of 64, the 64th nested container passes and the 65th throws. The exception
        // unwinds through the parser to parseJson(), which words the message.
        if (++depth_ > maxDepth_) throw JsonTooDeep{maxDepth_};
        return true;
    }
    // The parser reports an end only for a container it has started, so the unsigned depth cannot
    // drop below zero.
    bool leave() {
        --depth_;
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<Json> tree_;
    size_t maxDepth_;
    size_t depth_ = 0;
};

}  // namespace

bool ContentLibrary::readJson(const fs::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A file of exactly 16777216 bytes still passes; the shift by 20 turns that limit into the 16
    // shown in the message.
    if (!ec && size > kMaxDocumentBytes) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than the " +
                std::to_string(kMaxDocumentBytes >> 20) + " MiB a content file may have";
        return false;
    }
    std::string text;
    if (!ec) {  // one read of the known size
        text.resize(size);
        // Cut to the count actually read, so a file that shrank after its size was taken leaves no
        // trailing zero bytes for the parser to trip over.
        text.resize(static_cast<size_t>(in.read(text.data(), static_cast<std::streamsize>(size)).gcount()));
    } else {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return parseJson(text, file.string(), out, error);
}

bool ContentLibrary::parseJson(const std::string& text, const std::string& label, Json& out, std::string& error) {
    try {
        // The tree is built in a local and moved out only after the whole text has parsed, so a
        // syntax or number error leaves `out` as the caller passed it. Exceeding the depth resets
        // it to null instead.
        Json tree;
        DepthLimitedParse parse(tree, kMaxJsonDepth);
        Json::sax_parse(text, &parse, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
        out = std::move(tree);
    } catch (const JsonTooDeep&) {
        error = label + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        out = Json();
        return false;
    } catch (const Json::parse_error& e) {
        const LineCol lc = lineColAt(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Drops the library's own prefix with its error id and position, since the label, line and
        // column are put in front below.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        error = label + ": line " + std::to_string(lc.line) + ", column " + std::to_string(lc.col) + ": " + what;
        return false;
    } catch (const Json::exception& e) {  // a number no double can hold, which has no position
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        error = label + ": " + what;
        return false;
    }
    return true;
}

// load() goes through the kinds registered so far, in this order, so a kind added afterwards has
// no assets until the next load().
void ContentLibrary::registerAssetKind(AssetKindDesc kind) { kinds_.push_back(std::move(kind)); }

const SceneAsset* ContentLibrary::scene(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
}

const Template* ContentLibrary::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

// Templates live in their own table but answer to the kind "template", so a field can refer to one
// like any other asset. The pointer is untyped: get<T>() casts it on the strength of the kind name
// alone, so the loader registered for a kind must produce the type whose AssetKind carries that
// name.
const void* ContentLibrary::asset(std::string_view kind, std::string_view name) const {
    if (kind == "template") return findTemplate(name);
    auto k = assets_.find(kind);
    if (k == assets_.end()) return nullptr;
    auto it = k->second.find(name);
    return it == k->second.end() ? nullptr : it->second.get();
}

std::vector<std::string> ContentLibrary::assetNames(std::string_view kind) const {
    std::vector<std::string> out;
    if (auto k = assets_.find(kind); k != assets_.end())
        for (auto& [name, _] : k->second) out.push_back(name);
    return out;
}

// ---- compiling one document ---------------------------------------------------------------------

namespace {

// Writes the object tree into `out` depth first. `sources` grows in step with `out.objects`, so
// one index serves both, and it points into the document, which must outlive this object. `paths`
// maps "/Root/Child" to that same index.
struct Flattener {
    const std::string& file;
    Prefab& out;
    std::vector<std::string>& errors;
    std::vector<const Json*> sources;  // the JSON of each object, for the second pass
    std::unordered_map<std::string, int> paths;
    bool tooMany = false;  // past kMaxObjects: the rest is not read

    void error(const std::string& path, const std::string& field, const std::string& msg) {
        errors.push_back(file + ": " + path + ": " + field + ": " + msg);
    }

    // A missing key counts as success and leaves `v` at its default. On failure the earlier
    // components may already have been written, so the caller should not go on to use `v`.
    bool readVec3(const Json& j, const std::string& path, const char* key, float limit, Vec3& v) {
        if (!j.contains(key)) return true;
        const Json& a = j[key];
        if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number()) {
            error(path, key, "expected a list of 3 numbers");
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            const double d = a[static_cast<size_t>(k)].get<double>();
            // Written as a negated comparison so that NaN, for which every comparison is false, is
            // refused too. The check is made on the double, before narrowing to float could round
            // a value just past the limit back onto it.
            if (!(std::fabs(d) <= limit)) {
                error(path, key, "expected numbers from -" + fmtLimit(limit) + " to " + fmtLimit(limit) + ", found " +
                                     a[static_cast<size_t>(k)].dump());
                return false;
            }
            v[k] = static_cast<float>(d);
        }
        return true;
    }

    // The limits are whole numbers; going through int prints 10000 rather than 10000.000000.
    static std::string fmtLimit(float limit) { return std::to_string(static_cast<int>(limit)); }

    // Adds one object and then its children. An object that is refused outright returns before it
    // is stored, so its children are not read either; a bad value in a single key is reported and
    // reading goes on, to find as many problems as possible in one run.
    void add(const Json& j, int parent, const std::string& parentPath, int depth = 0) {
        // Once the limit is hit, the calls still pending in the callers' loops return here, so the
        // file gets one such error and not one for each remaining object.
        if (tooMany) return;
        if (out.objects.size() >= kMaxObjects) {
            tooMany = true;
            errors.push_back(file + ": " + (parentPath.empty() ? "/" : parentPath) + ": objects: more than " +
                             std::to_string(kMaxObjects) + " objects in one file");
            return;
        }
        if (depth > kMaxChildDepth) {
            errors.push_back(file + ": " + parentPath + ": children: nested more than " +
                             std::to_string(kMaxChildDepth) + " levels deep");
            return;
        }
        if (!j.is_object()) {
            errors.push_back(file + ": " + (parentPath.empty() ? "/" : parentPath) + ": children: expected an object");
            return;
        }
        ObjectDesc d;
        d.parent = parent;
        // The name is needed before anything else because it forms the path used in messages and
        // references; an object without one appears as "/?" under its parent.
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            errors.push_back(file + ": " + parentPath + "/?: name: every object needs a non-empty name");
            return;
        }
        d.name = j["name"].get<std::string>();
        const std::string path = parentPath + "/" + d.name;
        // A slash would make paths ambiguous: a root named "A/B" and a child B of A would both be
        // "/A/B".
        if (d.name.find('/') != std::string::npos) error(path, "name", "a name cannot hold '/'");
        for (auto& [key, _] : j.items())
            if (!kObjectKeys.count(key)) error(path, key, "unknown key");
        if (j.contains("tag")) {
            if (j["tag"].is_string()) d.tag = j["tag"].get<std::string>();
            else error(path, "tag", "expected a string");
        }
        if (j.contains("layer")) {
            if (const auto layer = jsonInt(j["layer"]); layer && *layer >= 0 && *layer <= 31)
                d.layer = *layer;
            else error(path, "layer", "expected an integer from 0 to 31");
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean()) d.active = j["active"].get<bool>();
            else error(path, "active", "expected true or false");
        }
        Vec3 euler{0};
        readVec3(j, path, "position", kMaxCoordinate, d.position);
        // Goes through a separate variable so that a half-read list never reaches the rotation. A
        // missing key converts zero angles.
        if (readVec3(j, path, "rotation", kMaxCoordinate, euler)) d.rotation = eulerToQuat(euler);
        readVec3(j, path, "scale", kMaxScale, d.scale);

        // Taken before the push, so it is the object's own position, and children added below
        // always have a larger index than their parent. Parents are linked by index because the
        // vector may reallocate while the children are added.
        const int index = static_cast<int>(out.objects.size());
        paths.emplace(path, index);  // first match in child order wins
        out.objects.push_back(std::move(d));
        sources.push_back(&j);
        if (j.contains("children")) {
            if (!j["children"].is_array()) error(path, "children", "expected a list of objects");
            else
                for (const Json& c : j["children"]) add(c, index, path, depth + 1);
        }
    }
};

}  // namespace

bool ContentLibrary::compileDocument(const Json& doc, const std::string& file, Prefab& out,
                                     std::vector<std::string>& errors, bool isTemplate) const {
    // `errors` may already hold problems from other documents, so success is judged by whether
    // this call added any.
    const size_t before = errors.size();
    out.file = file;
    // `out` must come in without objects: indices are taken from its size, while the list of
    // sources starts empty.
    Flattener fl{file, out, errors, {}, {}};
    if (isTemplate) {
        if (!doc.is_object() || !doc.contains("object")) {
            errors.push_back(file + ": /: object: a template holds one \"object\"");
            return false;
        }
        // The "template" key is accepted but its value is not read here; load() names templates
        // and scenes after their files.
        for (auto& [key, _] : doc.items())
            if (key != "template" && key != "object") errors.push_back(file + ": /: " + key + ": unknown key");
        fl.add(doc["object"], -1, "");
    } else {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            errors.push_back(file + ": /: objects: a scene holds a list of \"objects\"");
            return false;
        }
        for (auto& [key, _] : doc.items())
            if (key != "scene" && key != "objects") errors.push_back(file + ": /: " + key + ": unknown key");
        for (const Json& o : doc["objects"]) fl.add(o, -1, "");
    }

    // The object list is incomplete at this point, so checking references against it would report
    // objects as missing that were merely not read.
    if (fl.tooMany) return false;

    // First pass: component types, so that references can check what each object carries.
    std::vector<std::string> objPaths(out.objects.size());
    // Turns the path map round to give each index its path. With two roots named A at indices 0
    // and 3, the map holds only "/A" for 0, so entry 3 stays empty and is rebuilt below.
    for (auto& [p, i] : fl.paths) objPaths[static_cast<size_t>(i)] = p;
    for (size_t i = 0; i < out.objects.size(); ++i) {
        if (objPaths[i].empty()) {  // a duplicate name: rebuild its path for messages
            std::string p;
            // Climbs from the object to its root, putting each name in front; a root's parent of
            // -1 ends the loop.
            for (int k = static_cast<int>(i); k >= 0; k = out.objects[static_cast<size_t>(k)].parent)
                p = "/" + out.objects[static_cast<size_t>(k)].name + p;
            objPaths[i] = p;
        }
        const Json& j = *fl.sources[i];
        if (!j.contains("components")) continue;
        if (!j["components"].is_array()) {
            fl.error(objPaths[i], "components", "expected a list");
            continue;
        }
        if (j["components"].size() > kMaxComponents) {
            fl.error(objPaths[i], "components",
                     std::to_string(j["components"].size()) + " components, more than the " +
                         std::to_string(kMaxComponents) + " an object may have");
            continue;
        }
        for (const Json& c : j["components"]) {
            ComponentDesc cd;
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                fl.error(objPaths[i], "components", "each component needs a \"type\"");
                // An empty entry holds the place, so the n-th compiled component still matches the
                // n-th JSON component in the second pass, which skips entries without a type.
                out.objects[i].components.push_back(cd);
                continue;
            }
            const std::string typeName = c["type"].get<std::string>();
            cd.type = registry().find(typeName);
            if (!cd.type) fl.error(objPaths[i], typeName, "unknown type");
            else if (!cd.type->create) fl.error(objPaths[i], typeName, "an abstract type cannot be placed");
            if (c.contains("enabled")) {
                if (c["enabled"].is_boolean()) cd.enabled = c["enabled"].get<bool>();
                else fl.error(objPaths[i], typeName + ".enabled", "expected true or false");
            }
            for (auto& [key, _] : c.items())
                if (key != "type" && key != "fields" && key != "enabled")
                    fl.error(objPaths[i], typeName + "." + key, "unknown key");
            out.objects[i].components.push_back(std::move(cd));
        }
    }

    CompileContext ctx;
    // The context gives field loaders their view of this document and the library. Its functions
    // capture locals by reference, so it must not be kept beyond this call.
    ctx.resolvePath = [&](std::string_view p) {
        auto it = fl.paths.find(std::string(p));
        return it == fl.paths.end() ? -1 : it->second;
    };
    // A component of a derived type satisfies a reference to its base. `index` must be one
    // resolvePath found, not its -1 for an unknown path.
    ctx.hasComponent = [&](int index, const TypeInfo& t) {
        for (const ComponentDesc& cd : out.objects[static_cast<size_t>(index)].components)
            if (cd.type && cd.type->isA(t)) return true;
        return false;
    };
    ctx.resolveAsset = [this](std::string_view kind, std::string_view name) { return asset(kind, name); };

    // Second pass: fields.
    for (size_t i = 0; i < out.objects.size(); ++i) {
        const Json& j = *fl.sources[i];
        // Passes over objects whose component list the first pass refused. A list of 33 compiled
        // to none, for example, so the sizes differ and pairing by position would run past the
        // end.
        if (!j.contains("components") || !j["components"].is_array() ||
            j["components"].size() != out.objects[i].components.size())
            continue;
        size_t k = 0;
        for (const Json& c : j["components"]) {
            ComponentDesc& cd = out.objects[i].components[k++];
            if (!cd.type) continue;
            std::set<std::string, std::less<>> given;
            if (c.contains("fields")) {
                if (!c["fields"].is_object()) {
                    fl.error(objPaths[i], cd.type->name, "fields: expected an object");
                    continue;
                }
                for (auto& [name, value] : c["fields"].items()) {
                    const FieldInfo* f = cd.type->field(name);
                    const std::string label = cd.type->name + "." + name;
                    if (!f) {
                        fl.error(objPaths[i], label, "unknown field");
                        continue;
                    }
                    // Noted before the value is loaded, so a field that is present but faulty gets
                    // its own error and is not reported as missing as well.
                    given.insert(name);
                    CompiledValue v;
                    std::string err;
                    if (!f->load(value, ctx, v, err)) {
                        fl.error(objPaths[i], label, err);
                        continue;
                    }
                    // Catches a reference that was given but loaded as null; one left out
                    // altogether is caught after this loop.
                    if (f->required && v.kind == CompiledValue::Kind::Null) {
                        fl.error(objPaths[i], label, "required reference missing");
                        continue;
                    }
                    if (v.kind == CompiledValue::Kind::Array && v.items.size() < f->minCount) {
                        fl.error(objPaths[i], label, "needs at least " + std::to_string(f->minCount) +
                                                         " elements, has " + std::to_string(v.items.size()));
                        continue;
                    }
                    // Stores a pointer to the field description, so the registered types must stay
                    // in place for as long as the prefab is used.
                    cd.fields.emplace_back(f, std::move(v));
                }
            }
            // Follows the base chain so that requirements inherited from a base type are enforced
            // too.
            for (const TypeInfo* t = cd.type; t; t = t->base)
                for (const FieldInfo& f : t->fields)
                    if ((f.required || f.minCount > 0) && !given.count(f.name))
                        fl.error(objPaths[i], cd.type->name + "." + f.name,
                                 f.required ? "required reference missing"
                                            : "needs at least " + std::to_string(f.minCount) + " elements");
        }
    }
    return errors.size() == before;
}

// ---- loading the library ------------------------------------------------------------------------

std::vector<std::string> ContentLibrary::load(const std::vector<fs::path>& folders) {
    std::vector<std::string> errors;
    assets_.clear();
    scenes_.clear();
    templates_.clear();
    buildList_.clear();

    // Asset files: the first folder that has a name wins.
    for (const AssetKindDesc& kind : kinds_) {
        auto& table = assets_[kind.kind];
        std::vector<fs::path> dirs;
        for (auto& f : folders) dirs.push_back(f / kind.folder);
        for (auto& d : kind.extraDirs) dirs.push_back(d);
        for (const fs::path& dir : dirs) {
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) continue;
            std::vector<fs::path> files;
            for (auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
            // Directory iteration has no fixed order. Sorting makes the winner among equal stems
            // the same on every machine: of a.ogg and a.wav, a.ogg is tried first.
            std::sort(files.begin(), files.end());
            for (const fs::path& p : files) {
                const std::string ext = p.extension().string();
                if (std::find(kind.extensions.begin(), kind.extensions.end(), ext) == kind.extensions.end()) continue;
                const std::string name = p.stem().string();
                // Only assets that loaded are in the table, so after a failed file a later one
                // with the same stem still gets its turn, though the error remains in the list.
                if (table.count(name)) continue;
                std::string err;
                auto a = kind.load(p, err);
                if (!a) errors.push_back(p.string() + ": " + (err.empty() ? "cannot be loaded" : err));
                else table.emplace(name, std::move(a));
            }
        }
    }

    // Documents: templates are read first and named before any is compiled, since anything may
    // refer to them; each scene is compiled as soon as it is read and its JSON (many times the
    // file's size) let go, so only one scene document is ever parsed at a time.
    auto documents = [&](const char* sub) {
        std::vector<std::pair<std::string, fs::path>> found;
        std::set<std::string> seen;
        for (const fs::path& f : folders) {
            std::error_code ec;
            if (!fs::is_directory(f / sub, ec)) continue;
            std::vector<fs::path> files;
            for (auto& e : fs::directory_iterator(f / sub, ec))
                if (e.path().extension() == ".json") files.push_back(e.path());
            std::sort(files.begin(), files.end());
            // Unlike assets, a document claims its name before it is read: a broken file in an
            // earlier folder still hides the one of the same name in a later folder.
            for (auto& p : files)
                if (seen.insert(p.stem().string()).second) found.emplace_back(p.stem().string(), p);
        }
        return found;
    };
    // Problems come out as before, unreadable files first and then what compiling found.
    std::vector<std::string> compileErrors;
    auto read = [&](const fs::path& file, Json& out) {
        std::string err;
        if (readJson(file, out, err)) return true;
        errors.push_back(err);
        return false;
    };

    struct TemplateDoc {
        fs::path file;
        Json json;
        Template* target;
    };
    std::vector<TemplateDoc> templateDocs;
    for (auto& [name, file] : documents("templates")) {
        Json json;
        if (!read(file, json)) continue;
        auto t = std::make_unique<Template>();
        t->name = name;
        // The raw pointer stays valid after the next line moves the owner into the map, since the
        // template itself does not move.
        templateDocs.push_back({file, std::move(json), t.get()});
        templates_.emplace(name, std::move(t));
    }
    for (TemplateDoc& d : templateDocs)
        compileDocument(d.json, d.file.string(), d.target->prefab, compileErrors, true);
    templateDocs.clear();
    for (auto& [name, file] : documents("scenes")) {
        Json json;
        if (!read(file, json)) continue;
        auto s = std::make_unique<SceneAsset>();
        s->name = name;
        // The result can be ignored because the problems are in compileErrors. The scene is stored
        // either way, so a build list naming it does not add a misleading "no scene named" error.
        compileDocument(json, file.string(), s->prefab, compileErrors, false);
        scenes_.emplace(name, std::move(s));
    }
    errors.insert(errors.end(), std::make_move_iterator(compileErrors.begin()),
                  std::make_move_iterator(compileErrors.end()));

    // The build list: the first folder's build.json, then scenes it doesn't name, in name order.
    for (const fs::path& f : folders) {
        const fs::path file = f / "build.json";
        std::error_code ec;
        if (!fs::exists(file, ec)) continue;
        Json j;
        std::string err;
        if (!readJson(file, j, err)) {
            errors.push_back(err);
            // A build.json that exists but cannot be used ends the search; later folders are not
            // consulted in its place.
            break;
        }
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
            errors.push_back(file.string() + ": /: scenes: expected {\"scenes\": [\"Name\", ...]}");
            break;
        }
        for (const Json& s : j["scenes"]) {
            if (!s.is_string()) {
                errors.push_back(file.string() + ": /: scenes: expected scene names");
                continue;
            }
            const std::string name = s.get<std::string>();
            if (!scenes_.count(name)) errors.push_back(file.string() + ": /: scenes: no scene named \"" + name + "\"");
            else if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end())
                buildList_.push_back(name);
        }
        break;
    }
    // With scenes A, B and C and a build file listing only B, the final order is B, A, C.
    for (auto& [name, _] : scenes_)
        if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) buildList_.push_back(name);
    (void)fileLabel;
    return errors;
}

}  // namespace sf
