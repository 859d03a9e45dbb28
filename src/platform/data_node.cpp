/*
 * Turns JSON text into a tree of DataNode values that know their place in the text, and reads that
 * tree back with kind checks. parse() hands nlohmann's SAX parser an iterator that reports its
 * position through a shared cursor; the parser calls DataBuilder, which adds a node for each value
 * and works back from the cursor to where its token began. Lookups that find nothing return shared
 * empty objects, while typed reads of the wrong kind go through wrongKind(), which throws with the
 * node's place. The tree is complete only once parse() returns without an error.
 */
#include "platform/data_node.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace grumb {

namespace {

// Deeper lists and objects are refused: nothing we ship nests a tenth as deep, and the tree is freed
// recursively.
constexpr size_t kMaxDepth = 256;

// One shared node answers the failed lookups, so operator[] can return a reference and lookups can
// be chained: in node["a"]["b"] a missing "a" gives this node, and looking up "b" in it gives this
// node again.
const DataNode& missingNode() {
    static const DataNode node;
    return node;
}

const std::vector<DataNode>& noElements() {
    static const std::vector<DataNode> none;
    return none;
}

const std::vector<DataMember>& noMembers() {
    static const std::vector<DataMember> none;
    return none;
}

// Walks the text for the parser and leaves where it is in `cursor`, so that each value the parser
// reports can be given the place it was read from.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The cursor belongs to the builder and is shared by copies of the iterator, so it follows
    // whichever copy the parser advances.
    CountingIterator(const char* at, const char** cursor) : at_(at), cursor_(cursor) {}
    reference operator*() const { return *at_; }
    // Leaves the cursor just past the last character taken. At the end of the text nothing more is
    // taken, so it stays there.
    CountingIterator& operator++() {
        *cursor_ = ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    const char** cursor_;
};

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Lower case is enough: the only bare words in JSON are true, false and null.
bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}

} // namespace

// Builds the tree from the parser's events. Positions only move forward, so line and column are
// counted once over the text.
class DataBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    enum class Token { Bracket, String, Number, Literal };

    DataBuilder(std::string_view text, std::string_view file)
        : text_(text), cursor_(text.data()), file_(std::make_shared<const std::string>(file)) {}

    // Hands out the address of a field, so the builder must stay where it is while the iterators
    // are in use.
    const char** cursor() { return &cursor_; }
    DataNode& root() { return root_; }
    const std::string& error() const { return error_; }

    bool null() override { return add(DataNode::Kind::Null, Token::Literal) != nullptr; }
    bool boolean(bool value) override {
        DataNode* node = add(DataNode::Kind::Boolean, Token::Literal);
        node->boolean_ = value;
        return true;
    }
    // The parser sends whole numbers with a minus sign here and the others to number_unsigned().
    bool number_integer(number_integer_t value) override {
        DataNode* node = add(DataNode::Kind::Integer, Token::Number);
        node->integer_ = value;
        node->number_ = static_cast<double>(value);
        return true;
    }
    // A value above the int64_t range becomes a Float: 9223372036854775808 is one too many, so
    // number_ holds it as a double and integer_ stops at the maximum.
    bool number_unsigned(number_unsigned_t value) override {
        const bool fits = value <= static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max());
        DataNode* node = add(fits ? DataNode::Kind::Integer : DataNode::Kind::Float, Token::Number);
        node->integer_ = fits ? static_cast<int64_t>(value) : std::numeric_limits<int64_t>::max();
        node->number_ = static_cast<double>(value);
        return true;
    }
    bool number_float(number_float_t value, const string_t&) override {
        DataNode* node = add(DataNode::Kind::Float, Token::Number);
        node->number_ = value;
        return true;
    }
    bool string(string_t& value) override {
        DataNode* node = add(DataNode::Kind::String, Token::String);
        node->string_ = std::move(value);
        return true;
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(DataNode::Kind::Object); }
    // The key comes before its value's event, so it waits in key_ until add() moves it into the
    // new member.
    bool key(string_t& value) override {
        key_ = std::move(value);
        return true;
    }
    bool end_object() override {
        // Only the pointer goes; the finished node stays in its parent, which becomes the target
        // of the next add().
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(DataNode::Kind::Array); }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) override {
        // The parser's own words without its prefix and its byte-based place.
        std::string what = e.what();
        if (const size_t at = what.find(": "); at != std::string::npos && what.find("column") < at)
            what = what.substr(at + 2);
        else if (const size_t bracket = what.find("] "); bracket != std::string::npos)
            what = what.substr(bracket + 2);
        // At the character that does not fit, or at the start of a whole text that stands where it may not.
        size_t at = position > 0 ? position - 1 : 0;
        // The position counts characters read, so minus one it is the last of them. For {"a" "b"}
        // the parser stops at 8 with a last token of 3 characters, and 8 - 3 = 5 is the opening
        // quote of "b".
        if (what.find("unexpected string literal") != std::string::npos && position >= lastToken.size())
            at = position - lastToken.size();
        fail(at, "not valid JSON: " + what);
        return false;
    }

private:
    bool open(DataNode::Kind kind) {
        // With 256 levels open the next bracket is refused, and returning false stops the parser.
        // The cursor is just past that bracket, hence the minus one.
        if (open_.size() >= kMaxDepth) {
            fail(static_cast<size_t>(cursor_ - text_.data()) - 1, "lists and objects nested too deeply");
            return false;
        }
        // These pointers into the parents' vectors stay valid because a parent gets no new element
        // while its last one is still open. Only closed siblings move when a vector grows.
        open_.push_back(add(kind, Token::Bracket));
        return true;
    }

    // Adds a value to the list or object being read (or makes it the root) at the place its token
    // starts; the parser has just read the token's end (and, after a number, one character more).
    DataNode* add(DataNode::Kind kind, Token token) {
        DataNode* node = &root_;
        if (!open_.empty()) {
            DataNode& parent = *open_.back();
            if (parent.kind_ == DataNode::Kind::Array) {
                node = &parent.elements_.emplace_back();
            } else {
                // Members are appended without looking for an equal key, so duplicates stay in the
                // order of the text.
                parent.members_.push_back({std::move(key_), DataNode()});
                node = &parent.members_.back().value;
            }
        }
        node->kind_ = kind;
        node->file_ = file_;
        // Must run when the value is added, before its children are: moveTo() cannot go back to an
        // earlier place.
        moveTo(tokenStart(token));
        node->line_ = line_;
        node->column_ = column_;
        return node;
    }

    size_t tokenStart(Token token) const {
        size_t at = static_cast<size_t>(cursor_ - text_.data());
        switch (token) {
        case Token::Bracket:
            return at - 1;
        case Token::String:
            // Back from the closing quote to the opening one that no backslash escapes.
            for (at -= 2; at > 0; --at) {
                if (text_[at] != '"') continue;
                size_t slashes = 0;
                while (slashes < at && text_[at - 1 - slashes] == '\\') ++slashes;
                // A quote inside the string follows an odd run of backslashes, since after an even
                // run it would have closed the string. In ["a\"b"] the quote at 4 has one and is
                // passed over; the one at 1 has none and ends the search.
                if (slashes % 2 == 0) break;
            }
            return at;
        case Token::Number:
            // Steps over the character read to find the number's end. For [12,3] the cursor is at
            // 4 after the comma, goes to 3 here and then back to 1. A number that ends the text
            // has no such character, and nothing is skipped.
            if (at > 0 && !isNumberChar(text_[at - 1])) --at;
            while (at > 0 && isNumberChar(text_[at - 1])) --at;
            return at;
        case Token::Literal:
            while (at > 0 && isLetter(text_[at - 1])) --at;
            return at;
        }
        return at;
    }

    // Counts lines and columns (in characters, not bytes) up to `offset`.
    void moveTo(size_t offset) {
        // An offset behind counted_ changes nothing, and one past the end stops at the end of the
        // text.
        offset = std::min(offset, text_.size());
        for (; counted_ < offset; ++counted_) {
            const auto c = static_cast<unsigned char>(text_[counted_]);
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else if ((c & 0xC0) != 0x80) {
                // UTF-8 continuation bytes (0x80 to 0xBF) are not counted, so a two-byte letter
                // such as é moves the column by one.
                ++column_;
            }
        }
    }

    void fail(size_t offset, const std::string& what) {
        moveTo(offset);
        if (error_.empty()) error_ = fmt::format("{}:{}:{}: {}", *file_, line_, column_, what);
    }

    std::string_view text_;
    const char* cursor_;
    // Nodes share this one string, so a node copied out of the tree can still name its file.
    std::shared_ptr<const std::string> file_;
    DataNode root_;
    std::vector<DataNode*> open_;
    std::string key_;
    std::string error_;
    size_t counted_ = 0;
    int line_ = 1;
    int column_ = 1;
};

DataNode DataNode::parse(std::string_view text, std::string_view file, std::string& error) {
    DataBuilder builder(text, file);
    const CountingIterator begin(text.data(), builder.cursor());
    const CountingIterator end(text.data() + text.size(), builder.cursor());
    const bool ok = nlohmann::json::sax_parse(begin, end, &builder);
    if (!ok || !builder.error().empty()) {
        // A handler that returns false without calling fail(), as binary() does, leaves no
        // message, so a general one stands in.
        error = builder.error().empty() ? fmt::format("{}: not valid JSON", file) : builder.error();
        return DataNode();
    }
    error.clear();
    return std::move(builder.root());
}

DataNode DataNode::parseFile(const std::filesystem::path& path, std::string_view name, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open file", name);
        return DataNode();
    }
    std::ostringstream buffer;
    // An empty file leaves the buffer empty, and parse() then reports it as a syntax error.
    buffer << in.rdbuf();
    return parse(buffer.str(), name, error);
}

namespace {
[[noreturn]] void wrongKind(const DataNode& node, const char* expected) {
    throw DataError(node.where(), fmt::format("expected {}, found {}", expected, node.kindName()));
}
} // namespace

bool DataNode::boolean() const {
    if (kind_ != Kind::Boolean) wrongKind(*this, "true or false");
    return boolean_;
}

double DataNode::number() const {
    if (kind_ == Kind::Boolean) return boolean_ ? 1.0 : 0.0;
    if (!isNumber()) wrongKind(*this, "a number");
    return number_;
}

int64_t DataNode::integer() const {
    if (kind_ == Kind::Integer) return integer_;
    if (kind_ == Kind::Boolean) return boolean_ ? 1 : 0;
    if (kind_ != Kind::Float) wrongKind(*this, "a number");
    // Casting a double outside the int64_t range is undefined, so values from 9.2e18 on, just
    // below 2^63 (about 9.223e18), go to the nearest limit. The negated comparison also catches
    // NaN, which gives the maximum.
    if (!(std::abs(number_) < 9.2e18))
        return number_ < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(number_);
}

const std::string& DataNode::string() const {
    if (kind_ != Kind::String) wrongKind(*this, "a text");
    return string_;
}

size_t DataNode::size() const {
    if (kind_ == Kind::Array) return elements_.size();
    if (kind_ == Kind::Object) return members_.size();
    return 0;
}

const std::vector<DataNode>& DataNode::elements() const {
    return kind_ == Kind::Array ? elements_ : noElements();
}

const std::vector<DataMember>& DataNode::members() const {
    return kind_ == Kind::Object ? members_ : noMembers();
}

const DataNode& DataNode::operator[](size_t index) const {
    return kind_ == Kind::Array && index < elements_.size() ? elements_[index] : missingNode();
}

const DataNode& DataNode::operator[](std::string_view key) const {
    const DataNode* member = find(key);
    return member ? *member : missingNode();
}

const DataNode* DataNode::find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    // A linear search in text order: of two members with the same key the first is found.
    for (const DataMember& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
}

// Unlike find(), refuses anything but an object, a missing node included: root["a"].value("b",
// 1.0f) without an "a" throws "(no file): expected an object, found nothing".
const DataNode* DataNode::member(std::string_view key) const {
    if (kind_ != Kind::Object) wrongKind(*this, "an object");
    return find(key);
}

// The fallback covers only an absent key; a member of the wrong kind, null included, throws. The
// fallback's type picks the overload, so a plain int is ambiguous and needs 1.0f or 1u.
float DataNode::value(std::string_view key, float fallback) const {
    const DataNode* v = member(key);
    return v ? v->asFloat() : fallback;
}

unsigned DataNode::value(std::string_view key, unsigned fallback) const {
    const DataNode* v = member(key);
    return v ? static_cast<unsigned>(v->integer()) : fallback;
}

bool DataNode::value(std::string_view key, bool fallback) const {
    const DataNode* v = member(key);
    return v ? v->boolean() : fallback;
}

// The fallback must already be a std::string: a bare literal converts to bool first and would pick
// the overload above.
std::string DataNode::value(std::string_view key, const std::string& fallback) const {
    const DataNode* v = member(key);
    return v ? v->string() : fallback;
}

const std::string& DataNode::file() const {
    static const std::string none;
    return file_ ? *file_ : none;
}

std::string DataNode::where() const {
    if (!file_) return "(no file)";
    return fmt::format("{}:{}:{}", *file_, line_, column_);
}

const char* DataNode::kindName() const {
    switch (kind_) {
    case Kind::Missing:
        return "nothing";
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return "true or false";
    case Kind::Integer:
    case Kind::Float:
        return "a number";
    case Kind::String:
        return "a text";
    case Kind::Array:
        return "a list";
    case Kind::Object:
        return "an object";
    }
    return "nothing";
}

std::string DataNode::dump() const {
    switch (kind_) {
    case Kind::Missing:
        return "";
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return boolean_ ? "true" : "false";
    case Kind::Integer:
        return fmt::format("{}", integer_);
    case Kind::Float:
        return fmt::format("{}", number_);
    case Kind::String:
        // nlohmann adds the quotes and escapes; -1 keeps the text on one line, and bytes that are
        // not UTF-8 are replaced instead of throwing.
        return nlohmann::json(string_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Kind::Array: {
        std::string out = "[";
        for (size_t i = 0; i < elements_.size(); ++i) {
            if (i) out += ',';
            out += elements_[i].dump();
        }
        return out + "]";
    }
    case Kind::Object: {
        std::string out = "{";
        for (size_t i = 0; i < members_.size(); ++i) {
            if (i) out += ',';
            out += nlohmann::json(members_[i].key).dump();
            out += ':';
            out += members_[i].value.dump();
        }
        return out + "}";
    }
    }
    return "";
}

} // namespace grumb
