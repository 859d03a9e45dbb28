#pragma once

#include "platform/data_node.h"
#include "ui/components.h"
#include "ui/text_table.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Node;
class Scene;
struct Services;
class Controller;

// What a controller sees while it is created: its host node, its entry in the scene file (display
// elements by path, tuning values) and the services. A missing element is recorded as a start-up error
// naming the controller, the field and the path; a stand-in node keeps the constructor going.
class ControllerContext {
public:
    // `file` is the scene file that holds the entry; errors name it, the host node and the controller.
    ControllerContext(Scene& scene, Services& services, Node& host, std::string type, const DataNode& entry,
                      std::vector<std::string>& errors, std::string file = "scene.json");
    ~ControllerContext();

    Scene& scene;
    Services& services;
    Node& host;
    const std::string& type() const { return type_; }

    // Display elements named by the entry's "fields" (paths from the scene root).
    Node& node(std::string_view field);
    Node* optionalNode(std::string_view field);
    TextComponent& text(std::string_view field);
    ImageComponent& image(std::string_view field);
    ButtonComponent& button(std::string_view field);
    SliderComponent& slider(std::string_view field);
    std::vector<Node*> nodeList(std::string_view field);

    // A fixed text by its id in the text tables (assets/text/); an unknown id is a start-up error.
    TextId textId(std::string_view id);
    const TextTable& texts() const;

    // Tuning values from the entry's "values". The fallback serves looks and feel only (sizes, clip
    // names); the economy (prices, amounts, ranges, chances) uses requiredNumber.
    float number(std::string_view name, float fallback) const;
    int integer(std::string_view name, int fallback) const;
    bool flag(std::string_view name, bool fallback) const;
    std::string string(std::string_view name, std::string_view fallback) const;
    std::vector<std::string> stringList(std::string_view name) const;
    std::vector<float> numberList(std::string_view name) const;
    // The value itself, for tables read by the controller; null when the entry gives none.
    const DataNode* value(std::string_view name) const;
    // A value the scene must give: a missing value or one of another kind is a start-up error.
    float requiredNumber(std::string_view name);

    // Records an error for every key of "fields", "values" and "pictures" the controller never read:
    // a misspelt key would otherwise pass and leave its value at the default.
    void reportUnreadKeys();

    // Registers a method that buttons and events call as "<Type>.<name>", or "<instance>.<name>" when
    // the scene names the entry with "instance" (several controllers of one type, each with its buttons).
    void method(std::string_view name, std::function<void()> fn);
    void methodInt(std::string_view name, std::function<void(int)> fn);
    void methodCall(std::string_view name, std::function<void(const MethodCall&)> fn);

    // Records an error at the entry's place in its file; the second form at the place of one of its values.
    void error(std::string_view message);
    void error(const DataNode& at, std::string_view message);

private:
    Node* resolve(std::string_view field, bool required);
    std::string methodPrefix() const;
    Node& standIn();

    void markRead(std::string_view section, std::string_view key) const;

    std::string type_;
    const DataNode& entry_;
    std::vector<std::string>& errors_;
    std::string file_;
    // "section/key" for every key the controller asked for.
    mutable std::set<std::string, std::less<>> read_;
};

// Creates a controller of one type from its context.
using ControllerFactory = std::function<std::unique_ptr<Controller>(ControllerContext&)>;

} // namespace grumb
