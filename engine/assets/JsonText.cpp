#include "engine/assets/JsonText.h"

#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// "byte 40 (line 3, column 14)" for a byte offset into the text.
std::string Where(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "byte " + std::to_string(byte) + " (line " + std::to_string(line) + ", column " + std::to_string(column) +
           ")";
}

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string Plain(const char* what) {
    std::string text = what;
    if (text.rfind("[json.exception.", 0) == 0)
        if (size_t end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
    // "parse error at line 1, column 23: ": the place is given already, from the token's start.
    if (text.rfind("parse error", 0) == 0)
        if (size_t end = text.find(": "); end != std::string::npos) text.erase(0, end + 2);
    return text;
}

// Builds the document from the parser's events, keeping count of the depth: the library's own
// builder has no limit, and a copy of a document nested 100,000 deep overflows the stack.
class DepthLimitedBuilder {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    DepthLimitedBuilder(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
    bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return Put(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
        // The parser stands just past the token it could not take; the message points at its start.
        size_t start = position;
        size_t length = lastToken.size();
        if (position <= text_.size() && position >= length && text_.substr(position - length, length) == lastToken)
            start = position - length;
        error_ = "malformed JSON at " + Where(text_, start) + ": " + Plain(e.what());
        return false;
    }

    json root;
    std::string error_;

private:
    json* Put(json value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A repeated key keeps its last value, as the library's own reader does.
        json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Open(json container) {
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            error_ = "JSON nested deeper than " + std::to_string(maxDepth_) + " levels; refused";
            return false;
        }
        open_.push_back(Put(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    int maxDepth_;
    std::vector<json*> open_;  // the containers being filled, outermost first
    string_t key_;
};

}  // namespace

std::optional<json> JsonText::Parse(std::string_view text, std::string& error, int maxDepth) {
    DepthLimitedBuilder builder(text, maxDepth);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& e) {
        // The parser reports through the builder; this is only a last guard.
        builder.error_ = "malformed JSON: " + Plain(e.what());
    }
    if (!ok) {
        error = builder.error_.empty() ? std::string("malformed JSON") : builder.error_;
        return std::nullopt;
    }
    error.clear();
    return std::move(builder.root);
}

}  // namespace engine
