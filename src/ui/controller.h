#pragma once

#include <string>
#include <vector>

namespace grumb {

class Node;
class Scene;

// A piece of game logic living on a scene node. It runs one step per frame while its host node is
// active in the hierarchy.
class Controller {
public:
    virtual ~Controller() = default;
    // Resolves references to other controllers once every controller exists.
    virtual void link(Scene&, std::vector<std::string>& /*errors*/) {}
    // Runs once, after every controller is linked, before the first frame.
    virtual void start() {}
    virtual void update(float dt) = 0;
    // Runs after every controller of the frame has stepped (those spawned during it included), for
    // work that must see the whole frame's changes, such as writing shared counters back.
    virtual void lateUpdate() {}

    Node* host = nullptr;
    std::string typeName;
    // Set by the controller when it has done its work; the scene removes it (and its host node, if
    // `removeHost`) after this frame's steps.
    bool finished = false;
    bool removeHost = false;
    // With `removeHost`: the scene sets the controller and its host node aside instead of destroying
    // them, for `Scene::takeRetired` to hand back (tokens launched many times a second reuse them).
    bool retire = false;
};

} // namespace grumb
