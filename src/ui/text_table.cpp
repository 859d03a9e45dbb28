/*
 * Builds a two-language text list from folders of JSON files and serves texts from it by index.
 * load reads each folder through readLanguage and readTable, then pairs Russian texts with English
 * ones by id; only an id found in both gets an entry. Problems are appended to the caller's error
 * list and loading goes on, so one run can report many of them. entries_ and index_ are filled
 * together, and slot 0 of entries_ stays an empty text for unresolved handles. A handle is a
 * position in entries_, so it must be resolved again after another load.
 */
#include "ui/text_table.h"

#include "base/ids.h"
#include "platform/data_node.h"
#include "ui/markup.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace grumb {

namespace {

struct LanguageFolder {
    const char* folder;
    int language;
};
constexpr LanguageFolder kFolders[] = {{"ru", kRussian}, {"en", kEnglish}};

// The placeholder numbers a text uses, e.g. {0} and {2}.
std::set<int> placeholders(std::string_view text) {
    std::set<int> found;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != '{') continue;
        size_t j = i + 1;
        int number = 0;
        // At most three digits are read: "{12}" yields 12, while "{1000}" stops before its last 0,
        // finds no closing brace there and counts as plain text. format scans by the same rule, so
        // the two must change together.
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i < 4)
            number = number * 10 + (text[j++] - '0');
        if (j > i + 1 && j < text.size() && text[j] == '}') found.insert(number);
    }
    return found;
}

// One text of a table and where it stands ("ru/store.json:3:12").
struct TableText {
    std::string id;
    std::string text;
    std::string place;
};

// Reads one table as id → text, in file order; records what is wrong with it.
std::vector<TableText> readTable(const std::filesystem::path& path, std::vector<std::string>& errors) {
    std::vector<TableText> texts;
    const std::string name = path.parent_path().filename().string() + "/" + path.filename().string();
    if (!std::ifstream(path, std::ios::binary)) {
        errors.push_back("text table " + name + ": cannot be read");
        return texts;
    }
    std::string error;
    const DataNode table = DataNode::parseFile(path, name, error);
    if (!error.empty()) {
        errors.push_back("text table " + error);
        return texts;
    }
    if (!table.isObject()) {
        errors.push_back("text table " + table.where() + ": must be a JSON object of id → text");
        return texts;
    }
    for (const auto& [key, value] : table.members()) {
        // This key is reserved for notes: its value may have any type, and no text can use it as
        // an id.
        if (key == "comment") continue;
        if (!value.isString()) {
            errors.push_back("text table " + value.where() + ": text \"" + key + "\" is not a string");
            continue;
        }
        const std::string& text = value.string();
        // A markup problem is recorded but the text is kept, so that it is not reported as missing
        // from its language as well.
        if (const std::string problem = checkMarkup(text); !problem.empty())
            errors.push_back("text table " + value.where() + ": text \"" + key + "\": " + problem);
        texts.push_back({key, text, value.where()});
    }
    return texts;
}

// Reads every table file of one language's folder, in name order; an id given twice is an error.
std::vector<TableText> readLanguage(const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and is reported below.
    for (const auto& item : std::filesystem::directory_iterator(folder, ec))
        if (item.path().extension() == ".json") files.push_back(item.path());
    if (ec || files.empty()) {
        errors.push_back("text tables: folder " + folder.filename().string() + " has no table files");
        return {};
    }
    // Directory order is unspecified; sorting fixes the order of the ids and which of two
    // duplicates is kept.
    std::sort(files.begin(), files.end());
    std::vector<TableText> all;
    std::map<std::string, std::string> seenIn;
    for (const auto& file : files) {
        for (auto& text : readTable(file, errors)) {
            // emplace leaves an existing id alone, so the first place stays on record for the
            // message and later duplicates are dropped.
            const auto [it, fresh] = seenIn.emplace(text.id, text.place);
            if (!fresh)
                errors.push_back(
                    fmt::format("text table {}: text \"{}\" is also in {}", text.place, text.id, it->second));
            else
                all.push_back(std::move(text));
        }
    }
    return all;
}

} // namespace

TextTable::TextTable() {
    entries_.push_back({});
}

void TextTable::load(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    entries_.assign(1, Entry{});
    index_.clear();
    // A scene without a text folder has no texts; any id its controllers ask for is then an error.
    if (!std::filesystem::exists(dir)) return;
    std::map<std::string, TableText> english;
    std::vector<TableText> russian;
    for (const LanguageFolder& language : kFolders) {
        auto table = readLanguage(dir / language.folder, errors);
        if (language.language == kRussian)
            russian = std::move(table);
        else
            for (TableText& text : table) english.emplace(text.id, std::move(text));
    }
    for (TableText& ru : russian) {
        const auto en = english.find(ru.id);
        if (en == english.end()) {
            errors.push_back(fmt::format("text table {}: text \"{}\" is missing in English (en/)", ru.place, ru.id));
            continue;
        }
        if (placeholders(ru.text) != placeholders(en->second.text))
            errors.push_back(
                fmt::format("text table {}: text \"{}\" uses different {{N}} placeholders in ru/ and en/ ({})",
                            ru.place, ru.id, en->second.place));
        // The size is taken before the entry is added, so it equals the new entry's position; the
        // first text gets 1.
        index_.emplace(ru.id, static_cast<uint32_t>(entries_.size()));
        entries_.push_back({ru.id, std::move(ru.text), std::move(en->second.text)});
        // Paired texts leave the map, so what remains after the loop has no Russian partner.
        english.erase(en);
    }
    for (const auto& [id, en] : english)
        errors.push_back(fmt::format("text table {}: text \"{}\" is missing in Russian (ru/)", en.place, id));
}

bool TextTable::find(std::string_view key, TextId& out) const {
    const auto it = index_.find(key);
    // On a miss `out` is left as it was, so a default handle still points at the empty entry 0.
    if (it == index_.end()) return false;
    out.index = it->second;
    return true;
}

bool TextTable::contains(std::string_view key) const {
    return index_.find(key) != index_.end();
}

const std::string& TextTable::get(TextId id, int language) const {
    // An index past the end falls back to entry 0, which the constructor and load both put in
    // place.
    const Entry& entry = id.index < entries_.size() ? entries_[id.index] : entries_[0];
    return language == kRussian ? entry.russian : entry.english;
}

void TextTable::format(std::string& out, TextId id, int language, std::initializer_list<std::string_view> args) const {
    const std::string& text = get(id, language);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t j = i + 1;
            size_t number = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i < 4)
                number = number * 10 + static_cast<size_t>(text[j++] - '0');
            if (j > i + 1 && j < text.size() && text[j] == '}') {
                // A number without an argument is dropped: "{0}/{1}" with the single argument "3"
                // appends "3/". Inserted arguments are not scanned for placeholders themselves.
                if (number < args.size()) out.append(*(args.begin() + number));
                // j stands on the closing brace, and the loop's own increment steps past it.
                i = j;
                continue;
            }
        }
        out.push_back(text[i]);
    }
}

std::vector<std::string> TextTable::ids() const {
    std::vector<std::string> all;
    for (size_t i = 1; i < entries_.size(); ++i) all.push_back(entries_[i].key);
    return all;
}

} // namespace grumb
