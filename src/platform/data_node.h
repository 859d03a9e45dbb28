#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

struct DataMember;

// One value of a parsed data file (a scene file, a text table, the settings), with the file, line and
// column it was read from, so that every message about it can point there. Reading a missing key or
// an element past the end gives a missing node, never a failure; asking a value for a kind it is not
// (the text of a number, say) throws DataError naming its place.
class DataNode {
public:
    enum class Kind : uint8_t { Missing, Null, Boolean, Integer, Float, String, Array, Object };

    DataNode() = default;

    // Parses `text` as JSON read from `file`. On a syntax error returns a missing node and sets `error`
    // to "file:line:column: what is wrong".
    static DataNode parse(std::string_view text, std::string_view file, std::string& error);
    // Reads and parses a file; `name` is how messages call it. A file that cannot be read is an error.
    static DataNode parseFile(const std::filesystem::path& path, std::string_view name, std::string& error);

    Kind kind() const { return kind_; }
    bool missing() const { return kind_ == Kind::Missing; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Float; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // The value as that kind; a value of another kind throws DataError. A number reads as a whole
    // number by truncation, a true/false as 1/0.
    bool boolean() const;
    double number() const;
    float asFloat() const { return static_cast<float>(number()); }
    int64_t integer() const;
    int asInt() const { return static_cast<int>(integer()); }
    const std::string& string() const;

    // Elements of a list or members of an object; 0 for any other kind.
    size_t size() const;
    bool empty() const { return size() == 0; }
    const std::vector<DataNode>& elements() const;
    const std::vector<DataMember>& members() const;
    // A list's elements in order (none for any other kind), for range-for.
    std::vector<DataNode>::const_iterator begin() const { return elements().begin(); }
    std::vector<DataNode>::const_iterator end() const { return elements().end(); }
    const DataNode& operator[](size_t index) const;
    const DataNode& operator[](std::string_view key) const;
    // The member named `key`, or null (also when this is no object).
    const DataNode* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // The member `key` as the fallback's kind; `fallback` when there is no such member. Asking a value
    // that is no object throws DataError.
    float value(std::string_view key, float fallback) const;
    unsigned value(std::string_view key, unsigned fallback) const;
    bool value(std::string_view key, bool fallback) const;
    std::string value(std::string_view key, const std::string& fallback) const;

    // Where the value starts: "file:line:column" (line and column from 1).
    const std::string& file() const;
    int line() const { return line_; }
    int column() const { return column_; }
    std::string where() const;
    // "a number", "a text", "a list", ... for messages.
    const char* kindName() const;
    // The value as compact JSON text, for messages.
    std::string dump() const;

private:
    friend class DataBuilder;

    const DataNode* member(std::string_view key) const;

    Kind kind_ = Kind::Missing;
    bool boolean_ = false;
    int line_ = 0;
    int column_ = 0;
    int64_t integer_ = 0;
    double number_ = 0.0;
    std::string string_;
    std::vector<DataNode> elements_;
    std::vector<DataMember> members_;
    std::shared_ptr<const std::string> file_;
};

struct DataMember {
    std::string key;
    DataNode value;
};

// A value of the wrong kind; what() is "file:line:column: expected …, found …".
class DataError : public std::runtime_error {
public:
    DataError(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what), place(where), problem(what) {}

    std::string place;   // "file:line:column"
    std::string problem; // "expected a number, found a text"
};

} // namespace grumb
