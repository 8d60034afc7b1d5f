# The video encoder writes movies through FFmpeg.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
target_link_libraries(${target} PUBLIC PkgConfig::FFMPEG)
