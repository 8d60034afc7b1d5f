# Checks that every library includes only from itself and the libraries below
# it (docs/architecture.md draws the same line). Run as a test:
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckLayers.cmake

# Each library with the libraries it may include, itself first.
set(layers
    "core"
    "framework core"
    "data framework core"
    "data/io data framework core"
    "view data/io data framework core"
    "selection view data/io data framework core"
    "ui selection view data/io data framework core"
    "remote framework core"
    "analysis ui selection view data/io data framework core"
    "modules/common analysis ui remote selection view data/io data framework core"
    "modules/dravo modules/common analysis ui remote selection view data/io data framework core"
    "modules/plot3d modules/common analysis ui remote selection view data/io data framework core"
    "modules/pelmo modules/common analysis ui remote selection view data/io data framework core"
    "modules/corvu modules/common analysis ui remote selection view data/io data framework core")

set(libraries "")
foreach(layer ${layers})
    string(REPLACE " " ";" names "${layer}")
    list(GET names 0 library)
    list(APPEND libraries ${library})
endforeach()

# The library a path inside the tree belongs to (longest folder prefix), or "".
function(library_of path out)
    set(best "")
    foreach(library ${libraries})
        string(LENGTH "${library}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${library}/")
            string(LENGTH "${best}" best_length)
            if(length GREATER best_length)
                set(best ${library})
            endif()
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(layer ${layers})
    string(REPLACE " " ";" allowed "${layer}")
    list(GET allowed 0 library)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${library}/*.h ${SOURCE_DIR}/${library}/*.cpp)
    foreach(file ${files})
        library_of("${file}" owner)
        if(NOT owner STREQUAL library)
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
            library_of("${included}" target)
            if(target STREQUAL "")
                continue()
            endif()
            list(FIND allowed ${target} found)
            if(found EQUAL -1)
                message(SEND_ERROR "${file} includes ${included}: ${library} may not include ${target}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} includes go up or sideways")
endif()
message(STATUS "Every library includes only from below")
