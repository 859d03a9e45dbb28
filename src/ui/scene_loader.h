#pragma once

#include "ui/controller_context.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace grumb {

class Scene;
struct Services;

// Controller types by the names scene files use.
class ControllerRegistry {
public:
    void add(std::string type, ControllerFactory factory) { factories_[std::move(type)] = std::move(factory); }
    const ControllerFactory* find(const std::string& type) const {
        const auto it = factories_.find(type);
        return it == factories_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, ControllerFactory> factories_;
};

struct SceneLoadReport {
    std::vector<std::string> errors;   // each names the file, the node or controller, and the reason
    std::vector<std::string> pictures; // every picture name the scene uses (sorted, unique)
    std::vector<std::string> sounds;   // every sound the game plays, as listed by the scene
    bool ok() const { return errors.empty(); }
};

// Builds the scene from the files in `sceneDir` ("scene.json" with its includes and "animations.json"),
// loads the text tables from the "text" folder beside it, creates and links its controllers, and checks
// every method binding. Nothing is started.
SceneLoadReport loadScene(Scene& scene, const std::filesystem::path& sceneDir, const ControllerRegistry& registry,
                          Services& services);

} // namespace grumb
