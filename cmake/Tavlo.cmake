# Build helpers shared by every library, test and benchmark.

find_program(TAVLO_CCACHE ccache)
if(TAVLO_CCACHE)
    # Precompiled headers need these sloppiness settings to hit the cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${TAVLO_CCACHE})
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

set(TAVLO_WARNINGS -Wall -Wextra)
# TAVLO_SANITIZE: ON or "address" for the address and undefined-behaviour
# sanitizers, "thread" for the thread sanitizer.
if(TAVLO_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(TAVLO_SANITIZE)
    # Undefined behaviour ends the program as a memory fault does, so no test passes over it.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()
# scripts/fuzz.sh: clang, every library with libFuzzer's coverage and the same sanitizers.
option(TAVLO_FUZZ "Build the fuzz targets against libFuzzer (clang)" OFF)
if(TAVLO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

# Every library created so far, lowest first.
set(TAVLO_LIBRARIES "" CACHE INTERNAL "")

# Headers precompiled for every target (Qt core types used everywhere).
set(TAVLO_PCH_HEADERS
    <QString> <QStringList> <QVector> <QList> <QMap> <QHash> <QByteArray>
    <QDataStream> <QVariant> <QObject> <QPointF> <QMutex> <memory> <vector>
    <cmath> <algorithm>)

# tavlo_shared_precompiled_headers(<target> <owner variable> <headers...>)
# The first target given an owner variable precompiles the headers; every later
# one reuses that header file (same flags), so a build holds one copy, not one
# of some hundred MB per target.
set(TAVLO_LIBRARY_PCH "" CACHE INTERNAL "")
function(tavlo_shared_precompiled_headers target owner)
    if(${owner})
        target_precompile_headers(${target} REUSE_FROM ${${owner}})
    else()
        target_precompile_headers(${target} PRIVATE ${ARGN})
        set(${owner} ${target} CACHE INTERNAL "")
    endif()
endfunction()

# The highest library that is not a module; modules build on it side by side.
set(TAVLO_PLATFORM_TOP "" CACHE INTERNAL "")

# tavlo_glob_sources(<out> <dir> <patterns...>)
# The files of <dir> and its sub-folders matching the patterns, leaving out
# every sub-folder that holds a library.cmake or CMakeLists.txt of its own
# (a library or program of its own, such as data/io inside data).
function(tavlo_glob_sources out dir)
    set(globs "")
    foreach(pattern ${ARGN})
        list(APPEND globs ${dir}/${pattern})
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
    file(GLOB_RECURSE owners CONFIGURE_DEPENDS ${dir}/*/library.cmake ${dir}/*/CMakeLists.txt)
    foreach(owner ${owners})
        get_filename_component(owned ${owner} DIRECTORY)
        list(FILTER found EXCLUDE REGEX "^${owned}/")
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# tavlo_add_library(<name> <folder> [MODULE] [QT <components>...])
# Builds tavlo_<name> from the sources in <folder> and its sub-folders (but
# not a sub-folder that is a library of its own), linked to the library
# created before it (a MODULE links the highest non-module library instead).
# Nothing is created while the folder holds no source.
function(tavlo_add_library name folder)
    cmake_parse_arguments(ARG "MODULE" "" "QT;LIBS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    tavlo_glob_sources(sources ${dir} *.cpp *.h *.ui *.qrc)
    tavlo_glob_sources(cpps ${dir} *.cpp)
    if(NOT cpps)
        return()
    endif()
    set(target tavlo_${name})
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${dir})
    target_compile_options(${target} PRIVATE ${TAVLO_WARNINGS})
    foreach(component ${ARG_QT})
        target_link_libraries(${target} PUBLIC Qt5::${component})
    endforeach()
    if(ARG_MODULE)
        if(TAVLO_PLATFORM_TOP)
            target_link_libraries(${target} PUBLIC ${TAVLO_PLATFORM_TOP})
        endif()
    elseif(TAVLO_LIBRARIES)
        list(GET TAVLO_LIBRARIES -1 below)
        target_link_libraries(${target} PUBLIC ${below})
    endif()
    if(ARG_LIBS)
        target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    endif()
    # Folder-specific settings (extra packages) live in <folder>/library.cmake.
    if(EXISTS ${dir}/library.cmake)
        include(${dir}/library.cmake)
    endif()
    tavlo_shared_precompiled_headers(${target} TAVLO_LIBRARY_PCH ${TAVLO_PCH_HEADERS})
    set(TAVLO_LIBRARIES ${TAVLO_LIBRARIES} ${target} CACHE INTERNAL "")
    if(NOT ARG_MODULE)
        set(TAVLO_PLATFORM_TOP ${target} CACHE INTERNAL "")
    endif()
endfunction()
