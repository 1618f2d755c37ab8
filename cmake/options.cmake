set(LUMBRA_SANITIZERS "" CACHE STRING "The value of -fsanitize=, such as address,undefined")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
# A changed function body relinks its own library and nothing else.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

add_compile_options(
    -Wall -Wextra -Werror -Wno-missing-field-initializers
    # The library of GCC 12 uses a deprecated function inside std::stable_sort, which clang 19 blames on the caller.
    -Wno-deprecated-declarations
    # Rounding must not depend on whether the processor fuses a multiplication and an addition.
    -ffp-contract=off
    -fno-semantic-interposition
    -fdebug-default-version=4
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
add_link_options(-fuse-ld=lld)

if(LUMBRA_SANITIZERS)
    add_compile_options(-fsanitize=${LUMBRA_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${LUMBRA_SANITIZERS})
else()
    # The sanitizers' run-time lives in the program, so only plain builds can demand this.
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # With these, every checkout on a machine shares one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
