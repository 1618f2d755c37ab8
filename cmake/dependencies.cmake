find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(CLI11 REQUIRED)
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)
find_package(glm REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Protobuf REQUIRED)
find_package(pugixml REQUIRED)
find_package(tsl-ordered-map REQUIRED)
find_package(yaml-cpp REQUIRED)

pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
pkg_check_modules(ZIP REQUIRED IMPORTED_TARGET libzip)

# libbacktrace comes with GCC's run-time. Its header lies among GCC's own, which must stay off the include path.
find_library(BACKTRACE_LIBRARY libbacktrace.a HINTS ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES} REQUIRED)
cmake_path(REPLACE_FILENAME BACKTRACE_LIBRARY include/backtrace.h OUTPUT_VARIABLE backtrace_header)
configure_file(${backtrace_header} libbacktrace/backtrace.h COPYONLY)
add_library(libbacktrace STATIC IMPORTED)
set_target_properties(libbacktrace PROPERTIES
    IMPORTED_LOCATION ${BACKTRACE_LIBRARY} INTERFACE_INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/libbacktrace)

# The engine falls back on these when the game ships no font of its own.
find_file(LUMBRA_TEXT_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy REQUIRED)
find_file(LUMBRA_SYMBOL_FONT Symbola_hint.ttf PATHS /usr/share/fonts/truetype/ancient-scripts REQUIRED)
