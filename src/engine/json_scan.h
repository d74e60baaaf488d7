#pragma once
// A pass over JSON text that builds nothing, to refuse what is nested too deep before a tree is
// built (printing or walking such a tree recurses). A SAX pass rather than a parse callback: the
// callback parser rescans a container's earlier elements at the end of each child, which makes
// big files take quadratic time. Subclasses see each key to check names as they go.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace sf {

// Thrown by JsonScan at the first container past its depth.
struct JsonTooDeep {
    size_t limit;
};

class JsonScan : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonScan(size_t maxDepth) : maxDepth_(maxDepth) {}

    // Scans `text`; throws JsonTooDeep. A syntax error just ends the scan: the real parse that
    // follows reports it in the parser's own words.
    void scan(const std::string& text, bool ignoreComments = false) {
        nlohmann::json::sax_parse(text, this, nlohmann::json::input_format_t::json, true, ignoreComments);
    }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(true); }
    bool end_object() override { return leave(true); }
    bool start_array(std::size_t) override { return enter(false); }
    bool end_array() override { return leave(false); }
    bool key(string_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

protected:
    // How many containers are open, the one being read included.
    size_t depth() const { return depth_; }
    // Called as a container opens and closes, within the depth.
    virtual void opened(bool /*isObject*/) {}
    virtual void closed(bool /*isObject*/) {}

private:
    bool enter(bool isObject) {
        if (++depth_ > maxDepth_) throw JsonTooDeep{maxDepth_};
        opened(isObject);
        return true;
    }
    bool leave(bool isObject) {
        closed(isObject);
        --depth_;
        return true;
    }
    size_t maxDepth_;
    size_t depth_ = 0;
};

}  // namespace sf
