#pragma once

#include "ui/controller.h"
#include "ui/controller_context.h"

#include <filesystem>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace grumb {

class Scene;
struct Services;

// Controller types by the names scene files use.
class ControllerRegistry {
public:
    void add(std::string type, ControllerFactory factory) { factories_[std::move(type)] = std::move(factory); }
    // Registers the class `T` under `type`, so that messages about a missing `T` can name it.
    template <typename T> void add(std::string type, ControllerFactory factory) {
        names_[std::type_index(typeid(T))] = type;
        add(std::move(type), std::move(factory));
    }
    const ControllerNames& names() const { return names_; }
    const ControllerFactory* find(const std::string& type) const {
        const auto it = factories_.find(type);
        return it == factories_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, ControllerFactory> factories_;
    ControllerNames names_;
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
