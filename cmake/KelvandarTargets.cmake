# The program and the tests take every object of the system's libraries:
# procedures, SQL functions, demo data and screens register themselves from
# static initialisers, which a plain static link would drop.
set(KEL_ALL_LIBRARIES "" CACHE INTERNAL "")
function(kel_register_library name)
    set(KEL_ALL_LIBRARIES ${KEL_ALL_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

function(kel_link_everything target)
    set(archives "")
    foreach(lib IN LISTS KEL_ALL_LIBRARIES)
        list(APPEND archives "$<TARGET_FILE:${lib}>")
    endforeach()
    target_link_libraries(${target} PRIVATE ${KEL_ALL_LIBRARIES})
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
    add_dependencies(${target} ${KEL_ALL_LIBRARIES})
endfunction()

# One static library per folder: every .cpp/.h below the folder (excluding
# sub-folders that are libraries of their own), plus its .sql files as
# resources under ":/sql/<path relative to src>".
function(kel_library name dir)
    cmake_parse_arguments(KL "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    file(GLOB_RECURSE sqls CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.sql")
    foreach(ex IN LISTS KL_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "/${dir}/${ex}/")
        list(FILTER sqls EXCLUDE REGEX "/${dir}/${ex}/")
    endforeach()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${KL_DEPS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    kel_register_library(${name})
    if(sqls)
        set(rel_files "")
        foreach(f IN LISTS sqls)
            file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${f}")
            set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${rel}")
            list(APPEND rel_files "${f}")
        endforeach()
        qt_add_resources(${name} "${name}_sql" PREFIX "/sql" FILES ${rel_files})
    endif()
endfunction()
