# Clipper clips the faces lying on a cutting plane against what is counted below them.
pkg_check_modules(TAVLO_POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
target_link_libraries(${target} PRIVATE PkgConfig::TAVLO_POLYCLIPPING)
