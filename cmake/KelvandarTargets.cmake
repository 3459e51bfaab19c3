# The warnings every target of ours is built with; KELVANDAR_WERROR makes
# them errors (the test command, and so CI, builds that way). The file that
# gathers what moc generates is Qt's code, not ours: its warnings show but
# stop nothing. Qt's headers come in as system headers and warn not at all.
function(kel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KELVANDAR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
        set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
            PROPERTIES COMPILE_OPTIONS -Wno-error)
    endif()
endfunction()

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
    kel_warnings(${name})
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

# A business subsystem. Its folder decides where each file goes:
#   screens/, prints/, reports/  the screens, printed layouts and report
#                                screens: kel_<name>_ui, which links the shell
#                                for the menu's screen registry;
#   everything else              (the rules at the top, sql/, demo/, and a part
#                                of its own such as orders/contractors/ with
#                                the same inner folders): kel_<name>, no Widgets.
# A screen or layout file (frm*, dsr*, rpt*) outside those folders stops the
# configuration, so that the tree shows what builds where.
# The scripts under a sql/ folder are resources named as if the folder were
# not there (":/sql/suppliers/schema.sql"): the name is the module that an
# existing database records its version under.
function(kel_subsystem name dir)
    cmake_parse_arguments(KS "" "" "DEPS;UI_DEPS" ${ARGN})
    set(base "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    file(GLOB_RECURSE all CONFIGURE_DEPENDS "${base}/*.cpp" "${base}/*.h")
    set(ui "")
    set(rules "")
    foreach(f IN LISTS all)
        file(RELATIVE_PATH rel "${base}" "${f}")
        if(rel MATCHES "(^|/)(screens|prints|reports)/")
            list(APPEND ui "${f}")
        else()
            if(rel MATCHES "(^|/)([Ff]rm|dsr|rpt)[^/]*$")
                message(FATAL_ERROR "${dir}/${rel}: screens and layouts live under screens/, prints/ or reports/")
            endif()
            list(APPEND rules "${f}")
        endif()
    endforeach()
    file(GLOB_RECURSE sqls CONFIGURE_DEPENDS "${base}/*.sql")
    if(NOT rules)
        set(rules "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(kel_${name} STATIC ${rules})
    target_include_directories(kel_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(kel_${name} PUBLIC kel_db ${KS_DEPS})
    kel_warnings(kel_${name})
    kel_register_library(kel_${name})
    if(sqls)
        foreach(f IN LISTS sqls)
            file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${f}")
            string(REGEX REPLACE "/sql/([^/]+)$" "/\\1" rel "${rel}")
            set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${rel}")
        endforeach()
        qt_add_resources(kel_${name} "kel_${name}_sql" PREFIX "/sql" FILES ${sqls})
    endif()
    if(ui)
        add_library(kel_${name}_ui STATIC ${ui})
        target_include_directories(kel_${name}_ui PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(kel_${name}_ui PUBLIC kel_${name} kel_shell ${KS_UI_DEPS})
        kel_warnings(kel_${name}_ui)
        kel_register_library(kel_${name}_ui)
    endif()
endfunction()

# A library found by pkg_check_modules (its variables under `prefix`) as its
# headers alone: compiled against, never linked; the program loads it itself
# when it first needs it.
function(kel_headers_only name prefix)
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${${prefix}_INCLUDE_DIRS}"
        INTERFACE_COMPILE_OPTIONS "${${prefix}_CFLAGS_OTHER}")
endfunction()

# For each pkg_check_modules prefix: KEL_<prefix>_NAME and KEL_<prefix>_VERSION
# on `target`, the name and major version of the shared library found (from
# its soname, "libxlsxwriter.so.4" → "xlsxwriter", "4"), for loading it at
# run time with the same interface its headers describe.
function(kel_runtime_library_names target)
    foreach(prefix IN LISTS ARGN)
        list(GET ${prefix}_LINK_LIBRARIES 0 file)
        get_filename_component(soname "${file}" NAME)
        execute_process(COMMAND "${CMAKE_READELF}" -d "${file}"
                        OUTPUT_VARIABLE dynamic ERROR_QUIET RESULT_VARIABLE failed)
        if(NOT failed AND dynamic MATCHES "soname: \\[([^]]+)\\]")
            set(soname "${CMAKE_MATCH_1}")
        endif()
        if(NOT soname MATCHES "^lib(.+)\\.so\\.([0-9]+)")
            message(FATAL_ERROR "${file}: no versioned shared library name (${soname})")
        endif()
        target_compile_definitions(${target} PRIVATE
            "KEL_${prefix}_NAME=\"${CMAKE_MATCH_1}\"" "KEL_${prefix}_VERSION=\"${CMAKE_MATCH_2}\"")
    endforeach()
endfunction()
