/*
 * Resolves the assets folder from the environment, treating an empty variable as unset.
 */
#include "app/asset_paths.h"

#include <cstdlib>

namespace grumb {

std::filesystem::path defaultAssetsDir() {
    if (const char* fromEnv = std::getenv("GRUMB_ASSETS"); fromEnv && *fromEnv) return fromEnv;
    return GRUMB_DEFAULT_ASSETS_DIR;
}

} // namespace grumb
