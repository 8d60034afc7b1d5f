# Undo steps and saved states keep their pieces compressed.
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PUBLIC ZLIB::ZLIB)
