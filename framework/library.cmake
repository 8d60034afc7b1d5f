# Remote-server passwords live in the desktop's secret store.
find_package(Qt5Keychain REQUIRED)
target_link_libraries(${target} PUBLIC qt5keychain)

# Icons and style sheets, embedded here so every library above can use them.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/resources/tavlo.qrc)
