# lumbra_library(<name> [USES <our libraries>] [PUBLIC <packages>] [PRIVATE <packages>])
#
# Makes the folder src/<name> a shared library, so that the game's modules call the very code that the player runs.
# Its headers are reached as "<name>/..." through a folder that holds nothing else. A library therefore sees only the
# headers of those it USES, and it can use only those declared before it.
function(lumbra_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "USES;PUBLIC;PRIVATE")
    foreach(used IN LISTS ARG_USES)
        if(NOT TARGET ${used})
            message(FATAL_ERROR "${name} uses ${used}, which is not above it in src/CMakeLists.txt")
        endif()
    endforeach()

    set(folder ${PROJECT_SOURCE_DIR}/src/${name})
    set(headers ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${headers})
    file(CREATE_LINK ${folder} ${headers}/${name} SYMBOLIC)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(sources)
        add_library(${name} SHARED ${sources})
        set_target_properties(${name} PROPERTIES OUTPUT_NAME lumbra_${name})
        target_include_directories(${name} PUBLIC ${headers})
        target_link_libraries(${name} PUBLIC ${ARG_USES} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${headers})
        target_link_libraries(${name} INTERFACE ${ARG_USES} ${ARG_PUBLIC})
    endif()
endfunction()

# lumbra_module(<name> SOURCES <files> USES <our libraries, and modules that are loaded before it>)
#
# Builds modules/<name>.so, an image for engine::Modules::Load. One of its sources has the ENGINE_MODULE entry point.
function(lumbra_module name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;USES")
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_USES})
    # Loaded from memory, it has no folder to search: what it uses must be in the process already.
    set_target_properties(${name} PROPERTIES
        PREFIX "" SKIP_BUILD_RPATH ON LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/modules)
endfunction()

# lumbra_messages(<library> <folder>)
#
# Compiles the folder's .proto files into the library. Only the library itself sees the generated headers.
function(lumbra_messages name folder)
    cmake_path(ABSOLUTE_PATH folder)
    set(output ${PROJECT_BINARY_DIR}/generated/${name})
    file(MAKE_DIRECTORY ${output})
    file(GLOB schemas CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.proto)
    list(TRANSFORM schemas PREPEND ${folder}/ OUTPUT_VARIABLE inputs)
    list(TRANSFORM schemas REPLACE "(.*)\\.proto" "${output}/\\1.pb.cc" OUTPUT_VARIABLE sources)
    list(TRANSFORM sources REPLACE "cc$" "h" OUTPUT_VARIABLE headers)

    add_custom_command(OUTPUT ${sources} ${headers} DEPENDS ${inputs}
        COMMAND protobuf::protoc --proto_path=${folder} --cpp_out=${output} ${schemas} VERBATIM)
    target_sources(${name} PRIVATE ${sources} ${headers})
    target_include_directories(${name} SYSTEM PRIVATE ${output})
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -w)
endfunction()
