# The web build's libraries and its two programs: the game for the browser (index.html) and its
# headless mode for node (grumb-node.js, the tests). Included from the top CMakeLists when built
# with emscripten (scripts/web/build.sh).
set(GRUMB_WEB_DEPS "" CACHE PATH "Libraries built for the web by scripts/web/deps.sh")
if(NOT EXISTS "${GRUMB_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "GRUMB_WEB_DEPS (${GRUMB_WEB_DEPS}) holds no web libraries: use scripts/web/build.sh")
endif()
# emscripten's JavaScript tools (run when linking) need Debian's node modules, acorn among them:
# the build sets their folder itself, so that `ninja -C build/web` works from any shell.
set(GRUMB_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where emscripten's node modules (acorn) are")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${GRUMB_NODE_PATH}")
set(GRUMB_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GRUMB_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Every object shares the memory of the profile's writer thread; exceptions are used (JSON).
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

add_library(Threads::Threads INTERFACE IMPORTED)
# Header-only libraries: Debian's headers, copied beside the build by scripts/web/build.sh.
set(GRUMB_WEB_HEADERS "${CMAKE_BINARY_DIR}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${GRUMB_WEB_HEADERS}")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE "${GRUMB_WEB_HEADERS}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE INTERFACE "${GRUMB_WEB_DEPS}/include")
target_link_libraries(PkgConfig::SQLITE INTERFACE "${GRUMB_WEB_DEPS}/lib/libsqlite3.a")
add_library(PkgConfig::CURL INTERFACE IMPORTED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${GRUMB_WEB_DEPS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${GRUMB_WEB_DEPS}/lib/libSDL2_ttf.a"
    "${GRUMB_WEB_DEPS}/lib/libfreetype.a" "${GRUMB_WEB_DEPS}/lib/libSDL2_image.a"
    "${GRUMB_WEB_DEPS}/lib/libSDL2_mixer.a" "${GRUMB_WEB_DEPS}/lib/libSDL2.a")

function(grumb_web_executables)
    target_include_directories(grumb_app SYSTEM PRIVATE "${GRUMB_WEB_HEADERS}") # CLI11
    set(common
        -sPTHREAD_POOL_SIZE=4 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
        -sMINIFY_HTML=0 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
        -sEXPORTED_RUNTIME_METHODS=[\"ENV\",\"FS\",\"ccall\",\"UTF8ToString\"])
    # The browser's game: assets preloaded at /assets, the profile in IndexedDB, HTTP through fetch.
    set_target_properties(grumb PROPERTIES OUTPUT_NAME index SUFFIX ".html")
    target_link_options(grumb PRIVATE ${common} -sFETCH=1 -lidbfs.js -sENVIRONMENT=web,worker
        "SHELL:--preload-file ${GRUMB_ASSETS_DIR}@/assets"
        "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
        "-sEXPORTED_FUNCTIONS=[\"_main\",\"_grumb_web_page_hidden\",\"_grumb_web_describe\",\"_grumb_web_type\",\"_grumb_web_key\"]")
    set_property(TARGET grumb APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html"
        "${CMAKE_SOURCE_DIR}/web/library_funcs.json")

    # Headless mode under node for the tests: the machine's own files (scripts, profiles,
    # screenshots, the repository's assets) through NODERAWFS.
    add_executable(grumb-node ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
    target_link_libraries(grumb-node PRIVATE grumb_app)
    target_link_options(grumb-node PRIVATE ${common} -sFETCH=1 -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node_env.js")
    set_property(TARGET grumb-node APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/node_env.js")
endfunction()
