#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grumb {

// A handle to one text of the tables, resolved once when a controller is created, so that showing a
// text costs an index, not a lookup by name.
struct TextId {
    uint32_t index = 0;
};

// Every fixed text the game shows, one table per language, each text under a stable id. A language's
// table is the JSON files of its folder, assets/text/ru/ and assets/text/en/ (one file per screen or
// subsystem, the same file names in both): flat objects from id to text, in the game's markup.
// A text may carry numbered placeholders {0}, {1}, … that `format` fills; both languages must use the
// same ones.
class TextTable {
public:
    TextTable();

    // Loads both tables from `dir` (its "ru" and "en" folders). Every problem goes to `errors` with the file, the id
    // and the reason: a file that is not a JSON object of strings, a text missing in either language, markup that does
    // not parse, placeholders that differ between the languages.
    void load(const std::filesystem::path& dir, std::vector<std::string>& errors);

    // The id of a text, or false when the tables have no such text.
    bool find(std::string_view key, TextId& out) const;
    bool contains(std::string_view key) const;

    // The text in a language (`kRussian`, otherwise English).
    const std::string& get(TextId id, int language) const;
    // Appends the text with each {N} replaced by args[N]; allocates only when `out` must grow.
    void format(std::string& out, TextId id, int language, std::initializer_list<std::string_view> args) const;

    // Every id, in the order of the Russian table (for tools and tests).
    std::vector<std::string> ids() const;

private:
    struct Entry {
        std::string key;
        std::string russian;
        std::string english;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Index 0 is an empty text, the target of ids that failed to resolve.
    std::vector<Entry> entries_;
    std::unordered_map<std::string, uint32_t, KeyHash, std::equal_to<>> index_;
};

} // namespace grumb
