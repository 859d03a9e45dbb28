/*
 * Gives a controller under construction its nodes, components, tuning values and method names,
 * looked up by key in its scene entry. Failed lookups of required elements add a message to the
 * caller's error list and return a usable substitute, so one start-up can report many problems.
 * Lookups also record the section and key they asked for. The check for unread keys compares the
 * entry with that record, so it must come after the controller's last read.
 */
#include "ui/controller_context.h"

#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

// The entry and the error list are held by reference and must outlive the context.
ControllerContext::ControllerContext(Scene& s, Services& svc, Node& h, std::string type, const DataNode& entry,
                                     std::vector<std::string>& errors, std::string file)
    : scene(s), services(svc), host(h), type_(std::move(type)), entry_(entry), errors_(errors), file_(std::move(file)) {
}

ControllerContext::~ControllerContext() = default;

void ControllerContext::error(std::string_view message) {
    error(entry_, message);
}

// A message starts with the most exact place known: the value's own, else the entry's, else just
// the file name. The instance name is added when there is one, to tell controllers of one type
// apart.
void ControllerContext::error(const DataNode& at, std::string_view message) {
    const DataNode& instance = entry_["instance"];
    // A value the entry lacks is reported at the entry.
    const DataNode& place = at.missing() ? entry_ : at;
    const std::string where = place.missing() ? file_ : place.where();
    if (instance.isString())
        errors_.push_back(
            fmt::format("{}: {}: controller {} \"{}\": {}", where, host.path(), type_, instance.string(), message));
    else
        errors_.push_back(fmt::format("{}: {}: controller {}: {}", where, host.path(), type_, message));
}

// Works from const readers because `read_` is mutable. The key is recorded whether or not the
// entry has it.
void ControllerContext::markRead(std::string_view section, std::string_view key) const {
    read_.insert(std::string(section) + "/" + std::string(key));
}

void ControllerContext::reportUnreadKeys() {
    for (const char* section : {"fields", "values", "pictures"}) {
        const DataNode* it = entry_.find(section);
        if (!it) continue;
        if (!it->isObject()) {
            error(*it, fmt::format("\"{}\" must be an object", section));
            // One error covers the whole section, as it has no keys to compare.
            continue;
        }
        // "comment" is left for notes in the scene file and is never reported.
        for (const auto& [key, value] : it->members())
            if (key != "comment" && !read_.count(std::string(section) + "/" + key))
                error(value, fmt::format("{}: unknown key \"{}\"", section, key));
    }
}

// Each call makes a new node and hands it to the scene to keep, so references to it outlive this
// context. It carries all four component kinds, so text() or button() on a missing node finds its
// component and adds no second error.
Node& ControllerContext::standIn() {
    Node& n = scene.keepStandIn(std::make_unique<Node>("(missing)"));
    n.image = std::make_unique<ImageComponent>();
    n.text = std::make_unique<TextComponent>();
    n.button = std::make_unique<ButtonComponent>();
    n.slider = std::make_unique<SliderComponent>();
    return n;
}

// Returns null on failure, and records an error only if `required`. The key is marked before any
// check, so a field with a bad value is not also reported as unknown.
Node* ControllerContext::resolve(std::string_view field, bool required) {
    const DataNode& given = entry_["fields"][field];
    const std::string key(field);
    markRead("fields", key);
    if (!given.isString()) {
        if (required) error(given, "field " + key + ": no path given in the scene");
        return nullptr;
    }
    const std::string& path = given.string();
    Node* node = scene.find(path);
    if (!node && required) error(given, "field " + key + ": no node at path \"" + path + "\"");
    return node;
}

Node& ControllerContext::node(std::string_view field) {
    Node* n = resolve(field, true);
    return n ? *n : standIn();
}

// An unknown id records an error, yet the caller still gets a TextId and construction goes on.
TextId ControllerContext::textId(std::string_view id) {
    TextId found;
    if (!scene.texts().find(id, found)) error("unknown text id \"" + std::string(id) + "\"");
    return found;
}

const TextTable& ControllerContext::texts() const {
    return scene.texts();
}

// Null stands for both an absent field and a path that leads to no node; neither is recorded as an
// error.
Node* ControllerContext::optionalNode(std::string_view field) {
    return resolve(field, false);
}

TextComponent& ControllerContext::text(std::string_view field) {
    Node& n = node(field);
    if (!n.text) {
        error("field " + std::string(field) + ": node \"" + n.path() + "\" has no text");
        return *standIn().text;
    }
    return *n.text;
}

ImageComponent& ControllerContext::image(std::string_view field) {
    Node& n = node(field);
    if (!n.image) {
        error("field " + std::string(field) + ": node \"" + n.path() + "\" has no image");
        return *standIn().image;
    }
    return *n.image;
}

ButtonComponent& ControllerContext::button(std::string_view field) {
    Node& n = node(field);
    if (!n.button) {
        error("field " + std::string(field) + ": node \"" + n.path() + "\" has no button");
        return *standIn().button;
    }
    return *n.button;
}

SliderComponent& ControllerContext::slider(std::string_view field) {
    Node& n = node(field);
    if (!n.slider) {
        error("field " + std::string(field) + ": node \"" + n.path() + "\" has no slider");
        return *standIn().slider;
    }
    return *n.slider;
}

std::vector<Node*> ControllerContext::nodeList(std::string_view field) {
    std::vector<Node*> out;
    const DataNode& given = entry_["fields"][field];
    const std::string key(field);
    markRead("fields", key);
    if (!given.isArray()) {
        error(given, "field " + key + ": no list of paths given in the scene");
        return out;
    }
    for (const DataNode& item : given.elements()) {
        const std::string path = item.isString() ? item.string() : std::string();
        Node* n = scene.find(path);
        if (!n) {
            error(item, "field " + key + ": no node at path \"" + path + "\"");
            n = &standIn();
        }
        out.push_back(n);
    }
    return out;
}

// Marks the key even when the entry lacks it. The typed readers below all go through here, which
// is how their keys count as read.
const DataNode* ControllerContext::value(std::string_view name) const {
    markRead("values", name);
    return entry_["values"].find(name);
}

// A value of another kind gives the fallback without an error, and its key still counts as read.
// integer(), flag() and string() do the same.
float ControllerContext::number(std::string_view name, float fallback) const {
    const DataNode* v = value(name);
    return v && v->isNumber() ? v->asFloat() : fallback;
}

int ControllerContext::integer(std::string_view name, int fallback) const {
    const DataNode* v = value(name);
    return v && v->isInteger() ? v->asInt() : fallback;
}

bool ControllerContext::flag(std::string_view name, bool fallback) const {
    const DataNode* v = value(name);
    return v && v->isBoolean() ? v->boolean() : fallback;
}

std::string ControllerContext::string(std::string_view name, std::string_view fallback) const {
    const DataNode* v = value(name);
    return v && v->isString() ? v->string() : std::string(fallback);
}

float ControllerContext::requiredNumber(std::string_view name) {
    const DataNode* v = value(name);
    if (v && v->isNumber()) return v->asFloat();
    // Points at the wrong value if there is one, else at the entry. The 0 returned afterwards only
    // lets the constructor finish.
    error(v ? *v : entry_, "values: \"" + std::string(name) + "\" is required (a number)");
    return 0.0f;
}

// "values" wins over "pictures". The "pictures" key is marked only when "values" lacks the name,
// so a list given in both is reported as unknown under "pictures".
std::vector<std::string> ControllerContext::stringList(std::string_view name) const {
    std::vector<std::string> out;
    const DataNode* v = value(name);
    if (!v) {
        // Picture lists live under "pictures" so that the validator can check them.
        markRead("pictures", name);
        v = entry_["pictures"].find(name);
    }
    // Items that are not strings are dropped, so later ones move up and indices may differ from
    // the scene file.
    if (v)
        for (const DataNode& item : v->elements())
            if (item.isString()) out.push_back(item.string());
    return out;
}

// Skips items that are not numbers; a missing list gives an empty result.
std::vector<float> ControllerContext::numberList(std::string_view name) const {
    std::vector<float> out;
    if (const DataNode* v = value(name))
        for (const DataNode& item : v->elements())
            if (item.isNumber()) out.push_back(item.asFloat());
    return out;
}

// The instance name replaces the type: "open" on type Shop becomes "Shop.open", or "Left.open" for
// an instance named Left.
std::string ControllerContext::methodPrefix() const {
    const DataNode& instance = entry_["instance"];
    if (instance.isString()) return instance.string() + ".";
    return type_ + ".";
}

void ControllerContext::method(std::string_view name, std::function<void()> fn) {
    scene.methods().add(methodPrefix() + std::string(name), std::move(fn));
}

void ControllerContext::methodInt(std::string_view name, std::function<void(int)> fn) {
    scene.methods().addInt(methodPrefix() + std::string(name), std::move(fn));
}

// The function receives the whole call, so it can also read the text argument, which methodInt()
// does not pass on.
void ControllerContext::methodCall(std::string_view name, std::function<void(const MethodCall&)> fn) {
    scene.methods().add(methodPrefix() + std::string(name), std::move(fn));
}

} // namespace grumb
