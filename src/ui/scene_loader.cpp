/*
 * Builds a Scene from JSON: the game texts, the animation clips, the node tree and then the
 * controllers that act on it. Reader turns JSON into nodes and, on the way, collects method
 * bindings, clip uses and picture names that can only be checked or handed on later.
 * loadSceneUnchecked fixes the order: clips and nodes first, then clip pointers, then controllers,
 * their links, and finally the check that the bound methods exist. Problems are gathered as texts
 * in one SceneLoadReport instead of stopping at the first, though a tree with lost nodes gets no
 * controllers. loadScene wraps this and turns a JSON exception that escapes into a report.
 */
#include "ui/scene_loader.h"

#include "ui/scene.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace grumb {

namespace {

using nlohmann::json;

// One error for every key of `j` outside `known` ("comment" aside), with the prefix naming its place.
void reportUnknownKeys(const json& j, std::initializer_list<std::string_view> known, const std::string& where,
                       std::vector<std::string>& errors) {
    // A value that is not an object has no keys to check, so nothing is reported here; its shape
    // is left to the code that reads it.
    if (!j.is_object()) return;
    for (const auto& [key, value] : j.items()) {
        if (key == "comment") continue;
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) errors.push_back(where + ": unknown key \"" + key + "\"");
    }
}

// Reads one scene file and reports problems with the file and node they concern.
class Reader {
public:
    // Keeps a reference to the report, so the report must outlive the reader. Everything the
    // reader finds wrong is appended to that one list.
    Reader(const std::filesystem::path& dir, SceneLoadReport& report) : dir_(dir), report_(report) {}

    // True only when `out` holds a parsed document. On false the error is already in the report,
    // so callers just skip the file. An empty file counts as not valid JSON.
    bool parseFile(const std::string& name, json& out) {
        std::ifstream in(dir_ / name, std::ios::binary);
        if (!in) {
            report_.errors.push_back(name + ": cannot open file");
            return false;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        // The last argument switches parse exceptions off: bad syntax gives a discarded value, so
        // the error can name the file here instead of surfacing in a catch further up that does
        // not know it.
        out = json::parse(buffer.str(), nullptr, false);
        if (out.is_discarded()) {
            report_.errors.push_back(name + ": not valid JSON");
            return false;
        }
        return true;
    }

    // Only records the problem. Whether the value keeps its default or the node is dropped is up
    // to the caller's next step.
    void fail(const std::string& file, const std::string& where, const std::string& reason) {
        report_.errors.push_back(file + ": " + where + ": " + reason);
    }

    // One error for every key of a component object that the loader does not read.
    void checkKeys(const json& j, std::initializer_list<std::string_view> known, const char* what,
                   const std::string& file, const std::string& path) {
        // For a "layout" of the node Menu/Play with a stray key "gap", the message reads:
        // scene.json: Menu/Play: layout: unknown key "gap".
        reportUnknownKeys(j, known, file + ": " + path + ": " + what, report_.errors);
    }

    // A text from a fixed set of names; anything else is an error and leaves `fallback`.
    template <typename E>
    E readEnum(const json& j, const char* key, std::initializer_list<std::pair<std::string_view, E>> names, E fallback,
               const std::string& file, const std::string& path) {
        // An absent key is no error and gives the fallback. A present value that is not a text
        // makes get() throw, which readNodeOrNull turns into an error for the whole node.
        if (!j.contains(key)) return fallback;
        const std::string name = j[key].get<std::string>();
        for (const auto& [n, value] : names)
            if (n == name) return value;
        fail(file, path, std::string("unknown ") + key + " \"" + name + "\"");
        return fallback;
    }

    // A node and its subtree; nullptr (and counted in `lostNodes_`) when the node cannot be built.
    std::unique_ptr<Node> readNode(const json& j, const std::string& file, const std::string& parentPath, int depth) {
        // Nodes should be read through this wrapper, not readNodeOrNull directly, or a loss goes
        // uncounted. A node lost inside an included file is counted twice, once for the inner call
        // and once for the including one, so the count only tells zero from non-zero.
        auto node = readNodeOrNull(j, file, parentPath, depth);
        if (!node) ++lostNodes_;
        return node;
    }

    // Checks run from the outside in: depth, shape, include, name, and only then the body. An
    // include is handled before the name because the included file supplies the node with its
    // name; nothing else in the including object is read.
    std::unique_ptr<Node> readNodeOrNull(const json& j, const std::string& file, const std::string& parentPath,
                                         int depth) {
        // Top-level nodes start at depth 0, so 64 is the deepest level accepted and 65 is refused.
        // Both children and includes add one, which bounds the recursion for either.
        if (depth > 64) {
            fail(file, parentPath, "nodes nested too deeply");
            return nullptr;
        }
        if (!j.is_object()) {
            fail(file, parentPath, "a node must be an object");
            return nullptr;
        }
        if (j.contains("include")) {
            if (!j["include"].is_string()) {
                fail(file, parentPath, "\"include\" must name a file");
                return nullptr;
            }
            const std::string included = j["include"].get<std::string>();
            // The name is joined to dir_ with the path operator, where an absolute name would
            // replace dir_ altogether. The test for ".." is a plain substring search, so a name
            // such as "a..b.json" is refused too.
            if (included.find("..") != std::string::npos || included.empty() || included[0] == '/') {
                fail(file, parentPath, "include \"" + included + "\" must stay inside the scene folder");
                return nullptr;
            }
            // The set holds the files being read at this moment, not all files seen. Two siblings
            // may include the same file, while a.json including b.json including a.json fails on
            // the second insert of a.json.
            if (!includeStack_.insert(included).second) {
                fail(file, parentPath, "include \"" + included + "\" includes itself");
                return nullptr;
            }
            json sub;
            std::unique_ptr<Node> node;
            // The parent path passes through unchanged, so an included node sits in the tree as if
            // written in place, while its errors name the included file.
            if (parseFile(included, sub)) node = readNode(sub, included, parentPath, depth + 1);
            // Must be reached on success and failure alike: a name left in the set would make a
            // later, legitimate include of that file look like a cycle.
            includeStack_.erase(included);
            return node;
        }
        // The tests short-circuit in this order, so the text is only fetched once the value is
        // known to be one.
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            fail(file, parentPath, "node without a name");
            return nullptr;
        }
        const std::string name = j["name"].get<std::string>();
        // A slash separates the names in a node path, so a name containing one could not be told
        // apart from two levels.
        if (name.find('/') != std::string::npos) {
            fail(file, parentPath, "node name \"" + name + "\" contains '/'");
            return nullptr;
        }
        // The scene's root is not part of the path: a top-level "Menu" has the path "Menu", and
        // its child "Play" has "Menu/Play".
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // A wrongly typed value costs this node and its subtree but not its siblings, since each
        // child goes through its own try block. Calls already recorded for a dropped node do no
        // harm, because a lost node ends the load before they are checked.
        try {
            return readNodeBody(j, name, path, file, depth);
        } catch (const nlohmann::json::exception& e) {
            fail(file, path, std::string("a value has the wrong type (") + e.what() + ")");
            return nullptr;
        }
    }

    // Fills the node's own components first and then its children. A JSON exception may leave at
    // any point; the half-built node is then freed by its unique_ptr.
    std::unique_ptr<Node> readNodeBody(const json& j, const std::string& name, const std::string& path,
                                       const std::string& file, int depth) {
        auto node = std::make_unique<Node>(name);
        // This list is checked by its own loop rather than by reportUnknownKeys, which is why
        // "comment" has to appear in it. A new node property must be added here as well as read
        // below.
        static const std::set<std::string> known = {
            "name",   "active", "anchor",    "pivot",  "pos",   "size",   "scale",    "rotation", "image",   "text",
            "button", "slider", "animation", "layout", "input", "scroll", "children", "comment",  "opacity", "clip"};
        // An unknown property is reported but the node is kept, so it does not hold back the
        // controllers.
        for (const auto& [key, value] : j.items())
            if (!known.count(key)) fail(file, path, "unknown property \"" + key + "\"");
        readRect(j, *node, file, path);
        if (j.contains("opacity") && j["opacity"].is_number()) node->opacity = j["opacity"].get<float>();
        if (j.contains("clip")) {
            if (j["clip"].is_boolean())
                node->clipsChildren = j["clip"].get<bool>();
            else
                fail(file, path, "\"clip\" must be true or false");
        }
        if (j.contains("active")) node->active = j["active"].is_boolean() ? j["active"].get<bool>() : true;
        if (j.contains("image")) readImage(j["image"], *node, file, path);
        if (j.contains("text")) readText(j["text"], *node, file, path);
        if (j.contains("button")) readButton(j["button"], *node, file, path);
        if (j.contains("slider")) readSlider(j["slider"], *node, file, path);
        if (j.contains("animation")) readAnimation(j["animation"], *node, file, path);
        if (j.contains("layout")) {
            // In these component blocks value() uses its default only when the key is absent. A
            // present value that cannot convert, such as a text for "spacing", throws and drops
            // the node.
            checkKeys(j["layout"], {"spacing", "paddingTop", "fit"}, "layout", file, path);
            node->verticalLayout = std::make_unique<VerticalLayoutComponent>();
            node->verticalLayout->spacing = j["layout"].value("spacing", 0.0f);
            node->verticalLayout->paddingTop = j["layout"].value("paddingTop", 0.0f);
            node->verticalLayout->fitContentHeight = j["layout"].value("fit", true);
        }
        if (j.contains("input")) {
            checkKeys(j["input"], {"maxLength", "placeholder", "submit"}, "input", file, path);
            node->textInput = std::make_unique<TextInputComponent>();
            node->textInput->maxLength = j["input"].value("maxLength", 16u);
            node->textInput->placeholder = j["input"].value("placeholder", std::string());
            node->textInput->submitMethod = j["input"].value("submit", std::string());
            // An empty "submit" means no call. Otherwise the name is noted like a button's call
            // and checked once the controllers are linked.
            if (!node->textInput->submitMethod.empty())
                bindings_.push_back({path, node->textInput->submitMethod, file});
        }
        if (j.contains("scroll")) {
            checkKeys(j["scroll"], {"horizontal", "vertical", "deceleration", "elasticity"}, "scroll", file, path);
            node->scrollArea = std::make_unique<ScrollAreaComponent>();
            node->scrollArea->horizontal = j["scroll"].value("horizontal", false);
            node->scrollArea->vertical = j["scroll"].value("vertical", true);
            node->scrollArea->deceleration = j["scroll"].value("deceleration", 0.135f);
            node->scrollArea->elasticity = j["scroll"].value("elasticity", 0.1f);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                fail(file, path, "\"children\" must be a list");
            } else {
                for (const auto& c : j["children"]) {
                    auto child = readNode(c, file, path, depth + 1);
                    // A lost child is skipped and the loop goes on, so one load also reports the
                    // mistakes in its siblings.
                    if (!child) continue;
                    // Has to come before addChild, which would make the child find itself and
                    // which empties `child`. A duplicate is reported but still added, so it does
                    // not count as a lost node.
                    if (node->child(child->name())) fail(file, path, "two children named \"" + child->name() + "\"");
                    node->addChild(std::move(child));
                }
            }
        }
        return node;
    }

    // A name used at some place in the scene, kept for a later check. In clipUses_ the `method`
    // field holds a clip name instead of a method name.
    struct Binding {
        std::string path;
        std::string method;
        std::string file;
    };
    // Filled by readCall, by an input's "submit" and by the events of animation clips.
    std::vector<Binding> bindings_;
    // Gathered from images and from the "pictures" of controller entries. Being a set, it drops
    // repeats and hands the names on in sorted order.
    std::set<std::string> pictures_;
    // Clip names used by nodes, checked against the library once it is loaded.
    std::vector<Binding> clipUses_;
    // Nodes the tree lacks because of an error; the controllers are only built over a whole tree.
    int lostNodes_ = 0;

private:
    // A single number stands for both parts: "scale": 2 gives {2, 2}. When the key is absent or
    // has the wrong shape, `out` is untouched, so the node's default stays; only the wrong shape
    // is an error.
    bool readVec2(const json& j, const char* key, Vec2& out, const std::string& file, const std::string& path) {
        if (!j.contains(key)) return false;
        const json& v = j[key];
        if (v.is_number()) {
            out = {v.get<float>(), v.get<float>()};
            return true;
        }
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            out = {v[0].get<float>(), v[1].get<float>()};
            return true;
        }
        fail(file, path, std::string("\"") + key + "\" must be [x, y]");
        return false;
    }

    // Writes straight into the node's rectangle, so whatever the JSON leaves out keeps the value
    // the new node came with.
    void readRect(const json& j, Node& node, const std::string& file, const std::string& path) {
        RectTransform& rt = node.editRect();
        if (j.contains("anchor")) {
            const json& a = j["anchor"];
            if (a.is_string()) {
                // The order is minX, minY, maxX, maxY, with y growing upwards. Equal minimum and
                // maximum pin an axis to one point, different ones stretch it: "top-stretch" is
                // {0, 1, 1, 1}, so x spans 0 to 1 while y stays at the top edge.
                static const std::map<std::string, std::array<float, 4>> presets = {
                    {"center", {0.5f, 0.5f, 0.5f, 0.5f}},
                    {"stretch", {0, 0, 1, 1}},
                    {"top", {0.5f, 1, 0.5f, 1}},
                    {"bottom", {0.5f, 0, 0.5f, 0}},
                    {"left", {0, 0.5f, 0, 0.5f}},
                    {"right", {1, 0.5f, 1, 0.5f}},
                    {"top-left", {0, 1, 0, 1}},
                    {"top-right", {1, 1, 1, 1}},
                    {"bottom-left", {0, 0, 0, 0}},
                    {"bottom-right", {1, 0, 1, 0}},
                    {"top-stretch", {0, 1, 1, 1}},
                    {"bottom-stretch", {0, 0, 1, 0}},
                    {"left-stretch", {0, 0, 0, 1}},
                    {"right-stretch", {1, 0, 1, 1}},
                    {"middle-stretch", {0, 0.5f, 1, 0.5f}},
                    {"center-stretch", {0.5f, 0, 0.5f, 1}}};
                const auto it = presets.find(a.get<std::string>());
                // An unknown preset leaves both anchors at their defaults and the node in the
                // tree.
                if (it == presets.end()) {
                    fail(file, path, "unknown anchor \"" + a.get<std::string>() + "\"");
                } else {
                    rt.anchorMin = {it->second[0], it->second[1]};
                    rt.anchorMax = {it->second[2], it->second[3]};
                }
            } else if (a.is_array() && a.size() == 4) {
                rt.anchorMin = {a[0].get<float>(), a[1].get<float>()};
                rt.anchorMax = {a[2].get<float>(), a[3].get<float>()};
            } else {
                fail(file, path, "\"anchor\" must be a preset name or [minX, minY, maxX, maxY]");
            }
        }
        readVec2(j, "pivot", rt.pivot, file, path);
        readVec2(j, "pos", rt.position, file, path);
        readVec2(j, "size", rt.size, file, path);
        readVec2(j, "scale", rt.scale, file, path);
        if (j.contains("rotation") && j["rotation"].is_number()) rt.rotation = j["rotation"].get<float>();
    }

    // Both a value that is not a text and a text that parseHex refuses end in the same error. An
    // absent key returns false without one, and the component keeps its own default colour.
    bool readColor(const json& j, const char* key, Color& out, const std::string& file, const std::string& path) {
        if (!j.contains(key)) return false;
        const json& v = j[key];
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (Color::parseHex(s.data(), s.size(), out)) return true;
        }
        fail(file, path, std::string("\"") + key + "\" must be \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }

    // The component is attached on the last line, so a value that is not an object leaves the node
    // in the tree without an image.
    void readImage(const json& j, Node& node, const std::string& file, const std::string& path) {
        if (!j.is_object()) {
            fail(file, path, "\"image\" must be an object");
            return;
        }
        checkKeys(j, {"picture", "color", "fill", "fillAmount", "fillFromEnd", "aspect", "raycast", "slice"}, "image",
                  file, path);
        auto image = std::make_unique<ImageComponent>();
        image->picture = j.value("picture", std::string());
        // An image without a picture adds no name to the list of pictures that the report hands
        // on.
        if (!image->picture.empty()) pictures_.insert(image->picture);
        readColor(j, "color", image->color, file, path);
        image->fill = readEnum<FillMethod>(j, "fill",
                                           {{"none", FillMethod::None},
                                            {"horizontal", FillMethod::Horizontal},
                                            {"vertical", FillMethod::Vertical},
                                            {"radial", FillMethod::Radial}},
                                           FillMethod::None, file, path);
        image->fillAmount = j.value("fillAmount", 1.0f);
        image->fillFromEnd = j.value("fillFromEnd", false);
        image->preserveAspect = j.value("aspect", false);
        image->raycastTarget = j.value("raycast", true);
        if (j.contains("slice")) {
            const json& s = j["slice"];
            if (s.is_number()) {
                // One number sets all the borders alike; the list form names them in the order
                // left, bottom, right, top.
                for (float& b : image->slice) b = s.get<float>();
            } else if (s.is_array() && s.size() == 4) {
                for (int i = 0; i < 4; ++i) image->slice[i] = s[static_cast<size_t>(i)].get<float>();
            } else {
                fail(file, path, "\"slice\" must be a number or [left, bottom, right, top]");
            }
        }
        node.image = std::move(image);
    }

    // Works like readImage: a value that is not an object is reported and the node stays, without
    // a text component.
    void readText(const json& j, Node& node, const std::string& file, const std::string& path) {
        if (!j.is_object()) {
            fail(file, path, "\"text\" must be an object");
            return;
        }
        checkKeys(j, {"text", "size", "color", "align", "valign", "bold", "wrap", "outline", "autoFit"}, "text", file,
                  path);
        auto text = std::make_unique<TextComponent>();
        text->markup = j.value("text", std::string());
        text->fontSize = j.value("size", 32.0f);
        readColor(j, "color", text->color, file, path);
        text->align = readEnum<TextAlign>(
            j, "align", {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}},
            TextAlign::Center, file, path);
        text->valign = readEnum<TextVAlign>(
            j, "valign", {{"top", TextVAlign::Top}, {"middle", TextVAlign::Middle}, {"bottom", TextVAlign::Bottom}},
            TextVAlign::Middle, file, path);
        text->bold = j.value("bold", true);
        text->wrap = j.value("wrap", true);
        text->outline = j.value("outline", false);
        if (j.contains("autoFit")) {
            const json& f = j["autoFit"];
            // Fitting is switched on only together with both bounds: [18, 32] sets autoFitMin to
            // 18 and autoFitMax to 32. Any other shape leaves it as the component had it.
            if (f.is_array() && f.size() == 2) {
                text->autoFit = true;
                text->autoFitMin = f[0].get<float>();
                text->autoFitMax = f[1].get<float>();
            } else {
                fail(file, path, "\"autoFit\" must be [smallest, largest]");
            }
        }
        node.text = std::move(text);
    }

    // Accepts a bare method name or an object with "call" and an optional "arg". Returns nothing
    // only when no method name can be read; a bad "arg" is reported and the call is returned
    // without an argument.
    std::optional<MethodCall> readCall(const json& j, const std::string& file, const std::string& path) {
        MethodCall call;
        if (j.is_string()) {
            call.method = j.get<std::string>();
        } else if (j.is_object() && j.contains("call") && j["call"].is_string()) {
            checkKeys(j, {"call", "arg"}, "call", file, path);
            call.method = j["call"].get<std::string>();
            if (j.contains("arg")) {
                // Whether the number counts as whole depends on how it is written: 2 is accepted,
                // 2.0 is parsed as a floating-point number and gives the error below.
                if (j["arg"].is_number_integer()) {
                    call.hasArg = true;
                    call.arg = j["arg"].get<int>();
                } else if (j["arg"].is_string()) {
                    call.textArg = j["arg"].get<std::string>();
                } else {
                    fail(file, path, "a call's \"arg\" must be a whole number or a text");
                }
            }
        } else {
            fail(file, path, "a call must be \"Controller.Method\" or {\"call\": ..., \"arg\": ...}");
            return std::nullopt;
        }
        // Existence cannot be tested yet, as no controller has been built when the nodes are read.
        // The path and file are kept so the later error can say where the call stands.
        bindings_.push_back({path, call.method, file});
        return call;
    }

    // The button is attached whatever happens: a value that is not an object is reported and
    // leaves the component with its own defaults and no calls.
    void readButton(const json& j, Node& node, const std::string& file, const std::string& path) {
        auto button = std::make_unique<ButtonComponent>();
        if (j.is_object()) {
            checkKeys(j, {"interactable", "pressScale", "onClick"}, "button", file, path);
            button->interactable = j.value("interactable", true);
            button->pressScale = j.value("pressScale", 0.95f);
            if (j.contains("onClick")) {
                const json& calls = j["onClick"];
                // "onClick" may be one call or a list of them. In a list, an unreadable call is
                // left out and the others keep their order.
                if (calls.is_array()) {
                    for (const auto& c : calls)
                        if (auto call = readCall(c, file, path)) button->onClick.push_back(*call);
                } else if (auto call = readCall(calls, file, path)) {
                    button->onClick.push_back(*call);
                }
            }
        } else {
            fail(file, path, "\"button\" must be an object");
        }
        node.button = std::move(button);
    }

    // The fill is stored by name only, "Fill" unless given, because the children of this node have
    // not been read at this point.
    void readSlider(const json& j, Node& node, const std::string& file, const std::string& path) {
        checkKeys(j, {"value", "min", "max", "fill"}, "slider", file, path);
        auto slider = std::make_unique<SliderComponent>();
        slider->value = j.value("value", 0.0f);
        slider->minValue = j.value("min", 0.0f);
        slider->maxValue = j.value("max", 1.0f);
        slider->fillName = j.value("fill", std::string("Fill"));
        node.slider = std::move(slider);
    }

    // Clip names are only noted here. attachClips turns them into pointers when both the clip
    // library and the tree are complete.
    void readAnimation(const json& j, Node& node, const std::string& file, const std::string& path) {
        checkKeys(j, {"default", "playOnEnable", "clips"}, "animation", file, path);
        auto player = std::make_unique<AnimationPlayerComponent>();
        player->defaultClip = j.value("default", std::string());
        player->playOnEnable = j.value("playOnEnable", false);
        if (j.contains("clips") && j["clips"].is_array())
            for (const auto& c : j["clips"])
                if (c.is_string()) clipUses_.push_back({path, c.get<std::string>(), file});
        node.animation = std::move(player);
    }

    std::filesystem::path dir_;
    SceneLoadReport& report_;
    std::set<std::string> includeStack_;
};

// For an unknown name `ok` becomes false and the returned Scale is a mere filler, so the caller
// must test `ok` before relying on the result.
AnimProperty parseProperty(const std::string& name, bool& ok) {
    static const std::map<std::string, AnimProperty> names = {
        {"scale", AnimProperty::Scale},     {"scaleX", AnimProperty::ScaleX}, {"scaleY", AnimProperty::ScaleY},
        {"posX", AnimProperty::PosX},       {"posY", AnimProperty::PosY},     {"rotation", AnimProperty::Rotation},
        {"turn", AnimProperty::Turn},       {"alpha", AnimProperty::Alpha},   {"fill", AnimProperty::Fill},
        {"opacity", AnimProperty::Opacity}, {"active", AnimProperty::Active}};
    const auto it = names.find(name);
    ok = it != names.end();
    return ok ? it->second : AnimProperty::Scale;
}

// Declared ahead because readClips calls it.
void readClip(const json& c, const std::string& file, Scene& scene, Reader& reader, SceneLoadReport& report);

// Each clip has its own try block, so a wrongly typed value loses that clip and the rest of the
// file is still read.
void readClips(const json& doc, const std::string& file, Scene& scene, Reader& reader, SceneLoadReport& report) {
    if (!doc.contains("clips") || !doc["clips"].is_array()) {
        report.errors.push_back(file + ": needs a \"clips\" list");
        return;
    }
    reportUnknownKeys(doc, {"clips"}, file, report.errors);
    for (const auto& c : doc["clips"]) {
        // Worked out before the try block and with the type tested at each step, so it cannot
        // throw itself and the catch has a name to print.
        const std::string clipName = c.is_object() && c.contains("name") && c["name"].is_string()
                                         ? c["name"].get<std::string>()
                                         : std::string("(unnamed)");
        try {
            readClip(c, file, scene, reader, report);
        } catch (const nlohmann::json::exception& e) {
            report.errors.push_back(file + ": clip " + clipName + ": a value has the wrong type (" + e.what() + ")");
        }
    }
}

// The clip reaches the library only on the last line. A missing name or an exception on the way
// therefore adds nothing, rather than half a clip.
void readClip(const json& c, const std::string& file, Scene& scene, Reader& reader, SceneLoadReport& report) {
    {
        AnimationClip clip;
        clip.name = c.value("name", std::string());
        if (clip.name.empty()) {
            report.errors.push_back(file + ": a clip without a name");
            return;
        }
        const std::string where = file + ": clip " + clip.name;
        reportUnknownKeys(c, {"name", "length", "loop", "tracks", "events"}, where, report.errors);
        clip.length = c.value("length", 0.0f);
        clip.loop = c.value("loop", false);
        if (c.contains("tracks") && c["tracks"].is_array()) {
            for (const auto& t : c["tracks"]) {
                AnimationTrack track;
                reportUnknownKeys(t, {"target", "property", "keys"}, where + ": track", report.errors);
                track.target = t.value("target", std::string());
                bool ok = false;
                const std::string property = t.value("property", std::string());
                track.property = parseProperty(property, ok);
                if (!ok) report.errors.push_back(where + ": unknown property \"" + property + "\"");
                if (t.contains("keys") && t["keys"].is_array())
                    for (const auto& k : t["keys"])
                        if (k.is_array() && k.size() == 2) track.keys.push_back({k[0].get<float>(), k[1].get<float>()});
                // The file may list keys in any order: times 0.5, 0, 1 are stored as 0, 0.5, 1.
                // The sort is not stable, so two keys with the same time may end up in either
                // order.
                std::sort(track.keys.begin(), track.keys.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
                clip.tracks.push_back(std::move(track));
            }
        }
        if (c.contains("events") && c["events"].is_array()) {
            for (const auto& e : c["events"]) {
                AnimationEvent event;
                reportUnknownKeys(e, {"time", "call", "arg"}, where + ": event", report.errors);
                event.time = e.value("time", 0.0f);
                json callJson = e;
                // The event's counterpart to readCall: here "call" and "arg" sit beside "time" in
                // one object. The lambda runs at once and gives nothing when the method name is
                // missing or empty, which leads to the error below.
                if (auto call = [&]() -> std::optional<MethodCall> {
                        MethodCall mc;
                        mc.method = e.value("call", std::string());
                        if (e.contains("arg") && e["arg"].is_number_integer()) {
                            mc.hasArg = true;
                            mc.arg = e["arg"].get<int>();
                        } else if (e.contains("arg") && e["arg"].is_string()) {
                            mc.textArg = e["arg"].get<std::string>();
                        }
                        if (mc.method.empty()) return std::nullopt;
                        return mc;
                    }()) {
                    event.call = *call;
                    // An event belongs to a clip and not to a node, so the clip's name takes the
                    // place of the node path in a later "unknown method" error.
                    reader.bindings_.push_back({"clip " + clip.name, call->method, file});
                    clip.events.push_back(std::move(event));
                } else {
                    report.errors.push_back(file + ": clip " + clip.name + ": an event without \"call\"");
                }
            }
            // Brings the events into time order, as for the keys; events at the same time have no
            // guaranteed order among themselves.
            std::sort(clip.events.begin(), clip.events.end(),
                      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        scene.clips().add(std::move(clip));
    }
}

// Resolves the noted clip names. It needs all the clips loaded and the nodes already under the
// root, since it looks up both by name. A node keeps a bare pointer, so a clip must stay where it
// is in the library for as long as nodes refer to it.
void attachClips(Scene& scene, Reader& reader, SceneLoadReport& report) {
    for (const auto& use : reader.clipUses_) {
        Node* node = scene.find(use.path);
        const AnimationClip* clip = scene.clips().find(use.method);
        if (!clip) {
            report.errors.push_back(use.file + ": " + use.path + ": unknown animation clip \"" + use.method + "\"");
            continue;
        }
        // The node can be missing when it or one of its parents was dropped during reading. That
        // error is already in the report, so no second one is added.
        if (node && node->animation) node->animation->clips.push_back(clip);
    }
}

} // namespace

namespace {

// One controller entry with the file it came from, for messages. The JSON is a copy, because the
// document of an included list is gone once its loop step ends.
struct ControllerEntry {
    json entry;
    std::string file;
};

// "Type" or "Type \"instance\"" for messages.
std::string describe(const json& entry) {
    // The entry must be an object. A missing "type" shows as "?", while one that is not a text
    // throws.
    std::string label = entry.value("type", std::string("?"));
    if (entry.contains("instance") && entry["instance"].is_string())
        label += " \"" + entry["instance"].get<std::string>() + "\"";
    return label;
}

// Compares JSON values directly, so a "type" or "instance" that is not a text simply does not
// match instead of throwing.
bool answersTo(const json& entry, const std::string& name) {
    return (entry.contains("type") && entry["type"] == name) ||
           (entry.contains("instance") && entry["instance"] == name);
}

// Controllers step in list order. An entry's "after" names the types or instances that must step
// before it in every frame (it reads what they write in that frame); a list that breaks one of these
// is an error naming both, not a wrong reward at run time.
void checkOrder(const std::vector<ControllerEntry>& entries, std::vector<std::string>& errors) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [entry, file] = entries[i];
        if (!entry.is_object() || !entry.contains("after")) continue;
        const json& after = entry["after"];
        if (!after.is_array()) {
            errors.push_back(file + ": controller " + describe(entry) + ": \"after\" must be a list of controllers");
            continue;
        }
        for (const json& item : after) {
            // An item that is not a text is turned into its JSON form, so that the error below can
            // still show it.
            const std::string name = item.is_string() ? item.get<std::string>() : item.dump();
            bool found = false;
            for (size_t j = 0; j < entries.size(); ++j) {
                // An entry never satisfies its own "after". Naming its own type therefore means
                // the other entries of that type.
                if (j == i || !entries[j].entry.is_object() || !answersTo(entries[j].entry, name)) continue;
                found = true;
                // All matches must come earlier, not just one. With the list A, B, A and B
                // stepping after A, index 0 passes but index 2 lies behind B at index 1, which is
                // an error. The break keeps it to one error for each name.
                if (j > i) {
                    errors.push_back(file + ": controller " + describe(entry) + " must step after " +
                                     describe(entries[j].entry) + " (" + entries[j].file +
                                     "), but the list puts it before");
                    break;
                }
            }
            if (!found)
                errors.push_back(file + ": controller " + describe(entry) + ": \"after\" names no controller \"" +
                                 name + "\"");
        }
    }
}

// Does the loading and may let a JSON exception out, which loadScene catches. It returns early
// when scene.json cannot be read, when it has no node list, when nodes were lost and when a
// controller list could not be included.
SceneLoadReport loadSceneUnchecked(Scene& scene, const std::filesystem::path& sceneDir,
                                   const ControllerRegistry& registry, Services& services) {
    SceneLoadReport report;
    Reader reader(sceneDir, report);

    json doc;
    if (!reader.parseFile("scene.json", doc)) return report;
    reportUnknownKeys(doc, {"sounds", "animations", "backButton", "nodes", "controllers"}, "scene.json", report.errors);
    // The texts lie in a folder next to the scene folder: "assets/scene" leads to "assets/text".
    // The path must not end in a separator, since the parent of "assets/scene/" is "assets/scene".
    scene.texts().load(sceneDir.parent_path() / "text", report.errors);
    // Animation clips: the files scene.json lists under "animations" (default: animations.json).
    std::vector<std::string> clipFiles{"animations.json"};
    if (doc.contains("animations") && doc["animations"].is_array()) {
        // A given list replaces the default instead of adding to it, so an empty list loads no
        // clips at all.
        clipFiles.clear();
        for (const auto& f : doc["animations"])
            if (f.is_string()) clipFiles.push_back(f.get<std::string>());
    }
    for (const std::string& clipFile : clipFiles) {
        json clipsDoc;
        if (clipFile.find("..") != std::string::npos || clipFile.empty() || clipFile[0] == '/')
            report.errors.push_back("scene.json: animation file \"" + clipFile +
                                    "\" must stay inside the scene folder");
        else if (reader.parseFile(clipFile, clipsDoc))
            readClips(clipsDoc, clipFile, scene, reader, report);
    }
    if (!doc.contains("nodes") || !doc["nodes"].is_array()) {
        report.errors.push_back("scene.json: needs a \"nodes\" list");
        return report;
    }
    for (const auto& n : doc["nodes"]) {
        // Depth 0 and an empty parent path make the node's own name the start of its path.
        auto node = reader.readNode(n, "scene.json", "", 0);
        if (!node) continue;
        // Tested before the node is added, as it would otherwise find itself. The duplicate is
        // added all the same.
        if (scene.root().child(node->name()))
            report.errors.push_back("scene.json: two top-level nodes named \"" + node->name() + "\"");
        scene.root().addChild(std::move(node));
    }
    attachClips(scene, reader, report);
    // Looked up by path, so it has to wait for the finished tree. A node without a button
    // component is reported as well as a path that leads nowhere.
    if (doc.contains("backButton") && doc["backButton"].is_string()) {
        scene.backButton = scene.find(doc["backButton"].get<std::string>());
        if (!scene.backButton || !scene.backButton->button)
            report.errors.push_back("scene.json: backButton \"" + doc["backButton"].get<std::string>() +
                                    "\" is not a button of the scene");
    }
    // Controllers are only built over a tree that has every node, so that one mistake gives one error;
    // mistakes that leave the node in place (an unknown key, a bad value) do not stop them.
    if (reader.lostNodes_ > 0) return report;
    // Marks where the controller errors begin. Earlier mistakes that left their nodes in place
    // must not stop the controllers, so the test further down compares with this count instead of
    // with zero.
    const size_t errorsBeforeControllers = report.errors.size();

    // Controller entries in scene order; {"include": "file.json"} stands for the list in that file.
    std::vector<ControllerEntry> entries;
    if (doc.contains("controllers") && doc["controllers"].is_array()) {
        for (const auto& entry : doc["controllers"]) {
            // Includes are opened one level deep. An include inside an included list is kept as an
            // ordinary entry and then reported for having no "type".
            if (entry.is_object() && entry.contains("include") && entry["include"].is_string()) {
                const std::string included = entry["include"].get<std::string>();
                json list;
                if (included.find("..") != std::string::npos || included.empty() || included[0] == '/') {
                    report.errors.push_back("scene.json: controllers include \"" + included +
                                            "\" must stay inside the scene folder");
                } else if (reader.parseFile(included, list)) {
                    if (!list.is_array())
                        report.errors.push_back(included + ": must be a list of controllers");
                    else
                        for (const auto& e : list) entries.push_back({e, included});
                }
            } else {
                entries.push_back({entry, "scene.json"});
            }
        }
    }
    // With a list missing, the order check and the links would report controllers as absent that
    // are merely in the unread file, so the load ends with the real cause.
    if (report.errors.size() > errorsBeforeControllers) return report;
    // Looks at the whole list before anything is built. Its errors are recorded but do not keep
    // the controllers from being built.
    checkOrder(entries, report.errors);
    // Controllers are added in list order, and that is the order in which they step. An entry that
    // cannot be used is reported and skipped, and the others are still built.
    for (const auto& [entry, file] : entries) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            report.errors.push_back(file + ": controller entry needs \"type\" as a text");
            continue;
        }
        const std::string type = entry.value("type", std::string());
        const std::string hostPath = entry.value("node", std::string());
        reportUnknownKeys(entry, {"type", "instance", "node", "fields", "values", "pictures", "after"},
                          file + ": " + hostPath + ": controller " + type, report.errors);
        const ControllerFactory* factory = registry.find(type);
        if (!factory) {
            report.errors.push_back(file + ": unknown controller type \"" + type + "\"");
            continue;
        }
        Node* host = scene.find(hostPath);
        if (!host) {
            report.errors.push_back(file + ": controller " + type + ": no host node \"" + hostPath + "\"");
            continue;
        }
        // Adds these names to the ones the images use, so that the report lists them too. The keys
        // of the object play no part here.
        if (entry.contains("pictures") && entry["pictures"].is_object())
            for (const auto& [key, list] : entry["pictures"].items())
                for (const auto& item : list)
                    if (item.is_string()) reader.pictures_.insert(item.get<std::string>());
        // The context is handed the report's error list, so problems found while a factory reads
        // its entry land among the loader's own.
        ControllerContext context(scene, services, *host, type, entry, report.errors, file);
        auto controller = (*factory)(context);
        // Has to follow the factory call, because the keys are read while the factory runs.
        context.reportUnreadKeys();
        // Host and type name are filled in after the factory returns, so a controller's
        // constructor cannot count on them; link can. The factory must return a controller, as the
        // result is used at once.
        controller->host = host;
        controller->typeName = type;
        scene.addController(std::move(controller));
    }
    // A separate pass after all controllers are in the scene, so that one can look up another that
    // stands later in the list.
    for (const auto& c : scene.controllers()) c->link(scene, report.errors);

    // Comes last because the methods have to be registered first, and by now every controller that
    // was built has run its factory and its link step.
    for (const auto& b : reader.bindings_)
        if (!scene.methods().has(b.method))
            report.errors.push_back(b.file + ": " + b.path + ": unknown method \"" + b.method + "\"");

    // Pictures come out sorted and without repeats, while the sounds below keep the order of the
    // file and any repeats.
    report.pictures.assign(reader.pictures_.begin(), reader.pictures_.end());
    if (doc.contains("sounds") && doc["sounds"].is_array())
        for (const auto& sound : doc["sounds"])
            if (sound.is_string()) report.sounds.push_back(sound.get<std::string>());
    return report;
}

} // namespace

// Catches wrongly typed values outside the parts that have their own try block, such as a
// controller entry whose "node" is a number. The report then holds just this one error, and the
// scene keeps whatever had been added, so the caller must look at the errors before using it.
// Exceptions of other kinds pass through.
SceneLoadReport loadScene(Scene& scene, const std::filesystem::path& sceneDir, const ControllerRegistry& registry,
                          Services& services) {
    try {
        return loadSceneUnchecked(scene, sceneDir, registry, services);
    } catch (const nlohmann::json::exception& e) {
        SceneLoadReport report;
        report.errors.push_back("scene: a value has the wrong type (" + std::string(e.what()) + ")");
        return report;
    }
}

} // namespace grumb
