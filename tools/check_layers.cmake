# Checks the layers of src/ (run by the build; see src/CMakeLists.txt):
#   cmake -DSOURCE_DIR=$PWD/src -DMANIFEST=$PWD/build/dev/layer_sources.txt -P tools/check_layers.cmake
# MANIFEST holds a line "LAYER PATH" for every listed source file. A folder belongs to the layer of
# its sources. A file may include its own layer's folders and those of the layers below it (the
# renderer stands on ui beside the game and the runtime; the app sees both); only the platform
# layer's .cpp files see SQLite and libcurl, only the renderer and the app see SDL, only the server
# sees libmicrohttpd and GnuTLS, and no layer sees cpp-httplib or OpenSSL (the tests' client); only
# src/platform/data_node.cpp sees the JSON library (everything else reads data files through
# DataNode). Drawing calls stay in the renderer (the app keeps only what its window needs to make a
# renderer and show a frame), and the renderer has no window or entry code.
# Every .cpp under src/ must be listed. Outside src/ui/node.cpp a node's
# placement is changed through Node::editRect() or its setters, never written into `rect` directly,
# so that the scene's layout pass sees the change. Prints every problem, then fails if there was one.

cmake_minimum_required(VERSION 3.22)

set(order base platform ui game runtime)
# The server stands beside the game: it may use base and platform, nothing else.
set(server_below base platform)

file(STRINGS "${MANIFEST}" entries)
set(listed "")
foreach(entry ${entries})
    string(REPLACE " " ";" parts "${entry}")
    list(GET parts 0 layer)
    list(GET parts 1 path)
    list(APPEND listed "${path}")
    get_filename_component(folder "${path}" DIRECTORY)
    if(DEFINED layer_of_${folder} AND NOT layer_of_${folder} STREQUAL layer)
        message(SEND_ERROR "src/${folder} has sources in two layers: ${layer_of_${folder}} and ${layer}")
    endif()
    set(layer_of_${folder} ${layer})
    list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)

# The layers a layer may include: itself and those below it.
set(reach "")
foreach(layer ${order})
    list(APPEND reach ${layer})
    set(allowed_${layer} ${reach})
endforeach()
# The renderer draws the node tree: it knows nothing of the game, the runtime or the window.
set(allowed_render base platform ui render)
set(allowed_app ${order} render app)
set(allowed_server ${server_below} server)
# The economy simulator plays the real scene: it stands on the runtime, beside the app.
set(allowed_sim base platform ui game runtime sim)

# Drawing calls (SDL's renderer and textures, rasterised text, written pictures) and the few of them
# a window needs to make its renderer and show what was drawn.
set(drawing_calls "(SDL_[A-Za-z]*(Render|Texture)[A-Za-z]*|TTF_Render[A-Za-z0-9_]*|IMG_Save[A-Za-z]*)")
set(window_drawing SDL_Renderer SDL_RendererInfo SDL_CreateRenderer SDL_DestroyRenderer SDL_GetRendererInfo
    SDL_GetRendererOutputSize SDL_RenderPresent)
# Windows, events, SDL's start and the browser's main loop.
set(window_calls "(SDL_[A-Za-z]*Window[A-Za-z]*|SDL_(Poll|Push|Wait)Event|SDL_(Init|Quit)|SDL_RenderPresent|SDL_[A-Za-z]*TextInput|emscripten_set_main_loop|[^A-Za-z_]main\\()")

set(problems 0)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file ${files})
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT DEFINED layer_of_${folder})
        message("src/${file}: the folder src/${folder} is in no layer; list its sources in src/CMakeLists.txt")
        math(EXPR problems "${problems} + 1")
        continue()
    endif()
    set(layer ${layer_of_${folder}})
    if(file MATCHES "\\.cpp$" AND NOT file IN_LIST listed)
        message("src/${file}: in no layer's list in src/CMakeLists.txt")
        math(EXPR problems "${problems} + 1")
    endif()
    if(NOT file STREQUAL "ui/node.cpp")
        # rect.position = …, rect.size.x += …, rect = …; rotation and turn only change the drawing.
        file(STRINGS "${SOURCE_DIR}/${file}" writes ENCODING UTF-8 REGEX
             "(\\.|->)rect(\\.(anchorMin|anchorMax|pivot|position|size|scale)(\\.[xy])?)?[ \t]*[-+*/]?=[^=]")
        foreach(line ${writes})
            string(STRIP "${line}" line)
            message("src/${file}: writes a node's rect directly; use editRect() or setPosition/setSize/setScale: ${line}")
            math(EXPR problems "${problems} + 1")
        endforeach()
    endif()
    if(layer STREQUAL "render")
        # The renderer draws onto a renderer it is given: windows, events and entry points are the app's.
        file(STRINGS "${SOURCE_DIR}/${file}" entry ENCODING UTF-8 REGEX "${window_calls}")
        foreach(line ${entry})
            string(STRIP "${line}" line)
            message("src/${file}: window or entry code belongs in src/app: ${line}")
            math(EXPR problems "${problems} + 1")
        endforeach()
    else()
        # Drawing is the renderer's; outside it only what the window needs to show its frames.
        file(STRINGS "${SOURCE_DIR}/${file}" drawing ENCODING UTF-8 REGEX "${drawing_calls}")
        foreach(line ${drawing})
            string(REGEX MATCHALL "${drawing_calls}" calls "${line}")
            foreach(call ${calls})
                if(NOT call IN_LIST window_drawing)
                    string(STRIP "${line}" line)
                    message("src/${file}: ${call} is drawing code, which belongs in src/render: ${line}")
                    math(EXPR problems "${problems} + 1")
                endif()
            endforeach()
        endforeach()
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" includes ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\1\\2" target "${line}")
        string(SUBSTRING "${target}" 0 1 kind)
        string(SUBSTRING "${target}" 1 -1 name)
        set(reason "")
        if(kind STREQUAL "\"")
            get_filename_component(included_folder "${name}" DIRECTORY)
            if(included_folder STREQUAL "" OR NOT DEFINED layer_of_${included_folder})
                set(reason "includes \"${name}\", which is not under a layer's folder")
            elseif(NOT layer_of_${included_folder} IN_LIST allowed_${layer})
                set(reason "the ${layer} layer includes \"${name}\" of the ${layer_of_${included_folder}} layer, which it does not stand on")
            endif()
        elseif(name MATCHES "^SDL")
            if(NOT layer MATCHES "^(render|app)$")
                set(reason "includes <${name}>: only the renderer and the app see SDL")
            endif()
        elseif(name MATCHES "^(sqlite3\\.h|curl/)")
            if(NOT (layer STREQUAL "platform" AND file MATCHES "\\.cpp$"))
                set(reason "includes <${name}>: only the platform layer's .cpp files see SQLite and libcurl")
            endif()
        elseif(name MATCHES "^nlohmann/")
            if(NOT file STREQUAL "platform/data_node.cpp")
                set(reason "includes <${name}>: data files are read through platform/data_node.h")
            endif()
        elseif(name MATCHES "^(microhttpd\\.h|gnutls/)")
            if(NOT layer STREQUAL "server")
                set(reason "includes <${name}>: only the server sees libmicrohttpd and GnuTLS")
            endif()
        elseif(name MATCHES "^(httplib|openssl/)")
            set(reason "includes <${name}>: cpp-httplib and OpenSSL are for the tests only")
        endif()
        if(NOT reason STREQUAL "")
            message("src/${file}: ${reason}")
            math(EXPR problems "${problems} + 1")
        endif()
    endforeach()
endforeach()

if(problems GREATER 0)
    message(FATAL_ERROR "layer check: ${problems} problem(s)")
endif()
