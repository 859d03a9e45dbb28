// Loading small scene folders written on the spot: one that loads, and each kind of mistake a scene
// author can make, which must come back as one clear error instead of a crash.

#include "platform/log.h"
#include "runtime/offline_services.h"
#include "support/temp_folder.h"
#include "ui/scene.h"
#include "ui/scene_loader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

namespace grumb {
namespace {

using nlohmann::json;

// A controller of the tests' own: one display element, a tuning value with a default, a required
// (economy) value and one method.
class Lamp : public Controller {
public:
    // The names asked for here are the keys of the controller entry in lampScene: "Bulb" stands
    // under "fields", the other two under "values". The image is a reference member, so it has to
    // be bound in this initialiser list and cannot be filled in later.
    explicit Lamp(ControllerContext& context)
        : bulb(context.image("Bulb")), brightness(context.number("brightness", 1.0f)),
          price(context.requiredNumber("price")) {
        // The lambda keeps this, so the Lamp must stay at one address for as long as the method
        // can be called; make_unique in SceneFolder::load gives it one. It registers the bare name
        // "Toggle", while scene files and clips call it "Lamp.Toggle".
        context.method("Toggle", [this] { ++toggles; });
    }
    void update(float) override {}

    // Refers to the node's own image component, not a copy; the first test compares addresses to
    // prove it.
    ImageComponent& bulb;
    float brightness;
    float price;
    int toggles = 0;
};

// A valid little scene: a lamp button with an included bulb and a blinking clip, and a hidden shade.
json lampScene() {
    // The other tests start from this scene and edit it by position, so the order matters: Lamp
    // must stay the first child of the first node, and the string call must stay ahead of the
    // object call in onClick. The two calls cover both ways to write one, without and with an
    // argument. The included bulb.json gives the child named Bulb, which is why the controller's
    // field can name Canvas/Lamp/Bulb though no such node is written here.
    return json::parse(R"({
      "sounds": ["click"],
      "nodes": [
        {"name": "Canvas", "anchor": "stretch", "children": [
          {"name": "Lamp", "size": [200, 100], "anchor": "top", "pivot": [0.5, 1],
           "button": {"onClick": ["Lamp.Toggle", {"call": "Lamp.Toggle", "arg": 2}]},
           "animation": {"clips": ["Blink"], "default": "Blink"},
           "children": [{"include": "bulb.json"}]},
          {"name": "Shade", "active": false, "image": {"picture": "shade"}}
        ]}
      ],
      "controllers": [
        {"type": "Lamp", "node": "Canvas/Lamp", "fields": {"Bulb": "Canvas/Lamp/Bulb"}, "values": {"brightness": 0.5, "price": 40}}
      ]
    })");
}

// The colour gives an exact check after loading: ff is 255/255 = 1, cc is 204/255 = 0.8 and 00 is
// 0, with alpha 1 when the text names none.
json bulbFile() {
    return json::parse(R"({"name": "Bulb", "image": {"picture": "bulb", "color": "#ffcc00"}})");
}

// The track's target is "Bulb" and not the whole path, since the animation sits on the Lamp node
// and the bulb is its child. The clip name must match the one in the Lamp node's "clips" and
// "default".
json blinkClips() {
    return json::parse(R"({"clips": [
      {"name": "Blink", "length": 1, "loop": true,
       "tracks": [{"target": "Bulb", "property": "alpha", "keys": [[0, 1], [1, 0]]}],
       "events": [{"time": 0.5, "call": "Lamp.Toggle"}]}
    ]})");
}

// Returns a reference into the given scene, so a write through it changes that scene. Indexing a
// json object with a key it lacks adds the key, which is how the mistakes below slip in properties
// such as "colour".
json& lampNode(json& scene) {
    return scene["nodes"][0]["children"][0];
}

// A scene folder (inside a temporary folder, so that includes can try to leave it) and its loading.
class SceneFolder {
public:
    // The members are built before this body runs, so the temporary root already exists and only
    // the one level "scene" has to be made.
    SceneFolder() { std::filesystem::create_directory(dir()); }

    std::filesystem::path dir() const { return root_ / "scene"; }
    // Raw text, for files that must hold broken JSON or an exact layout. Callers wrap literals in
    // std::string, because a bare literal converts equally well to std::string and to json and the
    // call would be ambiguous.
    void write(const std::string& name, const std::string& text) const { root_.write("scene/" + name, text); }
    // Indents by two, which puts each value on a line of its own, so a line and column in an error
    // pick out one value. Keys come out in alphabetical order, not in the order of the literals
    // above.
    void write(const std::string& name, const json& doc) const { write(name, doc.dump(2)); }
    // Puts the file beside the scene folder, not in it, where only an include that leaves the
    // folder could reach it.
    void writeOutside(const std::string& name, const json& doc) const { root_.write(name, doc.dump()); }

    // The registry lives only for this call, but the services belong to the folder. Each test
    // therefore declares its SceneFolder before its Scene, so that the Scene is destroyed first.
    SceneLoadReport load(Scene& scene) {
        ControllerRegistry registry;
        registry.add("Lamp", [](ControllerContext& context) { return std::make_unique<Lamp>(context); });
        return loadScene(scene, dir(), registry, offline_.services);
    }

private:
    testing::TempFolder root_;
    // The order of these three members matters: the log is made from the lines and the services
    // from the log, and members are built in the order they are declared and destroyed in reverse.
    std::vector<std::string> logLines_;
    Log log_ = Log::capturing(logLines_);
    OfflineServices offline_{log_};
};

// The valid scene must load without an error first, because the mistakes below are each one change
// away from it and their errors would otherwise prove nothing. ASSERT is used wherever a later
// line would follow a null pointer or index an empty list.
TEST(SceneLoader, ASmallValidSceneLoadsWithItsNodesBindingsClipsAndController) {
    SceneFolder folder;
    folder.write("scene.json", lampScene());
    folder.write("bulb.json", bulbFile());
    folder.write("animations.json", blinkClips());
    Scene scene;
    const SceneLoadReport report = folder.load(scene);
    // The streamed part is evaluated only when the assertion fails, so front() is never called on
    // an empty list here.
    ASSERT_TRUE(report.ok()) << report.errors.front();

    Node* lamp = scene.find("Canvas/Lamp");
    Node* bulb = scene.find("Canvas/Lamp/Bulb");
    ASSERT_TRUE(lamp && bulb) << "the included file becomes a child";
    // The preset "top" means centred across and at the upper edge, so y = 1 is the top.
    EXPECT_EQ(lamp->rect.anchorMin, (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(lamp->rect.pivot, (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(lamp->rect.size, (Vec2{200.0f, 100.0f}));
    ASSERT_TRUE(lamp->button);
    ASSERT_EQ(lamp->button->onClick.size(), 2u);
    // The second entry is the object form; its "call" ends up in the same member as a plain string
    // would, and "arg" sets both the flag and the number.
    EXPECT_EQ(lamp->button->onClick[1].method, "Lamp.Toggle");
    EXPECT_TRUE(lamp->button->onClick[1].hasArg);
    EXPECT_EQ(lamp->button->onClick[1].arg, 2);
    ASSERT_TRUE(lamp->animation);
    ASSERT_EQ(lamp->animation->clips.size(), 1u);
    EXPECT_EQ(lamp->animation->clips[0]->name, "Blink");
    ASSERT_EQ(lamp->animation->clips[0]->events.size(), 1u);
    EXPECT_EQ(bulb->image->color, (Color{1.0f, 0.8f, 0.0f, 1.0f}));
    // An inactive node is still found by its path.
    EXPECT_FALSE(scene.find("Canvas/Shade")->active);

    const auto* controller = scene.controller<Lamp>();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->host, lamp);
    // The controller must hold the very component of the node that came from the included file.
    EXPECT_EQ(&controller->bulb, bulb->image.get());
    EXPECT_FLOAT_EQ(controller->brightness, 0.5f);
    EXPECT_FLOAT_EQ(controller->price, 40.0f);
    EXPECT_TRUE(scene.methods().has("Lamp.Toggle"));

    // Compared as whole lists, order included. "bulb" is named only in the included file, so the
    // report has to gather pictures from includes as well.
    EXPECT_EQ(report.pictures, (std::vector<std::string>{"bulb", "shade"}));
    EXPECT_EQ(report.sounds, (std::vector<std::string>{"click"}));
}

// One broken scene: the files as changed from the valid one, and the words its error must hold.
struct Mistake {
    const char* name;
    // Edits the scene and clips in memory, or writes files into the folder directly;
    // loadWithMistake then writes out whatever the change has not written itself.
    std::function<void(json& scene, json& clips, SceneFolder& folder)> change;
    // Each must occur somewhere in the first error, in no fixed order. An empty list asks only
    // that there is an error.
    std::vector<std::string> mentions;
};

// Loads the valid scene with one mistake; every error of the report.
std::vector<std::string> loadWithMistake(const Mistake& mistake) {
    // The order of steps carries the rule: bulb.json is written before the change, so that a
    // change can replace it, while the scene and clips are written after it, so that edits in
    // memory reach the disk.
    SceneFolder folder;
    json scene = lampScene();
    json clips = blinkClips();
    folder.write("bulb.json", bulbFile());
    mistake.change(scene, clips, folder);
    // A change that wrote its own scene.json, such as the cut-off text of "invalid JSON", must not
    // have it overwritten by the valid scene.
    if (!std::filesystem::exists(folder.dir() / "scene.json")) folder.write("scene.json", scene);
    if (!std::filesystem::exists(folder.dir() / "animations.json")) folder.write("animations.json", clips);
    Scene loaded;
    return folder.load(loaded).errors;
}

// The first error, which holds every word the mistake must mention.
void expectFirstErrorMentions(const std::vector<std::string>& errors, const Mistake& mistake) {
    // Guards the front() below. A failed ASSERT leaves only this helper, not the calling test, so
    // the callers' loops go on to the next mistake.
    ASSERT_FALSE(errors.empty());
    for (const std::string& word : mistake.mentions)
        EXPECT_NE(errors.front().find(word), std::string::npos) << errors.front();
}

// Adds after the bulb's include, so the valid child stays in place and the new one is the only
// thing wrong.
void addChild(json& scene, json child) {
    lampNode(scene)["children"].push_back(std::move(child));
}

TEST(SceneLoader, EachMistakeGivesOneErrorNamingTheFileAndTheNode) {
    // Each row breaks one thing and leaves the rest valid. The first row's text is 30 characters
    // long and stops after a comma, so the error is expected at column 31, one past the end.
    const Mistake mistakes[] = {
        {"invalid JSON",
         [](json&, json&, SceneFolder& f) { f.write("scene.json", std::string(R"({"nodes": [ {"name": "Canvas",)")); },
         {"scene.json:1:31: not valid JSON"}},
        {"invalid JSON in an included file",
         [](json& s, json&, SceneFolder& f) {
             // The text is 17 characters long and lacks its closing brace, so the place is column
             // 18. The error must name this file and not scene.json, which is valid JSON.
             f.write("broken.json", std::string("{\"name\": \"Broken\""));
             addChild(s, json{{"include", "broken.json"}});
         },
         {"broken.json:1:18: not valid JSON"}},
        {"unknown node property",
         [](json& s, json&, SceneFolder&) { lampNode(s)["colour"] = "#ffffff"; },
         {"scene.json", "Canvas/Lamp", "unknown property \"colour\""}},
        {"unknown property in an included file",
         [](json&, json&, SceneFolder& f) {
             // Replaces the good bulb.json. The error must name the included file but give the
             // node's path in the whole scene, Canvas/Lamp/Bulb.
             json bulb = bulbFile();
             bulb["glow"] = true;
             f.write("bulb.json", bulb);
         },
         {"bulb.json", "Canvas/Lamp/Bulb", "unknown property \"glow\""}},
        {"unknown anchor preset",
         [](json& s, json&, SceneFolder&) { lampNode(s)["anchor"] = "middle"; },
         {"scene.json", "Canvas/Lamp", "unknown anchor \"middle\""}},
        {"unknown method in a button",
         [](json& s, json&, SceneFolder&) { lampNode(s)["button"]["onClick"][0] = "Lamp.Explode"; },
         {"scene.json", "Canvas/Lamp", "unknown method \"Lamp.Explode\""}},
        {"unknown method in an animation event",
         [](json&, json& c, SceneFolder&) { c["clips"][0]["events"][0]["call"] = "Lamp.Flash"; },
         {"animations.json", "Blink", "unknown method \"Lamp.Flash\""}},
        {"unknown controller type",
         [](json& s, json&, SceneFolder&) {
             // The node named here exists, so the type is the only thing wrong with the entry.
             s["controllers"].push_back({{"type", "Fridge"}, {"node", "Canvas/Shade"}});
         },
         {"scene.json", "unknown controller type \"Fridge\""}},
        {"controller field path that does not exist",
         [](json& s, json&, SceneFolder&) { s["controllers"][0]["fields"]["Bulb"] = "Canvas/Lamp/Bulbb"; },
         {"Lamp", "Bulb", "no node at path \"Canvas/Lamp/Bulbb\""}},
        {"include that leaves the folder",
         [](json& s, json&, SceneFolder& f) {
             // The file really exists, so the error has to come from the rule about the folder and
             // not from a file that cannot be found.
             f.writeOutside("outside.json", json{{"name", "Outside"}});
             addChild(s, json{{"include", "../outside.json"}});
         },
         {"scene.json", "Canvas/Lamp", "include \"../outside.json\" must stay inside the scene folder"}},
        {"include by an absolute path",
         [](json& s, json&, SceneFolder& f) {
             // The same existing file, this time by its full path. That path differs with the
             // temporary folder, so only the fixed words of the message are checked.
             f.writeOutside("outside.json", json{{"name", "Outside"}});
             addChild(s, json{{"include", (f.dir().parent_path() / "outside.json").string()}});
         },
         {"scene.json", "Canvas/Lamp", "must stay inside the scene folder"}},
        {"include that includes itself",
         [](json& s, json&, SceneFolder& f) {
             // The include in scene.json is the first visit to loop.json and is allowed; the one
             // inside loop.json is the repeat, so that file is named.
             f.write("loop.json", json{{"include", "loop.json"}});
             addChild(s, json{{"include", "loop.json"}});
         },
         {"loop.json", "Canvas/Lamp", "include \"loop.json\" includes itself"}},
        {"includes that go round in a circle",
         [](json& s, json&, SceneFolder& f) {
             // The scene includes a.json, a.json includes b.json, and b.json asks for a.json
             // again. The circle closes in b.json, so the error names that file and quotes
             // "a.json".
             f.write("a.json", json{{"include", "b.json"}});
             f.write("b.json", json{{"include", "a.json"}});
             addChild(s, json{{"include", "a.json"}});
         },
         {"b.json", "Canvas/Lamp", "include \"a.json\" includes itself"}},
        {"unknown animation clip",
         [](json& s, json&, SceneFolder&) { lampNode(s)["animation"]["clips"] = json::array({"Blnk"}); },
         {"scene.json", "Canvas/Lamp", "unknown animation clip \"Blnk\""}},
        {"position that is not [x, y]",
         [](json& s, json&, SceneFolder&) { lampNode(s)["pos"] = "left"; },
         {"scene.json", "Canvas/Lamp", "\"pos\" must be [x, y]"}},
        {"colour that is not #rrggbb",
         [](json&, json&, SceneFolder& f) {
             json bulb = bulbFile();
             bulb["image"]["color"] = "yellow";
             f.write("bulb.json", bulb);
         },
         {"bulb.json", "Canvas/Lamp/Bulb", "\"color\""}},
        {"misspelt key in a controller's values",
         [](json& s, json&, SceneFolder&) {
             // The correct key is removed as well, as in a real slip of the pen. Since brightness
             // has a default, the lamp would quietly load with 1.0 if unknown keys were not
             // reported.
             s["controllers"][0]["values"].erase("brightness");
             s["controllers"][0]["values"]["brightnes"] = 0.5;
         },
         {"scene.json", "Canvas/Lamp", "Lamp", "unknown key \"brightnes\""}},
        {"missing price",
         [](json& s, json&, SceneFolder&) { s["controllers"][0]["values"].erase("price"); },
         {"scene.json", "Canvas/Lamp", "Lamp", "\"price\" is required"}},
        {"unknown alignment",
         [](json& s, json&, SceneFolder&) {
             // The valid Lamp has no text, so this adds a whole one in which only the alignment is
             // wrong.
             lampNode(s)["text"] = json{{"text", "On"}, {"align", "lfet"}};
         },
         {"scene.json", "Canvas/Lamp", "unknown align \"lfet\""}},
        {"unknown vertical alignment",
         [](json& s, json&, SceneFolder&) {
             lampNode(s)["text"] = json{{"text", "On"}, {"valign", "centre"}};
         },
         {"scene.json", "Canvas/Lamp", "unknown valign \"centre\""}},
        {"misspelt key in an image of an included file",
         [](json&, json&, SceneFolder& f) {
             // The correct "picture" is still there, so the extra key is the only error and none
             // about a missing picture can join it.
             json bulb = bulbFile();
             bulb["image"]["picure"] = "bulb";
             f.write("bulb.json", bulb);
         },
         {"bulb.json", "Canvas/Lamp/Bulb", "image", "unknown key \"picure\""}},
        {"misspelt key in a button",
         [](json& s, json&, SceneFolder&) { lampNode(s)["button"]["interactible"] = false; },
         {"scene.json", "Canvas/Lamp", "button", "unknown key \"interactible\""}},
        {"misspelt key in a call",
         [](json& s, json&, SceneFolder&) { lampNode(s)["button"]["onClick"][1]["args"] = 3; },
         {"scene.json", "Canvas/Lamp", "call", "unknown key \"args\""}},
        {"misspelt key in an animation player",
         [](json& s, json&, SceneFolder&) { lampNode(s)["animation"]["defualt"] = "Blink"; },
         {"scene.json", "Canvas/Lamp", "animation", "unknown key \"defualt\""}},
        {"a field the controller does not have",
         [](json& s, json&, SceneFolder&) { s["controllers"][0]["fields"]["Shade"] = "Canvas/Shade"; },
         {"scene.json", "Canvas/Lamp", "Lamp", "fields: unknown key \"Shade\""}},
        {"misspelt key in a controller entry",
         [](json& s, json&, SceneFolder&) { s["controllers"][0]["instnace"] = "Lamp2"; },
         {"scene.json", "Canvas/Lamp", "Lamp", "unknown key \"instnace\""}},
        {"misspelt key in a clip's track",
         [](json&, json& c, SceneFolder&) { c["clips"][0]["tracks"][0]["kyes"] = json::array(); },
         {"animations.json", "Blink", "unknown key \"kyes\""}},
        {"unknown property in a clip's track",
         [](json&, json& c, SceneFolder&) { c["clips"][0]["tracks"][0]["property"] = "alhpa"; },
         {"animations.json", "Blink", "unknown property \"alhpa\""}},
        {"two controllers out of order",
         [](json& s, json&, SceneFolder&) {
             // A copy of the valid entry, with its own instance name and the demand to step after
             // Lamp. Put at the front, it makes the list Nightlight, Lamp, which is the opposite
             // of what it asks.
             json night = s["controllers"][0];
             night["instance"] = "Nightlight";
             night["after"] = json::array({"Lamp"});
             s["controllers"].insert(s["controllers"].begin(), night);
         },
         {"scene.json", "controller Lamp \"Nightlight\" must step after Lamp"}},
        {"an order naming no controller",
         [](json& s, json&, SceneFolder&) { s["controllers"][0]["after"] = json::array({"Fridge"}); },
         {"scene.json", "Lamp", "\"after\" names no controller \"Fridge\""}},
    };
    for (const Mistake& mistake : mistakes) {
        // Adds the mistake's name to any failure in this round, as all rows share the same checks
        // below.
        SCOPED_TRACE(mistake.name);
        const std::vector<std::string> errors = loadWithMistake(mistake);
        // One mistake must not set off follow-up errors. This is an EXPECT, so the wording of the
        // first error is still checked when the count is wrong.
        EXPECT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        expectFirstErrorMentions(errors, mistake);
    }
}

// The three mistakes lie in different places: an included image, a controller's values and a
// node's text. Loading must therefore carry on after the first error and collect the rest.
TEST(SceneLoader, AMisspeltKeyAMissingPriceAndAnUnknownAlignmentGiveOneErrorEach) {
    // The list of mentions is empty because this test searches all the errors itself and does not
    // use expectFirstErrorMentions.
    const Mistake all{"three mistakes at once",
                      [](json& s, json&, SceneFolder& f) {
                          json bulb = bulbFile();
                          bulb["image"]["picure"] = "bulb";
                          f.write("bulb.json", bulb);
                          s["controllers"][0]["values"].erase("price");
                          lampNode(s)["text"] = json{{"text", "On"}, {"align", "lfet"}};
                      },
                      {}};
    const std::vector<std::string> errors = loadWithMistake(all);
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    // Counts the errors that hold the words, wherever they stand in the list, so the test does not
    // depend on the order of reporting.
    const auto mentioned = [&](const std::string& words) {
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(words) != std::string::npos; });
    };
    EXPECT_EQ(mentioned("unknown key \"picure\""), 1);
    EXPECT_EQ(mentioned("\"price\" is required"), 1);
    EXPECT_EQ(mentioned("unknown align \"lfet\""), 1);
}

TEST(SceneLoader, AValueOfTheWrongTypeIsAnErrorNamingItsFileAndNodeNotACrash) {
    // Values the loader reads without checking their type first.
    const Mistake mistakes[] = {
        {"text size as a word",
         [](json& s, json&, SceneFolder&) {
             lampNode(s)["text"] = json{{"text", "On"}, {"size", "big"}};
         },
         {"scene.json", "Canvas/Lamp"}},
        {"anchor list holding a text",
         [](json& s, json&, SceneFolder&) {
             // Only the third of four entries is a text, so looking at the first entry alone would
             // not find it.
             lampNode(s)["anchor"] = json::array({0, 0, "1", 1});
         },
         {"scene.json", "Canvas/Lamp"}},
        {"button flag as a text",
         [](json& s, json&, SceneFolder&) { lampNode(s)["button"]["interactable"] = "yes"; },
         {"scene.json", "Canvas/Lamp"}},
        {"slider that is not an object",
         [](json& s, json&, SceneFolder&) { lampNode(s)["slider"] = "full"; },
         {"scene.json", "Canvas/Lamp"}},
        {"picture name as a number in an included file",
         [](json&, json&, SceneFolder& f) {
             json bulb = bulbFile();
             bulb["image"]["picture"] = 7;
             f.write("bulb.json", bulb);
         },
         {"bulb.json", "Canvas/Lamp/Bulb"}},
        {"controller type as a number",
         [](json& s, json&, SceneFolder&) { s["controllers"][0]["type"] = 5; },
         {"scene.json", "controller"}},
        {"clip length as a word",
         [](json&, json& c, SceneFolder&) { c["clips"][0]["length"] = "long"; },
         {"animations.json", "Blink"}},
    };
    for (const Mistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.name);
        // Checks only that the first error names the place; neither the number of errors nor the
        // wording about the type is fixed here.
        expectFirstErrorMentions(loadWithMistake(mistake), mistake);
    }
}

// What the file holds where an error says "file:line:column: ...", from that column to the line's end.
std::string textAtPlace(const SceneFolder& folder, const std::string& error) {
    const size_t first = error.find(':');
    const size_t second = error.find(':', first + 1);
    const size_t third = error.find(':', second + 1);
    if (third == std::string::npos) return "(no place in \"" + error + "\")";
    const std::string file = error.substr(0, first);
    const int line = std::stoi(error.substr(first + 1, second - first - 1));
    const size_t column = std::stoul(error.substr(second + 1, third - second - 1));
    std::istringstream text(testing::readWholeFile(folder.dir() / file));
    std::string at;
    // Lines count from 1, so reading as many lines as the number says leaves the wanted one in the
    // string.
    for (int i = 0; i < line; ++i) std::getline(text, at);
    // Columns count from 1 too, hence the minus one. A column just after the last character, as
    // for text that breaks off, gives the note instead of an empty string.
    return column <= at.size() ? at.substr(column - 1) : "(past the line's end)";
}

TEST(SceneLoader, EveryErrorPointsAtTheLineAndColumnOfItsCause) {
    struct Case {
        const char* name;
        std::function<void(json& scene, SceneFolder& folder)> change;
        const char* causeStarts; // what the file holds at the place the error names
    };
    // For unknown keys the expected place is the value, not the key. The values "#abcdef" and 0.75
    // occur nowhere else in the scene, so a match cannot come from another line.
    const Case cases[] = {
        {"a missing comma in an included controller list",
         [](json& s, SceneFolder& f) {
             f.write("lamps.json",
                     std::string("[\n  {\"type\": \"Lamp\", \"node\": \"Canvas/Lamp\"\n   \"values\": {}}\n]"));
             s["controllers"] = json::array({json{{"include", "lamps.json"}}});
         },
         "\"values\": {}}"},
        {"an unknown property", [](json& s, SceneFolder&) { lampNode(s)["colour"] = "#abcdef"; }, "\"#abcdef\""},
        {"a value of the wrong type",
         [](json& s, SceneFolder&) {
             lampNode(s)["text"] = json{{"size", "big"}};
         },
         "\"big\""},
        {"a controller's field naming no node",
         [](json& s, SceneFolder&) { s["controllers"][0]["fields"]["Bulb"] = "Canvas/Lamp/Bulbb"; },
         "\"Canvas/Lamp/Bulbb\""},
        {"a controller's misspelt value",
         [](json& s, SceneFolder&) { s["controllers"][0]["values"]["brightnes"] = 0.75; }, "0.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFolder folder;
        json scene = lampScene();
        folder.write("bulb.json", bulbFile());
        folder.write("animations.json", blinkClips());
        c.change(scene, folder);
        // Written after the change and without a check, so a change here may replace bulb.json or
        // animations.json but cannot supply its own scene.json.
        folder.write("scene.json", scene);
        Scene loaded;
        const std::vector<std::string> errors = folder.load(loaded).errors;
        ASSERT_FALSE(errors.empty());
        // rfind with position 0 can match only at the very start, so this asks whether the text at
        // the place begins with the cause.
        EXPECT_EQ(textAtPlace(folder, errors.front()).rfind(c.causeStarts, 0), 0u)
            << errors.front() << " points at \"" << textAtPlace(folder, errors.front()) << "\"";
    }
}

} // namespace
} // namespace grumb
