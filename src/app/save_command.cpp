/*
 * Shows, exports, imports and restores the saved state kept in the data folder. runSaveCommand
 * checks the words and picks the subcommand, which returns an exit status: 0 for success, 1 for a
 * failure, while wrong usage gives 2. Export turns store entries into JSON and replaces the target
 * file in one step; import parses and checks the whole file before it opens the store, so a
 * refused file changes nothing. Problems with a save file travel as Refusal and are reported by
 * the subcommand, while StoreError passes up to runSaveCommand.
 */
#include "app/save_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>
#include <sstream>

#include "engine/json_scan.h"
#include "engine/store.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// Export writes these two values and parseSaveFile accepts no others, so a changed kVersion makes
// files exported earlier unreadable unless the parser learns both.
constexpr const char* kFormat = "steelfall-save";
constexpr int kVersion = 1;
// A save is a few kilobytes; anything this big is not one, and reading it all would only hurt.
constexpr std::uintmax_t kMaxImportBytes = 64u << 20;

constexpr const char* kUsage =
    "usage: steelfall save show\n"
    "       steelfall save export FILE.json\n"
    "       steelfall save import FILE.json\n"
    "       steelfall save restore [COPY]\n";

// A refusal whose text names what is wrong; the caller adds the file.
struct Refusal {
    std::string message;
};

// Decodes each character by hand. The lead byte gives the number of continuation bytes and the top
// bits of the code point, and each continuation byte adds six bits. For C3 A9, extra is 1 and cp
// goes from 3 to (3 << 6) | 0x29 = 0xE9.
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A character cut off by the end of the text is refused before the loop reads past it.
        // With a two-byte lead as the last byte, i + 1 equals s.size().
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by extra. C0 AF decodes to 0x2F, which fits in one byte and is below
        // kMin[1] = 0x80, so it is refused.
        if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

// JSON text of a string; bytes that are not UTF-8 show as U+FFFD (display only).
std::string jsonQuoted(std::string_view s) {
    return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Shortest text that reads back as the same float.
std::string floatText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(f);
}

// The JSON number for a float: the double of its shortest text, so the file says 0.1, not
// 0.100000001490116; the exact double is kept when that would not read back as the same float.
double floatForJson(float f) {
    // For 0.1f the text is "0.1", which reads as the double 0.1 and narrows to the same float, so
    // 0.1 is written. NaN never equals itself and takes the other branch, but exportJson refuses
    // it first.
    const std::string text = floatText(f);
    const double shortest = std::strtod(text.c_str(), nullptr);
    return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

std::string valueText(const StoreValue& v) {
    switch (v.type) {
        case StoreType::Int: return std::to_string(v.i);
        case StoreType::Float: return floatText(v.f);
        case StoreType::String: return jsonQuoted(v.s);
    }
    return {};
}

// Opens the store; true in `wasReset` when a bad file had to be moved aside (told on `err`).
std::unique_ptr<Store> openStore(const fs::path& dataDir, std::ostream& err, bool* wasReset = nullptr) {
    std::string notice;
    auto store = Store::open(dataDir / kStoreFileName, &notice);
    if (!notice.empty()) err << notice << "\n";
    // Any notice counts as a reset, which is what makes exportTo stop. Errors that Store::open
    // throws are left to runSaveCommand.
    if (wasReset) *wasReset = !notice.empty();
    return store;
}

// Strings are printed as JSON text, so a line break inside a saved value shows as \n and the value
// stays on one line.
int show(const fs::path& dataDir, std::ostream& out, std::ostream& err) {
    auto store = openStore(dataDir, err);
    for (const StoreEntry& e : store->entries())
        out << e.key << "  " << storeTypeName(e.value.type) << "  " << valueText(e.value) << "\n";
    return 0;
}

std::string exportJson(const std::vector<StoreEntry>& entries) {
    // The ordered kind keeps insertion order, so the file opens with format and version, and the
    // keys follow the store's order.
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    for (const StoreEntry& e : entries) {
        if (!validUtf8(e.key)) throw Refusal{"key " + jsonQuoted(e.key) + " is not valid UTF-8 text"};
        nlohmann::ordered_json item;
        item["type"] = storeTypeName(e.value.type);
        switch (e.value.type) {
            case StoreType::Int: item["value"] = e.value.i; break;
            case StoreType::Float:
                // JSON has no NaN or infinity. The library would write null, which import refuses,
                // so the export stops here and names the key.
                if (!std::isfinite(e.value.f))
                    throw Refusal{"key \"" + e.key + "\" holds the float " + floatText(e.value.f) +
                                  ", which a save file cannot hold"};
                item["value"] = floatForJson(e.value.f);
                break;
            case StoreType::String:
                if (!validUtf8(e.value.s)) throw Refusal{"key \"" + e.key + "\" holds text that is not valid UTF-8"};
                item["value"] = e.value.s;
                break;
        }
        keys[e.key] = std::move(item);
    }
    nlohmann::ordered_json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["keys"] = std::move(keys);
    return doc.dump(2) + "\n";
}

// Reads errno, so it must be called before any other system call can overwrite it.
std::string errnoText(const char* doing) { return std::string(doing) + ": " + std::strerror(errno); }

// Write to a temp file beside the target, fsync, rename over it, fsync the folder: the target is
// always either the old file or the whole new one, even after a power cut.
void writeFileAtomically(const fs::path& target, const std::string& content) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tempName(1, '.');  // built up rather than with operator+, which trips a GCC 12 false warning
    tempName += target.filename().string();
    tempName += ".tmp-" + std::to_string(::getpid());
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // O_EXCL below makes an existing file of that name an error instead of overwriting it.
    const fs::path temp = dir / tempName;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw Refusal{errnoText(("cannot create " + temp.string()).c_str())};
    // Cleans up and throws, so it never returns to the caller. The reason is built as its
    // argument, before close and unlink can change errno.
    auto abandon = [&](const std::string& why) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw Refusal{why};
    };
    // write may take fewer bytes than asked, so done moves on by what was taken and the loop
    // continues from there. An interrupted call is simply repeated.
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) abandon(errnoText("cannot write"));
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0) abandon(errnoText("cannot flush to disk"));
    // A failed close is not sent through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw Refusal{errnoText("cannot close")};
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Taken before unlink, which may set errno itself.
        const std::string why = errnoText("cannot rename the temporary file into place");
        ::unlink(temp.c_str());
        throw Refusal{why};
    }
    // From here on the target already holds the new content, so the messages say "written, but".
    // Flushing the folder makes the rename itself last.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) throw Refusal{errnoText("written, but cannot open its folder to flush it")};
    const bool synced = ::fsync(dirFd) == 0;
    ::close(dirFd);
    if (!synced) throw Refusal{errnoText("written, but cannot flush its folder to disk")};
}

int exportTo(const fs::path& target, const fs::path& dataDir, std::ostream& out, std::ostream& err) {
    bool wasReset = false;
    auto store = openStore(dataDir, err, &wasReset);
    if (wasReset) {
        // An empty export would only overwrite what may be the player's last good backup.
        err << "Nothing was exported; " << target.string() << " was left as it was\n";
        return 1;
    }
    const auto entries = store->entries();
    try {
        // exportJson runs in full before writeFileAtomically starts, so a key that cannot be
        // exported leaves the target and its folder untouched.
        writeFileAtomically(target, exportJson(entries));
    } catch (const Refusal& r) {
        err << "Cannot export to " << target.string() << ": " << r.message << "\n";
        return 1;
    }
    out << "Exported " << entries.size() << (entries.size() == 1 ? " key" : " keys") << " to " << target.string()
        << "\n";
    return 0;
}

std::string readWholeFile(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) throw Refusal{"cannot read it (" + ec.message() + ")"};
    if (size > kMaxImportBytes) throw Refusal{"it is " + std::to_string(size) + " bytes, too big to be a save file"};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open has its fail bit set without end of file, and is refused here. An
    // empty file comes back as empty text, which the JSON parser then refuses.
    if (!in && !in.eof()) throw Refusal{"cannot read it"};
    return text.str();
}

// A save file is three levels deep (document, keys, one key's fields); deeper is not one, and
// refused before any recursive printing of it can exhaust the stack.
constexpr size_t kMaxImportDepth = 4;

// A first pass over the text that refuses duplicate names (which plain parsing would silently
// collapse) and nesting past kMaxImportDepth, and remembers the save key being read, so that a
// syntax error can say where it is.
class SaveFileScan : public JsonScan {
public:
    SaveFileScan() : JsonScan(kMaxImportDepth) {}
    std::string currentKey;

    bool key(string_t& name) override {
        // The document is depth 1 and the object under "keys" is depth 2, so names at depth 2 are
        // save keys. A key's own fields are at depth 3, where currentKey still names their owner.
        if (depth() == 2) currentKey = name;
        // insert reports false in second when the name is already in the innermost object's set.
        if (seen_.back() && !seen_.back()->insert(name).second) {
            if (depth() == 2) throw Refusal{"key \"" + name + "\" appears twice"};
            if (depth() == 3) throw Refusal{"key \"" + currentKey + "\": field \"" + name + "\" appears twice"};
            throw Refusal{"field \"" + name + "\" appears twice"};
        }
        return true;
    }

private:
    // Pushes one entry for each object or array and closed pops it, so seen_.back() belongs to the
    // innermost one. The same name may thus appear in two different objects.
    void opened(bool isObject) override {
        if (isObject)
            seen_.emplace_back(std::in_place);
        else
            seen_.emplace_back(std::nullopt);
    }
    void closed(bool) override { seen_.pop_back(); }
    // The names seen in each open object; nullopt for an array.
    std::vector<std::optional<std::unordered_set<std::string>>> seen_;
};

// Scans the text first, then parses it into a document. Refusals for duplicate names pass straight
// through, and the scan's currentKey tells where a nesting or syntax error lies.
Json parseStrict(const std::string& text) {
    SaveFileScan scan;
    try {
        scan.scan(text);
    } catch (const JsonTooDeep& deep) {
        throw Refusal{"it is nested more than " + std::to_string(deep.limit) + " levels deep, which a save file never is" +
                      (scan.currentKey.empty() ? "" : " (at key \"" + scan.currentKey + "\")")};
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {  // syntax errors, and numbers no double can hold
        std::string what = e.what();
        // The library's messages begin with a tag such as "[json.exception.parse_error.101] ";
        // only the text after it is shown to the player.
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        // The parser quotes the bytes it stopped at, which may be the very bytes that are not UTF-8.
        if (!validUtf8(what))
            for (char& c : what)
                if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        std::string where = scan.currentKey.empty() ? "" : " (after key \"" + scan.currentKey + "\")";
        throw Refusal{"it is not valid JSON" + where + ": " + what};
    }
}

// Checks one key's object and converts it to a typed value. Unknown and missing fields are refused
// first, because indexing a const JSON object with an absent name is undefined.
StoreValue parseValue(const std::string& key, const Json& item) {
    const std::string at = "key \"" + key + "\": ";
    if (!item.is_object()) throw Refusal{at + "is not an object with \"type\" and \"value\""};
    for (const auto& [field, _] : item.items())
        if (field != "type" && field != "value") throw Refusal{at + "unknown field \"" + field + "\""};
    if (!item.contains("type")) throw Refusal{at + "field \"type\" is missing"};
    if (!item.contains("value")) throw Refusal{at + "field \"value\" is missing"};
    const Json& typeField = item["type"];
    // A type that is not a string becomes nullopt and gets the same refusal as an unknown name,
    // since get would throw on it.
    const auto type = typeField.is_string() ? storeTypeFromName(typeField.get<std::string>()) : std::nullopt;
    if (!type) throw Refusal{at + "field \"type\" is " + typeField.dump() + ", not \"int\", \"float\" or \"string\""};
    const Json& v = item["value"];
    StoreValue value;
    value.type = *type;
    switch (*type) {
        case StoreType::Int: {
            constexpr auto lo = std::numeric_limits<int32_t>::min();
            constexpr auto hi = std::numeric_limits<int32_t>::max();
            // Unsigned is tested first because is_number_integer also holds for unsigned numbers.
            // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
            if (v.is_number_unsigned()) {
                if (v.get<uint64_t>() > static_cast<uint64_t>(hi))
                    throw Refusal{at + "\"value\" " + v.dump() + " is outside the 32-bit integer range"};
                value.i = static_cast<int32_t>(v.get<uint64_t>());
            } else if (v.is_number_integer()) {
                const int64_t n = v.get<int64_t>();
                if (n < lo || n > hi)
                    throw Refusal{at + "\"value\" " + v.dump() + " is outside the 32-bit integer range"};
                value.i = static_cast<int32_t>(n);
            } else if (v.is_number_float()) {
                const double d = v.get<double>();
                // A whole number written as a float is accepted: 3.0 and 1e3 become 3 and 1000,
                // while 3.5 is refused. The range is checked before the cast, which is undefined
                // for a double that does not fit.
                if (!std::isfinite(d) || d != std::trunc(d))
                    throw Refusal{at + "\"value\" " + v.dump() + " is not a whole number"};
                if (d < lo || d > hi)
                    throw Refusal{at + "\"value\" " + v.dump() + " is outside the 32-bit integer range"};
                value.i = static_cast<int32_t>(d);
            } else {
                throw Refusal{at + "\"value\" " + v.dump() + " is not a number"};
            }
            break;
        }
        case StoreType::Float: {
            if (!v.is_number()) throw Refusal{at + "\"value\" " + v.dump() + " is not a number"};
            const double d = v.get<double>();
            const float f = static_cast<float>(d);
            // Both are tested because narrowing can overflow: 1e39 is a finite double but becomes
            // infinity as a float.
            if (!std::isfinite(d) || !std::isfinite(f))
                throw Refusal{at + "\"value\" " + v.dump() + " is not a finite 32-bit float"};
            value.f = f;
            break;
        }
        case StoreType::String:
            if (!v.is_string()) throw Refusal{at + "\"value\" " + v.dump() + " is not a string"};
            value.s = v.get<std::string>();
            if (!validUtf8(value.s)) throw Refusal{at + "\"value\" is not valid UTF-8 text"};
            break;
    }
    return value;
}

// Turns the text into entries or throws at the first problem, so a caller never gets part of a
// file.
std::vector<StoreEntry> parseSaveFile(const std::string& text) {
    const Json doc = parseStrict(text);
    if (!doc.is_object()) throw Refusal{"it is not a JSON object"};
    for (const auto& [field, _] : doc.items())
        if (field != "format" && field != "version" && field != "keys")
            throw Refusal{"unknown field \"" + field + "\""};
    for (const char* field : {"format", "version", "keys"})
        if (!doc.contains(field)) throw Refusal{std::string("field \"") + field + "\" is missing"};
    // A value of another type, such as a number, compares unequal and is refused here without
    // throwing.
    if (doc["format"] != kFormat)
        throw Refusal{"field \"format\" is " + doc["format"].dump() + ", not \"" + kFormat + "\""};
    // The integer test is needed because the library compares numbers by value: 1.0 equals 1 and
    // would pass.
    if (!doc["version"].is_number_integer() || doc["version"] != kVersion)
        throw Refusal{"field \"version\" is " + doc["version"].dump() + "; only version " + std::to_string(kVersion) +
                      " can be read"};
    const Json& keys = doc["keys"];
    if (!keys.is_object()) throw Refusal{"field \"keys\" is not an object"};
    std::vector<StoreEntry> entries;
    entries.reserve(keys.size());
    for (const auto& [key, item] : keys.items()) {
        if (!validUtf8(key)) throw Refusal{"a key is not valid UTF-8 text"};
        entries.push_back({key, parseValue(key, item)});
    }
    return entries;
}

int importFrom(const fs::path& source, const fs::path& dataDir, std::ostream& out, std::ostream& err) {
    std::vector<StoreEntry> entries;
    try {
        // Reading and checking end before the store is opened, which is what makes "the saved
        // state was not changed" true for each refusal below.
        entries = parseSaveFile(readWholeFile(source));
    } catch (const Refusal& r) {
        err << "Cannot import " << source.string() << ": " << r.message << "; the saved state was not changed\n";
        return 1;
    } catch (const nlohmann::json::exception& e) {
        err << "Cannot import " << source.string() << ": " << e.what() << "; the saved state was not changed\n";
        return 1;
    }
    auto store = openStore(dataDir, err);
    store->replaceAll(entries);
    out << "Imported " << entries.size() << (entries.size() == 1 ? " key" : " keys") << " from " << source.string()
        << "\n";
    return 0;
}

// With no name, lists the moved-aside copies; with one, puts it back after checking it. The save
// it replaces is moved aside in turn, so a restore can always be undone.
int restore(const std::vector<std::string>& args, const fs::path& dataDir, std::ostream& out, std::ostream& err) {
    const fs::path file = dataDir / kStoreFileName;
    const auto copies = Store::asideCopies(file);
    // args[0] is "restore" itself, so a size of 1 means that no copy was named.
    if (args.size() == 1) {
        if (copies.empty()) out << "No moved-aside copies of " << file.string() << "\n";
        for (const fs::path& copy : copies) {
            out << copy.filename().string() << "  ";
            try {
                // The try is inside the loop, so a copy that cannot be read gets its own line and
                // the listing goes on.
                const size_t keys = Store::inspect(copy);
                out << keys << (keys == 1 ? " key" : " keys") << "\n";
            } catch (const StoreError& e) {
                out << "cannot be restored: " << e.what() << "\n";
            }
        }
        return 0;
    }
    // The name is compared with the bare file names of the known copies, so one with a folder in
    // it matches nothing.
    const auto chosen = std::find_if(copies.begin(), copies.end(),
                                     [&](const fs::path& copy) { return copy.filename() == args[1]; });
    if (chosen == copies.end()) {
        err << "There is no moved-aside copy \"" << args[1] << "\" in " << dataDir.string()
            << "; steelfall save restore lists them\n";
        return 1;
    }
    // Runs before the restore: a copy that inspect rejects throws StoreError here, while the
    // current save is still in place.
    const size_t keys = Store::inspect(*chosen);
    const fs::path replaced = Store::restore(file, *chosen);
    out << "Restored " << keys << (keys == 1 ? " key" : " keys") << " from " << chosen->filename().string();
    if (!replaced.empty()) out << "; the save it replaced was moved to " << replaced.filename().string();
    out << "\n";
    return 0;
}

}  // namespace

// Runs the same parsing as an import without opening a store. An empty result means the text would
// be accepted; otherwise it is the reason for the refusal.
std::string checkSaveFile(const std::string& text) {
    try {
        parseSaveFile(text);
        return {};
    } catch (const Refusal& r) {
        return r.message;
    } catch (const nlohmann::json::exception& e) {
        return e.what();
    }
}

int runSaveCommand(const std::vector<std::string>& args, const fs::path& dataDir, std::ostream& out,
                   std::ostream& err) {
    const std::string sub = args.empty() ? "" : args[0];
    const bool takesFile = sub == "export" || sub == "import";
    const bool restoring = sub == "restore" && (args.size() == 1 || (args.size() == 2 && !args[1].empty()));
    // show takes no further word, export and import need a file name that is not empty, and
    // restore takes an optional one. Anything else, including no subcommand, prints the usage and
    // returns 2 before the data folder is touched.
    if (!(sub == "show" && args.size() == 1) && !(takesFile && args.size() == 2 && !args[1].empty()) && !restoring) {
        err << kUsage;
        return 2;
    }
    try {
        if (sub == "show") return show(dataDir, out, err);
        if (sub == "export") return exportTo(args[1], dataDir, out, err);
        if (sub == "restore") return restore(args, dataDir, out, err);
        return importFrom(args[1], dataDir, out, err);
    } catch (const StoreError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace sf
