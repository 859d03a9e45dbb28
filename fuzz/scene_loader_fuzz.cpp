// libFuzzer target: any scene file gives a load report, never a crash. The input is written as the
// scene.json of a scratch folder next to an empty clip list.
#include "runtime/controller_types.h"
#include "runtime/offline_services.h"
#include "ui/scene.h"
#include "ui/scene_loader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("grumb-scene-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "animations.json") << R"({"clips": []})";
        return dir;
    }();
    std::ofstream(folder / "scene.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::vector<std::string> lines;
    grumb::Log log = grumb::Log::capturing(lines);
    grumb::OfflineServices offline(log);
    grumb::ControllerRegistry registry;
    grumb::registerControllerTypes(registry);
    grumb::Scene scene;
    (void)grumb::loadScene(scene, folder, registry, offline.services);
    return 0;
}
