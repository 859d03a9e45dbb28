/*
 * Fills a Scene from the data files of a scene folder and returns a report with the errors met
 * and, after a full pass, the pictures and sounds the scene names. The order of work is fixed:
 * texts, animation clips, the node tree, then the controllers, which are built and linked before
 * the method names called by buttons, inputs and clip events are looked up. Reader turns data
 * objects into nodes and gathers those names, the clip uses and the pictures for the later steps.
 * Many mistakes just add an error and reading goes on, so one load can list several. DataError is
 * caught per node, per clip and, for the rest, around the whole load.
 */
#include "ui/scene_loader.h"

#include "platform/data_node.h"
#include "ui/scene.h"

#include <map>
#include <optional>
#include <set>

namespace grumb {

namespace {

// One error for every key of `j` outside `known` ("comment" aside), at the key's place and with `what`
// (when given) naming what the object is.
void reportUnknownKeys(const DataNode& j, std::initializer_list<std::string_view> known, const std::string& what,
                       std::vector<std::string>& errors) {
    // A value that is not an object passes silently here; telling that the shape is wrong is left
    // to the caller.
    if (!j.isObject()) return;
    for (const auto& [key, value] : j.members()) {
        if (key == "comment") continue;
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found)
            errors.push_back(value.where() + ": " + (what.empty() ? "" : what + ": ") + "unknown key \"" + key + "\"");
    }
}

// Reads one scene file and reports problems with the file and node they concern.
class Reader {
public:
    // Keeps a reference to the report, not a copy, so the report must outlive the reader. The
    // functions below add to the same report directly, which keeps all errors in the order they
    // were met.
    Reader(const std::filesystem::path& dir, SceneLoadReport& report) : dir_(dir), report_(report) {}

    // The error text alone decides success: on false it has already been recorded, so callers skip
    // the file without adding a message of their own.
    bool parseFile(const std::string& name, DataNode& out) {
        std::string error;
        out = DataNode::parseFile(dir_ / name, name, error);
        if (!error.empty()) report_.errors.push_back(error);
        return error.empty();
    }

    // An error at the place of `at` in its file, about the node at `where`.
    void fail(const DataNode& at, const std::string& where, const std::string& reason) {
        // The place in the file comes first, then the node path, then the reason, so the same
        // wording can serve for a node that comes from an included file.
        report_.errors.push_back(at.where() + ": " + where + ": " + reason);
    }

    // One error for every key of a component object that the loader does not read.
    void checkKeys(const DataNode& j, std::initializer_list<std::string_view> known, const char* what,
                   const std::string& path) {
        reportUnknownKeys(j, known, path + ": " + what, report_.errors);
    }

    // A text from a fixed set of names; anything else is an error and leaves `fallback`.
    template <typename E>
    E readEnum(const DataNode& j, const char* key, std::initializer_list<std::pair<std::string_view, E>> names,
               E fallback, const std::string& path) {
        // A missing key is no error, it just means the default. Only a name that is present and
        // not in the list is reported.
        if (!j.contains(key)) return fallback;
        const std::string name = j[key].string();
        for (const auto& [n, value] : names)
            if (n == name) return value;
        fail(j[key], path, std::string("unknown ") + key + " \"" + name + "\"");
        return fallback;
    }

    // A node and its subtree; nullptr (and counted in `lostNodes_`) when the node cannot be built.
    std::unique_ptr<Node> readNode(const DataNode& j, const std::string& parentPath, int depth) {
        // Wraps the real reader so that each of its many null returns is counted in one place. A
        // node lost inside an included file is counted by the inner call and again by the outer
        // one, so the number is good for a test against zero and not as a tally.
        auto node = readNodeOrNull(j, parentPath, depth);
        if (!node) ++lostNodes_;
        return node;
    }

    std::unique_ptr<Node> readNodeOrNull(const DataNode& j, const std::string& parentPath, int depth) {
        // Top-level nodes start at depth 0, so depth 64 is still read and 65 is refused. Includes
        // use up a level too, which bounds the recursion however the files are put together.
        if (depth > 64) {
            fail(j, parentPath, "nodes nested too deeply");
            return nullptr;
        }
        if (!j.isObject()) {
            fail(j, parentPath, "a node must be an object");
            return nullptr;
        }
        if (j.contains("include")) {
            if (!j["include"].isString()) {
                fail(j["include"], parentPath, "\"include\" must name a file");
                return nullptr;
            }
            // The object in the named file stands in for this node, so the node's name and
            // properties come from that file.
            const std::string included = j["include"].string();
            // Two dots anywhere in the name are refused, not just a parent folder step, so a name
            // like "a..b.json" fails as well.
            if (included.find("..") != std::string::npos || included.empty() || included[0] == '/') {
                fail(j["include"], parentPath, "include \"" + included + "\" must stay inside the scene folder");
                return nullptr;
            }
            // The set holds the files open on the way down to this node. A failed insert means the
            // file is already being read further up, and going on would recurse into it again.
            if (!includeStack_.insert(included).second) {
                fail(j["include"], parentPath, "include \"" + included + "\" includes itself");
                return nullptr;
            }
            DataNode sub;
            std::unique_ptr<Node> node;
            // The parent path goes on unchanged because an include adds no step to the node's
            // path, only to the depth. When the file cannot be parsed, node stays null and
            // parseFile has recorded why.
            if (parseFile(included, sub)) node = readNode(sub, parentPath, depth + 1);
            // Taken out again once the file is done, so that two siblings may include the same
            // file; only nesting it in itself is an error.
            includeStack_.erase(included);
            return node;
        }
        if (!j.contains("name") || !j["name"].isString() || j["name"].string().empty()) {
            fail(j, parentPath, "node without a name");
            return nullptr;
        }
        const std::string name = j["name"].string();
        // The slash separates the steps of a node path, so a name that holds one could not be told
        // from two nested nodes.
        if (name.find('/') != std::string::npos) {
            fail(j["name"], parentPath, "node name \"" + name + "\" contains '/'");
            return nullptr;
        }
        // Top-level nodes come with an empty parent path and get no leading slash: "Menu" at the
        // top, then "Menu/Play" for its child. Scene::find is later given paths of this form.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Each node has its own catch. A wrong type in a child costs the tree that child and its
        // subtree, while the parent and the other children are kept; the lost node is counted by
        // readNode.
        try {
            return readNodeBody(j, name, path, depth);
        } catch (const DataError& e) {
            report_.errors.push_back(e.place + ": " + path + ": a value has the wrong type (" + e.problem + ")");
            return nullptr;
        }
    }

    // Builds the node in memory that only this call owns and hands it over at the end. An
    // exception on the way frees the half-built node together with the children it already has.
    std::unique_ptr<Node> readNodeBody(const DataNode& j, const std::string& name, const std::string& path, int depth) {
        auto node = std::make_unique<Node>(name);
        static const std::set<std::string> known = {
            "name",   "active", "anchor",    "pivot",  "pos",   "size",   "scale",    "rotation", "image",   "text",
            "button", "slider", "animation", "layout", "input", "scroll", "children", "comment",  "opacity", "clip"};
        // An unknown property is reported but does not lose the node, so the controllers can still
        // be built and show their own errors in the same load.
        for (const auto& [key, value] : j.members())
            if (!known.count(key)) fail(value, path, "unknown property \"" + key + "\"");
        readRect(j, *node, path);
        if (j.contains("opacity") && j["opacity"].isNumber()) node->opacity = j["opacity"].asFloat();
        if (j.contains("clip")) {
            if (j["clip"].isBoolean())
                node->clipsChildren = j["clip"].boolean();
            else
                fail(j["clip"], path, "\"clip\" must be true or false");
        }
        if (j.contains("active")) node->active = j["active"].isBoolean() ? j["active"].boolean() : true;
        if (j.contains("image")) readImage(j["image"], *node, path);
        if (j.contains("text")) readText(j["text"], *node, path);
        if (j.contains("button")) readButton(j["button"], *node, path);
        if (j.contains("slider")) readSlider(j["slider"], *node, path);
        if (j.contains("animation")) readAnimation(j["animation"], *node, path);
        if (j.contains("layout")) {
            checkKeys(j["layout"], {"spacing", "paddingTop", "fit"}, "layout", path);
            node->verticalLayout = std::make_unique<VerticalLayoutComponent>();
            node->verticalLayout->spacing = j["layout"].value("spacing", 0.0f);
            node->verticalLayout->paddingTop = j["layout"].value("paddingTop", 0.0f);
            node->verticalLayout->fitContentHeight = j["layout"].value("fit", true);
        }
        if (j.contains("input")) {
            checkKeys(j["input"], {"maxLength", "placeholder", "submit"}, "input", path);
            node->textInput = std::make_unique<TextInputComponent>();
            node->textInput->maxLength = j["input"].value("maxLength", 16u);
            node->textInput->placeholder = j["input"].value("placeholder", std::string());
            node->textInput->submitMethod = j["input"].value("submit", std::string());
            // The method name cannot be looked up yet, as no controller exists while nodes are
            // read. It is noted with its place and checked at the end of the load; an empty name
            // means that submitting calls nothing.
            if (!node->textInput->submitMethod.empty())
                bindings_.push_back({path, node->textInput->submitMethod, j["input"]["submit"].where()});
        }
        if (j.contains("scroll")) {
            checkKeys(j["scroll"], {"horizontal", "vertical", "deceleration", "elasticity"}, "scroll", path);
            node->scrollArea = std::make_unique<ScrollAreaComponent>();
            node->scrollArea->horizontal = j["scroll"].value("horizontal", false);
            node->scrollArea->vertical = j["scroll"].value("vertical", true);
            node->scrollArea->deceleration = j["scroll"].value("deceleration", 0.135f);
            node->scrollArea->elasticity = j["scroll"].value("elasticity", 0.1f);
        }
        if (j.contains("children")) {
            if (!j["children"].isArray()) {
                fail(j["children"], path, "\"children\" must be a list");
            } else {
                for (const auto& c : j["children"]) {
                    auto child = readNode(c, path, depth + 1);
                    // The reason has been recorded by then, so the remaining children are still
                    // read and their mistakes show up in the same load.
                    if (!child) continue;
                    // Must be asked before addChild, or the child would find itself. Paths are
                    // made of names, so two siblings with one name could not be told apart; the
                    // error is recorded and the node is added all the same.
                    if (node->child(child->name())) fail(c, path, "two children named \"" + child->name() + "\"");
                    node->addChild(std::move(child));
                }
            }
        }
        return node;
    }

    // A name used somewhere in the data, kept until it can be resolved. For clip uses the method
    // field holds the clip's name, and for clip events the path is the word "clip" and the clip's
    // name.
    struct Binding {
        std::string path;
        std::string method;
        std::string place; // "file:line:column" of the name, for messages
    };
    // Method names called by buttons, inputs and clip events, checked once all controllers are
    // linked.
    std::vector<Binding> bindings_;
    // Pictures named by images and by controller entries. Being a set, it drops repeats and gives
    // the report its names in sorted order.
    std::set<std::string> pictures_;
    // Clip names used by nodes, checked against the library once it is loaded.
    std::vector<Binding> clipUses_;
    // Nodes the tree lacks because of an error; the controllers are only built over a whole tree.
    int lostNodes_ = 0;

private:
    // Leaves `out` untouched when the key is missing or malformed, so the caller's default stays
    // in force. The result is true only when a value was written.
    bool readVec2(const DataNode& j, const char* key, Vec2& out, const std::string& path) {
        if (!j.contains(key)) return false;
        const DataNode& v = j[key];
        // A single number stands for both axes: "scale": 2 gives (2, 2).
        if (v.isNumber()) {
            out = {v.asFloat(), v.asFloat()};
            return true;
        }
        if (v.isArray() && v.size() == 2 && v[0].isNumber() && v[1].isNumber()) {
            out = {v[0].asFloat(), v[1].asFloat()};
            return true;
        }
        fail(v, path, std::string("\"") + key + "\" must be [x, y]");
        return false;
    }

    void readRect(const DataNode& j, Node& node, const std::string& path) {
        RectTransform& rt = node.editRect();
        if (j.contains("anchor")) {
            const DataNode& a = j["anchor"];
            if (a.isString()) {
                // Each preset lists minX, minY, maxX, maxY, the same order as the four-number
                // form, with y = 1 at the top. "top-stretch" is {0, 1, 1, 1}: anchorMin (0, 1) and
                // anchorMax (1, 1), the whole upper edge. Equal min and max make a point anchor.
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
                const auto it = presets.find(a.string());
                if (it == presets.end()) {
                    fail(a, path, "unknown anchor \"" + a.string() + "\"");
                } else {
                    rt.anchorMin = {it->second[0], it->second[1]};
                    rt.anchorMax = {it->second[2], it->second[3]};
                }
            } else if (a.isArray() && a.size() == 4) {
                rt.anchorMin = {a[0].asFloat(), a[1].asFloat()};
                rt.anchorMax = {a[2].asFloat(), a[3].asFloat()};
            } else {
                fail(a, path, "\"anchor\" must be a preset name or [minX, minY, maxX, maxY]");
            }
        }
        readVec2(j, "pivot", rt.pivot, path);
        readVec2(j, "pos", rt.position, path);
        readVec2(j, "size", rt.size, path);
        readVec2(j, "scale", rt.scale, path);
        if (j.contains("rotation") && j["rotation"].isNumber()) rt.rotation = j["rotation"].asFloat();
    }

    // A value that is not a text and a text that parseHex refuses both fall through to the one
    // error below. A missing key returns false without an error.
    bool readColor(const DataNode& j, const char* key, Color& out, const std::string& path) {
        if (!j.contains(key)) return false;
        const DataNode& v = j[key];
        if (v.isString()) {
            const std::string s = v.string();
            if (Color::parseHex(s.data(), s.size(), out)) return true;
        }
        fail(v, path, std::string("\"") + key + "\" must be \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }

    void readImage(const DataNode& j, Node& node, const std::string& path) {
        if (!j.isObject()) {
            fail(j, path, "\"image\" must be an object");
            return;
        }
        checkKeys(j, {"picture", "color", "fill", "fillAmount", "fillFromEnd", "aspect", "raycast", "slice"}, "image",
                  path);
        auto image = std::make_unique<ImageComponent>();
        image->picture = j.value("picture", std::string());
        // Gathered so that the report can name it; an image with only a color has an empty picture
        // name and adds nothing.
        if (!image->picture.empty()) pictures_.insert(image->picture);
        readColor(j, "color", image->color, path);
        image->fill = readEnum<FillMethod>(j, "fill",
                                           {{"none", FillMethod::None},
                                            {"horizontal", FillMethod::Horizontal},
                                            {"vertical", FillMethod::Vertical},
                                            {"radial", FillMethod::Radial}},
                                           FillMethod::None, path);
        image->fillAmount = j.value("fillAmount", 1.0f);
        image->fillFromEnd = j.value("fillFromEnd", false);
        image->preserveAspect = j.value("aspect", false);
        image->raycastTarget = j.value("raycast", true);
        if (j.contains("slice")) {
            const DataNode& s = j["slice"];
            // One number sets all four borders, so "slice": 12 gives 12 on each side; a list sets
            // them in the order left, bottom, right, top.
            if (s.isNumber()) {
                for (float& b : image->slice) b = s.asFloat();
            } else if (s.isArray() && s.size() == 4) {
                for (int i = 0; i < 4; ++i) image->slice[i] = s[static_cast<size_t>(i)].asFloat();
            } else {
                fail(s, path, "\"slice\" must be a number or [left, bottom, right, top]");
            }
        }
        // Attached only at the end, so a value that is not an object returned above without giving
        // the node an image.
        node.image = std::move(image);
    }

    void readText(const DataNode& j, Node& node, const std::string& path) {
        if (!j.isObject()) {
            fail(j, path, "\"text\" must be an object");
            return;
        }
        checkKeys(j, {"text", "size", "color", "align", "valign", "bold", "wrap", "outline", "autoFit"}, "text", path);
        auto text = std::make_unique<TextComponent>();
        text->markup = j.value("text", std::string());
        text->fontSize = j.value("size", 32.0f);
        readColor(j, "color", text->color, path);
        text->align = readEnum<TextAlign>(
            j, "align", {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}},
            TextAlign::Center, path);
        text->valign = readEnum<TextVAlign>(
            j, "valign", {{"top", TextVAlign::Top}, {"middle", TextVAlign::Middle}, {"bottom", TextVAlign::Bottom}},
            TextVAlign::Middle, path);
        text->bold = j.value("bold", true);
        text->wrap = j.value("wrap", true);
        text->outline = j.value("outline", false);
        if (j.contains("autoFit")) {
            const DataNode& f = j["autoFit"];
            // The flag and both limits are set together: [18, 32] turns fitting on with 18 as the
            // smallest size and 32 as the largest. A malformed value leaves the flag as it was.
            if (f.isArray() && f.size() == 2) {
                text->autoFit = true;
                text->autoFitMin = f[0].asFloat();
                text->autoFitMax = f[1].asFloat();
            } else {
                fail(f, path, "\"autoFit\" must be [smallest, largest]");
            }
        }
        node.text = std::move(text);
    }

    // Takes the short form "Door.Open" or the long form {"call": "Door.Open", "arg": 3}. An empty
    // result means that the error is already recorded and there is nothing to add to the button.
    std::optional<MethodCall> readCall(const DataNode& j, const std::string& path) {
        MethodCall call;
        if (j.isString()) {
            call.method = j.string();
        } else if (j.isObject() && j.contains("call") && j["call"].isString()) {
            checkKeys(j, {"call", "arg"}, "call", path);
            call.method = j["call"].string();
            if (j.contains("arg")) {
                // A whole number goes to `arg` and sets hasArg, while a text goes to textArg and
                // leaves hasArg alone. A wrong kind of argument is reported but the call is kept,
                // so its method name is still checked.
                if (j["arg"].isInteger()) {
                    call.hasArg = true;
                    call.arg = j["arg"].asInt();
                } else if (j["arg"].isString()) {
                    call.textArg = j["arg"].string();
                } else {
                    fail(j["arg"], path, "a call's \"arg\" must be a whole number or a text");
                }
            }
        } else {
            fail(j, path, "a call must be \"Controller.Method\" or {\"call\": ..., \"arg\": ...}");
            return std::nullopt;
        }
        // Every call that is returned passes here, which is what makes a misspelled method name an
        // error at load and not a button that does nothing.
        bindings_.push_back({path, call.method, j.where()});
        return call;
    }

    void readButton(const DataNode& j, Node& node, const std::string& path) {
        auto button = std::make_unique<ButtonComponent>();
        if (j.isObject()) {
            checkKeys(j, {"interactable", "pressScale", "onClick"}, "button", path);
            button->interactable = j.value("interactable", true);
            button->pressScale = j.value("pressScale", 0.95f);
            if (j.contains("onClick")) {
                const DataNode& calls = j["onClick"];
                // onClick may be a list or a single call. Calls that cannot be read are left out
                // and the others keep the order of the data.
                if (calls.isArray()) {
                    for (const auto& c : calls)
                        if (auto call = readCall(c, path)) button->onClick.push_back(*call);
                } else if (auto call = readCall(calls, path)) {
                    button->onClick.push_back(*call);
                }
            }
        } else {
            fail(j, path, "\"button\" must be an object");
        }
        // The node gets a button with the component's defaults even when the value was not an
        // object, so a backButton that names it is not reported as a second mistake.
        node.button = std::move(button);
    }

    void readSlider(const DataNode& j, Node& node, const std::string& path) {
        checkKeys(j, {"value", "min", "max", "fill"}, "slider", path);
        auto slider = std::make_unique<SliderComponent>();
        slider->value = j.value("value", 0.0f);
        slider->minValue = j.value("min", 0.0f);
        slider->maxValue = j.value("max", 1.0f);
        // Only the name of the fill child is kept, "Fill" unless the data says otherwise. The
        // children are read after the slider, so the child does not exist yet.
        slider->fillName = j.value("fill", std::string("Fill"));
        node.slider = std::move(slider);
    }

    void readAnimation(const DataNode& j, Node& node, const std::string& path) {
        checkKeys(j, {"default", "playOnEnable", "clips"}, "animation", path);
        auto player = std::make_unique<AnimationPlayerComponent>();
        player->defaultClip = j.value("default", std::string());
        player->playOnEnable = j.value("playOnEnable", false);
        // Only notes the clip names with their places. The player's list of clips stays empty
        // until attachClips turns the names into pointers.
        if (j.contains("clips") && j["clips"].isArray())
            for (const auto& c : j["clips"])
                if (c.isString()) clipUses_.push_back({path, c.string(), c.where()});
        node.animation = std::move(player);
    }

    std::filesystem::path dir_;
    SceneLoadReport& report_;
    // Files whose include is being read right now, used to stop an include that leads back to
    // itself.
    std::set<std::string> includeStack_;
};

// When the name is unknown the returned Scale is only a filler, so callers have to look at `ok`
// before they rely on the result.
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

void readClip(const DataNode& c, Scene& scene, Reader& reader, SceneLoadReport& report);

void readClips(const DataNode& doc, Scene& scene, Reader& reader, SceneLoadReport& report) {
    if (!doc.contains("clips") || !doc["clips"].isArray()) {
        report.errors.push_back(doc.where() + ": needs a \"clips\" list");
        return;
    }
    reportUnknownKeys(doc, {"clips"}, "", report.errors);
    for (const auto& c : doc["clips"]) {
        // Worked out before the try, testing the type at each step, so that the catch below has a
        // name to show even when the name itself is the wrong value.
        const std::string clipName =
            c.isObject() && c.contains("name") && c["name"].isString() ? c["name"].string() : std::string("(unnamed)");
        // Caught per clip, so one bad clip does not keep the others in the file from being read.
        try {
            readClip(c, scene, reader, report);
        } catch (const DataError& e) {
            report.errors.push_back(e.place + ": clip " + clipName + ": a value has the wrong type (" + e.problem +
                                    ")");
        }
    }
}

// Builds the clip in a local object and adds it to the library as the last step, so a DataError
// halfway leaves no partial clip behind. Event calls read before that point stay in the reader's
// bindings and are still checked.
void readClip(const DataNode& c, Scene& scene, Reader& reader, SceneLoadReport& report) {
    {
        AnimationClip clip;
        clip.name = c.value("name", std::string());
        if (clip.name.empty()) {
            report.errors.push_back(c.where() + ": a clip without a name");
            return;
        }
        const std::string where = "clip " + clip.name;
        reportUnknownKeys(c, {"name", "length", "loop", "tracks", "events"}, where, report.errors);
        clip.length = c.value("length", 0.0f);
        clip.loop = c.value("loop", false);
        if (c.contains("tracks") && c["tracks"].isArray()) {
            for (const auto& t : c["tracks"]) {
                AnimationTrack track;
                reportUnknownKeys(t, {"target", "property", "keys"}, where + ": track", report.errors);
                track.target = t.value("target", std::string());
                bool ok = false;
                const std::string property = t.value("property", std::string());
                track.property = parseProperty(property, ok);
                if (!ok)
                    report.errors.push_back(t["property"].where() + ": " + where + ": unknown property \"" + property +
                                            "\"");
                if (t.contains("keys") && t["keys"].isArray())
                    for (const auto& k : t["keys"])
                        if (k.isArray() && k.size() == 2) track.keys.push_back({k[0].asFloat(), k[1].asFloat()});
                // Keys may be written in any order: [[0.5, 1], [0, 0]] ends up with time 0 first.
                // std::sort does not keep the order of equal elements, so keys that share a time
                // have no set order.
                std::sort(track.keys.begin(), track.keys.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
                clip.tracks.push_back(std::move(track));
            }
        }
        if (c.contains("events") && c["events"].isArray()) {
            for (const auto& e : c["events"]) {
                AnimationEvent event;
                reportUnknownKeys(e, {"time", "call", "arg"}, where + ": event", report.errors);
                event.time = e.value("time", 0.0f);
                // The lambda runs at once and returns an empty result for an event without a
                // method name, so that such an event is reported and not added.
                if (auto call = [&]() -> std::optional<MethodCall> {
                        MethodCall mc;
                        mc.method = e.value("call", std::string());
                        // Same split as in readCall, but here the argument stands beside "call" in
                        // the event itself: {"time": 0.5, "call": "Door.Open", "arg": 2}.
                        if (e.contains("arg") && e["arg"].isInteger()) {
                            mc.hasArg = true;
                            mc.arg = e["arg"].asInt();
                        } else if (e.contains("arg") && e["arg"].isString()) {
                            mc.textArg = e["arg"].string();
                        }
                        if (mc.method.empty()) return std::nullopt;
                        return mc;
                    }()) {
                    event.call = *call;
                    // Events belong to no node, so the clip's name takes the place of the path in
                    // a later "unknown method" error.
                    reader.bindings_.push_back({"clip " + clip.name, call->method, e.where()});
                    clip.events.push_back(std::move(event));
                } else {
                    report.errors.push_back(e.where() + ": clip " + clip.name + ": an event without \"call\"");
                }
            }
            // Ordered by time like the keys; events with equal times have no set order among
            // themselves.
            std::sort(clip.events.begin(), clip.events.end(),
                      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        scene.clips().add(std::move(clip));
    }
}

// Needs both sides finished: the clips in the library and the nodes in the tree. It therefore runs
// after the last node has been added and before any controller is built.
void attachClips(Scene& scene, Reader& reader, SceneLoadReport& report) {
    for (const auto& use : reader.clipUses_) {
        Node* node = scene.find(use.path);
        const AnimationClip* clip = scene.clips().find(use.method);
        if (!clip) {
            report.errors.push_back(use.place + ": " + use.path + ": unknown animation clip \"" + use.method + "\"");
            continue;
        }
        // The node can be missing, since a clip use is noted before the rest of its node is read
        // and a later error may have lost that node. The player keeps a pointer to the library's
        // clip, not a copy, so the clip has to stay in place as long as the node uses it.
        if (node && node->animation) node->animation->clips.push_back(clip);
    }
}

} // namespace

namespace {

// Holds the data node by value because the list of an included file is a local that is gone before
// the entries are used. The file name goes on to the controller's context.
struct ControllerEntry {
    DataNode entry;
    std::string file;
};

// "Type" or "Type \"instance\"" for messages.
std::string describe(const DataNode& entry) {
    // The order check runs before entries are tested for a "type", so a missing one is shown as
    // "?".
    std::string label = entry.value("type", std::string("?"));
    if (entry.contains("instance") && entry["instance"].isString()) label += " \"" + entry["instance"].string() + "\"";
    return label;
}

// With the type "Door" and the instance "left", both "Door" and "left" match. A type name can
// therefore match several entries, an instance name given once only its own.
bool answersTo(const DataNode& entry, const std::string& name) {
    const DataNode& type = entry["type"];
    const DataNode& instance = entry["instance"];
    return (type.isString() && type.string() == name) || (instance.isString() && instance.string() == name);
}

// Controllers step in list order. An entry's "after" names the types or instances that must step
// before it in every frame (it reads what they write in that frame); a list that breaks one of these
// is an error naming both, not a wrong reward at run time.
void checkOrder(const std::vector<ControllerEntry>& entries, std::vector<std::string>& errors) {
    // Position in the list is all that counts. With Wallet at 0 and Shop at 2, "after": ["Wallet"]
    // on Shop passes; with Shop at 0 and Wallet at 2 it is an error, because j = 2 is greater than
    // i = 0.
    for (size_t i = 0; i < entries.size(); ++i) {
        const DataNode& entry = entries[i].entry;
        // An entry that is not an object is skipped here and reported by the loop that builds the
        // controllers.
        if (!entry.isObject() || !entry.contains("after")) continue;
        const DataNode& after = entry["after"];
        if (!after.isArray()) {
            errors.push_back(after.where() + ": controller " + describe(entry) +
                             ": \"after\" must be a list of controllers");
            continue;
        }
        for (const DataNode& item : after) {
            const std::string name = item.isString() ? item.string() : item.dump();
            bool found = false;
            for (size_t j = 0; j < entries.size(); ++j) {
                // The entry itself never counts, so naming its own type means the other entries of
                // that type.
                if (j == i || !entries[j].entry.isObject() || !answersTo(entries[j].entry, name)) continue;
                found = true;
                // The search goes on after a match that comes earlier, since every entry answering
                // to the name has to step first. The first late one is reported and ends the
                // search, which gives at most one error per name.
                if (j > i) {
                    errors.push_back(item.where() + ": controller " + describe(entry) + " must step after " +
                                     describe(entries[j].entry) + " (" + entries[j].entry.where() +
                                     "), but the list puts it before");
                    break;
                }
            }
            if (!found)
                errors.push_back(item.where() + ": controller " + describe(entry) +
                                 ": \"after\" names no controller \"" + name + "\"");
        }
    }
}

// Does the whole load but lets a DataError from outside a node or clip pass to loadScene. Each
// early return leaves the report's pictures and sounds empty, as these are filled in last.
SceneLoadReport loadSceneUnchecked(Scene& scene, const std::filesystem::path& sceneDir,
                                   const ControllerRegistry& registry, Services& services) {
    SceneLoadReport report;
    Reader reader(sceneDir, report);

    DataNode doc;
    if (!reader.parseFile("scene.json", doc)) return report;
    reportUnknownKeys(doc, {"sounds", "animations", "backButton", "nodes", "controllers"}, "", report.errors);
    // The text folder lies beside the scene folder: "assets/scene" leads to "assets/text". With a
    // trailing slash, parent_path would only drop the slash and give "assets/scene/text", so the
    // folder has to be passed without one.
    scene.texts().load(sceneDir.parent_path() / "text", report.errors);
    // Animation clips: the files scene.json lists under "animations" (default: animations.json).
    std::vector<std::string> clipFiles{"animations.json"};
    // A given list replaces the default file and does not add to it, so an empty list loads no
    // clips.
    if (doc.contains("animations") && doc["animations"].isArray()) {
        clipFiles.clear();
        for (const auto& f : doc["animations"])
            if (f.isString()) clipFiles.push_back(f.string());
    }
    for (const std::string& clipFile : clipFiles) {
        DataNode clipsDoc;
        // The built-in default name passes this test, so a failure can only come from a listed
        // file, and the place of "animations" is there to be named.
        if (clipFile.find("..") != std::string::npos || clipFile.empty() || clipFile[0] == '/')
            report.errors.push_back(doc["animations"].where() + ": animation file \"" + clipFile +
                                    "\" must stay inside the scene folder");
        else if (reader.parseFile(clipFile, clipsDoc))
            readClips(clipsDoc, scene, reader, report);
    }
    if (!doc.contains("nodes") || !doc["nodes"].isArray()) {
        report.errors.push_back(doc.where() + ": needs a \"nodes\" list");
        return report;
    }
    for (const auto& n : doc["nodes"]) {
        // The empty parent path makes the paths start at the top-level name, and depth 0 starts
        // the nesting limit.
        auto node = reader.readNode(n, "", 0);
        if (!node) continue;
        // As with children, the name is looked up before the node is added, and a repeated name is
        // an error that does not stop the load.
        if (scene.root().child(node->name()))
            report.errors.push_back(n.where() + ": two top-level nodes named \"" + node->name() + "\"");
        scene.root().addChild(std::move(node));
    }
    attachClips(scene, reader, report);
    // Looked up only now, as the path may lead to any node of the finished tree.
    if (doc.contains("backButton") && doc["backButton"].isString()) {
        scene.backButton = scene.find(doc["backButton"].string());
        if (!scene.backButton || !scene.backButton->button)
            report.errors.push_back(doc["backButton"].where() + ": backButton \"" + doc["backButton"].string() +
                                    "\" is not a button of the scene");
    }
    // Controllers are only built over a tree that has every node, so that one mistake gives one error;
    // mistakes that leave the node in place (an unknown key, a bad value) do not stop them.
    if (reader.lostNodes_ > 0) return report;
    // Marks where the controller lists start, so that errors from the tree or the clips do not
    // count against them: with 2 errors here and 2 after the lists are read, building goes on;
    // with 3 it stops.
    const size_t errorsBeforeControllers = report.errors.size();

    // Controller entries in scene order; {"include": "file.json"} stands for the list in that file.
    std::vector<ControllerEntry> entries;
    if (doc.contains("controllers") && doc["controllers"].isArray()) {
        for (const auto& entry : doc["controllers"]) {
            // Included entries take the place of the include, which keeps the step order readable
            // from the list. This goes one level deep: an include inside such a file is kept as a
            // plain entry and then reported for having no "type".
            if (entry.isObject() && entry.contains("include") && entry["include"].isString()) {
                const std::string included = entry["include"].string();
                DataNode list;
                if (included.find("..") != std::string::npos || included.empty() || included[0] == '/') {
                    report.errors.push_back(entry["include"].where() + ": controllers include \"" + included +
                                            "\" must stay inside the scene folder");
                } else if (reader.parseFile(included, list)) {
                    if (!list.isArray())
                        report.errors.push_back(list.where() + ": must be a list of controllers");
                    else
                        for (const auto& e : list) entries.push_back({e, included});
                }
            } else {
                entries.push_back({entry, "scene.json"});
            }
        }
    }
    // With a list missing, the checks below would complain about each controller that other
    // entries or buttons expect from it, so the load ends with the real cause alone.
    if (report.errors.size() > errorsBeforeControllers) return report;
    // Order errors are recorded but do not stop the building, so unknown types and missing hosts
    // show up in the same load.
    checkOrder(entries, report.errors);
    for (const auto& [entry, file] : entries) {
        if (!entry.isObject() || !entry.contains("type") || !entry["type"].isString()) {
            report.errors.push_back(entry.where() + ": controller entry needs \"type\" as a text");
            continue;
        }
        const std::string type = entry.value("type", std::string());
        const std::string hostPath = entry.value("node", std::string());
        reportUnknownKeys(entry, {"type", "instance", "node", "fields", "values", "pictures", "after"},
                          hostPath + ": controller " + type, report.errors);
        const ControllerFactory* factory = registry.find(type);
        if (!factory) {
            report.errors.push_back(entry["type"].where() + ": unknown controller type \"" + type + "\"");
            continue;
        }
        Node* host = scene.find(hostPath);
        if (!host) {
            // Points at the "node" value when there is one, else at the entry as a whole.
            report.errors.push_back((entry.contains("node") ? entry["node"] : entry).where() + ": controller " + type +
                                    ": no host node \"" + hostPath + "\"");
            continue;
        }
        // Pictures that a controller entry lists appear on no image in the tree, so they are added
        // here for the report to name them too.
        if (entry.contains("pictures") && entry["pictures"].isObject())
            for (const auto& [key, list] : entry["pictures"].members())
                for (const auto& item : list)
                    if (item.isString()) reader.pictures_.insert(item.string());
        // Lives only for this turn of the loop, so a controller may read from it while it is being
        // built but must not keep a reference to it.
        ControllerContext context(scene, services, *host, type, entry, report.errors, file);
        auto controller = (*factory)(context);
        // Has to come after the factory, as only then is it settled which keys the controller has
        // read.
        context.reportUnreadKeys();
        // Set after the factory has returned, so a controller's constructor cannot rely on these
        // members; during building the host and the type come from the context.
        controller->host = host;
        controller->typeName = type;
        controller->entryPlace = entry.where();
        // The scene takes ownership and the local pointer is empty afterwards. Entries are added
        // in list order, which is the order the controllers step in.
        scene.addController(std::move(controller));
    }
    // Must come before the link step, because Scene::require uses these names to word the error
    // about a missing controller.
    scene.setControllerNames(registry.names());
    // A second pass over the finished list, so that a controller can find one that stands after it
    // in the list.
    for (const auto& c : scene.controllers()) c->link(scene, report.errors);

    // Done last, when all controllers have been built and linked, so a name the registry still
    // lacks has no controller behind it.
    for (const auto& b : reader.bindings_)
        if (!scene.methods().has(b.method))
            report.errors.push_back(b.place + ": " + b.path + ": unknown method \"" + b.method + "\"");

    report.pictures.assign(reader.pictures_.begin(), reader.pictures_.end());
    // Sounds are taken as listed in the scene file, in that order and with repeats kept, unlike
    // the pictures.
    if (doc.contains("sounds") && doc["sounds"].isArray())
        for (const auto& sound : doc["sounds"])
            if (sound.isString()) report.sounds.push_back(sound.string());
    return report;
}

} // namespace

// Turns a DataError that no node or clip has caught, such as a wrong type in a controller entry,
// into an ordinary report entry, so callers have only the report to look at.
SceneLoadReport loadScene(Scene& scene, const std::filesystem::path& sceneDir, const ControllerRegistry& registry,
                          Services& services) {
    try {
        return loadSceneUnchecked(scene, sceneDir, registry, services);
    } catch (const DataError& e) {
        // The report of the interrupted load is gone with its function, so this new one holds just
        // the one error. The scene keeps what had been added up to then, so a caller must go by
        // the errors and not by the tree being filled.
        SceneLoadReport report;
        report.errors.push_back(e.place + ": a value has the wrong type (" + e.problem + ")");
        return report;
    }
}

} // namespace grumb
