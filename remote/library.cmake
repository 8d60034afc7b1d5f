# The SSH and SFTP layer runs over libssh.
pkg_check_modules(LIBSSH REQUIRED IMPORTED_TARGET libssh>=0.10)
target_link_libraries(${target} PUBLIC PkgConfig::LIBSSH)
