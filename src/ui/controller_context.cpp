/*
 * Turns one controller's JSON entry into node references, component references and tuning values
 * while that controller is being constructed. Problems are appended to a shared error list instead
 * of thrown, and required lookups hand back a substitute so that the constructor runs on and one
 * load can report several mistakes. Lookups also note the section and key they asked for, and the
 * check for unread keys compares the entry against those notes, so it belongs after the controller
 * has made all its lookups. Methods registered here go into the scene's registry under the
 * controller's own prefix.
 */
#include "ui/controller_context.h"

#include "ui/node.h"
#include "ui/scene.h"

#include <nlohmann/json.hpp>

namespace grumb {

// The entry and the error list are held by reference, so both must outlive the context; the type
// and file names are owned.
ControllerContext::ControllerContext(Scene& s, Services& svc, Node& h, std::string type, const nlohmann::json& entry,
                                     std::vector<std::string>& errors, std::string file)
    : scene(s), services(svc), host(h), type_(std::move(type)), entry_(entry), errors_(errors), file_(std::move(file)) {
}

ControllerContext::~ControllerContext() = default;

// Builds "file: host path: controller Type "instance": message". The instance part appears only
// when the entry has one as a string, and the host path is empty for a node without a parent.
void ControllerContext::error(std::string_view message) {
    std::string who = "controller " + type_;
    const auto instance = entry_.find("instance");
    if (instance != entry_.end() && instance->is_string()) who += " \"" + instance->get<std::string>() + "\"";
    errors_.push_back(file_ + ": " + host.path() + ": " + who + ": " + std::string(message));
}

// Const because the const getters call it too, which is why the set is mutable. Reading a key
// twice leaves a single entry.
void ControllerContext::markRead(std::string_view section, std::string_view key) const {
    read_.insert(std::string(section) + "/" + std::string(key));
}

// An absent section is fine, and one that is not an object is an error of its own. The key
// "comment" is exempt in each of the three sections, so scene files can carry notes.
void ControllerContext::reportUnreadKeys() {
    for (const char* section : {"fields", "values", "pictures"}) {
        const auto it = entry_.find(section);
        if (it == entry_.end()) continue;
        if (!it->is_object()) {
            error(std::string("\"") + section + "\" must be an object");
            continue;
        }
        for (const auto& [key, value] : it->items())
            if (key != "comment" && !read_.count(std::string(section) + "/" + key))
                error(std::string(section) + ": unknown key \"" + key + "\"");
    }
}

// Each call makes a new node and hands its ownership to the scene, so the returned reference does
// not depend on this context. It carries the four components that the typed getters dereference;
// its other components stay null.
Node& ControllerContext::standIn() {
    Node& n = scene.keepStandIn(std::make_unique<Node>("(missing)"));
    n.image = std::make_unique<ImageComponent>();
    n.text = std::make_unique<TextComponent>();
    n.button = std::make_unique<ButtonComponent>();
    n.slider = std::make_unique<SliderComponent>();
    return n;
}

Node* ControllerContext::resolve(std::string_view field, bool required) {
    const auto fields = entry_.find("fields");
    const std::string key(field);
    // Marked before the checks, so a key with a bad path or a wrong kind of value is not reported
    // a second time as unknown.
    markRead("fields", key);
    // The contains test must come before the indexing: operator[] on a const JSON object requires
    // the key to exist.
    if (fields == entry_.end() || !fields->contains(key) || !(*fields)[key].is_string()) {
        if (required) error("field " + key + ": no path given in the scene");
        return nullptr;
    }
    const std::string path = (*fields)[key].get<std::string>();
    Node* node = scene.find(path);
    if (!node && required) error("field " + key + ": no node at path \"" + path + "\"");
    return node;
}

Node& ControllerContext::node(std::string_view field) {
    Node* n = resolve(field, true);
    return n ? *n : standIn();
}

TextId ControllerContext::textId(std::string_view id) {
    TextId found;
    if (!scene.texts().find(id, found)) error("unknown text id \"" + std::string(id) + "\"");
    return found;
}

const TextTable& ControllerContext::texts() const {
    return scene.texts();
}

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
    const auto fields = entry_.find("fields");
    const std::string key(field);
    markRead("fields", key);
    if (fields == entry_.end() || !fields->contains(key) || !(*fields)[key].is_array()) {
        error("field " + key + ": no list of paths given in the scene");
        return out;
    }
    for (const auto& item : (*fields)[key]) {
        const std::string path = item.is_string() ? item.get<std::string>() : std::string();
        Node* n = scene.find(path);
        if (!n) {
            error("field " + key + ": no node at path \"" + path + "\"");
            n = &standIn();
        }
        out.push_back(n);
    }
    return out;
}

// Returns a pointer into the entry itself, valid only while that JSON lives and is unchanged, or
// null when the key is absent. The kind of value is left for the caller to check.
const nlohmann::json* ControllerContext::value(std::string_view name) const {
    markRead("values", name);
    const auto values = entry_.find("values");
    if (values == entry_.end()) return nullptr;
    const auto it = values->find(std::string(name));
    return it == values->end() ? nullptr : &*it;
}

// Accepts whole numbers too, so 3 reads as 3.0f. A value of another kind gives the fallback
// without an error.
float ControllerContext::number(std::string_view name, float fallback) const {
    const auto* v = value(name);
    return v && v->is_number() ? v->get<float>() : fallback;
}

// Stricter than number(): a value written as 3.0 is a floating-point number in JSON and gives the
// fallback.
int ControllerContext::integer(std::string_view name, int fallback) const {
    const auto* v = value(name);
    return v && v->is_number_integer() ? v->get<int>() : fallback;
}

bool ControllerContext::flag(std::string_view name, bool fallback) const {
    const auto* v = value(name);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string ControllerContext::string(std::string_view name, std::string_view fallback) const {
    const auto* v = value(name);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

float ControllerContext::requiredNumber(std::string_view name) {
    const auto* v = value(name);
    if (v && v->is_number()) return v->get<float>();
    error("values: \"" + std::string(name) + "\" is required (a number)");
    // Zero only lets the constructor continue; the error is already recorded.
    return 0.0f;
}

std::vector<std::string> ControllerContext::stringList(std::string_view name) const {
    std::vector<std::string> out;
    // "values" wins over "pictures". The latter is consulted and marked only when the name is
    // absent from the former, so a name present in both leaves its "pictures" key unread.
    const nlohmann::json* v = value(name);
    if (!v) {
        // Picture lists live under "pictures" so that the validator can check them.
        const auto pictures = entry_.find("pictures");
        markRead("pictures", name);
        if (pictures != entry_.end() && pictures->contains(std::string(name))) v = &(*pictures)[std::string(name)];
    }
    // Items that are not strings are dropped, so the result can be shorter than the array and
    // later items move up.
    if (v && v->is_array())
        for (const auto& item : *v)
            if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

std::vector<float> ControllerContext::numberList(std::string_view name) const {
    std::vector<float> out;
    if (const auto* v = value(name); v && v->is_array())
        for (const auto& item : *v)
            if (item.is_number()) out.push_back(item.get<float>());
    return out;
}

std::string ControllerContext::methodPrefix() const {
    const auto instance = entry_.find("instance");
    if (instance != entry_.end() && instance->is_string()) return instance->get<std::string>() + ".";
    return type_ + ".";
}

// The registry assigns by full name, so registering the same prefix and name again replaces the
// earlier function. Controllers of one type need different "instance" names to keep their methods
// apart.
void ControllerContext::method(std::string_view name, std::function<void()> fn) {
    scene.methods().add(methodPrefix() + std::string(name), std::move(fn));
}

// The function receives the call's integer argument, which is 0 by default when the call was given
// none.
void ControllerContext::methodInt(std::string_view name, std::function<void(int)> fn) {
    scene.methods().addInt(methodPrefix() + std::string(name), std::move(fn));
}

void ControllerContext::methodCall(std::string_view name, std::function<void(const MethodCall&)> fn) {
    scene.methods().add(methodPrefix() + std::string(name), std::move(fn));
}

} // namespace grumb
