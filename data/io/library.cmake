# CGNS files (with HDF5 underneath) for the unstructured readers.
pkg_check_modules(TAVLO_HDF5 REQUIRED IMPORTED_TARGET hdf5)
find_library(TAVLO_CGNS_LIBRARY cgns REQUIRED)
find_path(TAVLO_CGNS_INCLUDE cgnslib.h REQUIRED)
target_include_directories(${target} PRIVATE ${TAVLO_CGNS_INCLUDE})
target_link_libraries(${target} PUBLIC ${TAVLO_CGNS_LIBRARY} PkgConfig::TAVLO_HDF5)
