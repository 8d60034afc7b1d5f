# Remote-server passwords live in the desktop's secret store.
find_package(Qt5Keychain REQUIRED)
target_link_libraries(${target} PUBLIC qt5keychain)
