# Precompiled header of the test programs: every test includes <QtTest>,
# which brings the whole of QtCore, and the same widgets and project headers.
# The test helpers' library builds it once; every test program reuses it, as
# their compile flags are the same (GCC takes a precompiled header only when
# every macro defined while it was built is defined the same way where it is
# used, and QtTest's headers test QT_TESTLIB_LIB and friends).
#
# The libraries take none: with GCC 12 and -O2 -g, loading a precompiled
# header of the Qt headers they share (170-220 MB) cost a library file more
# time than parsing the headers it includes itself.
#
# The list only adds to what a file includes: every file keeps its own
# includes and compiles without it (cmake -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# checks that).
set(KEL_PCH_TESTS
    <functional> <memory> <optional>
    <QApplication> <QComboBox> <QHash> <QLabel> <QLineEdit> <QList> <QObject>
    <QPointer> <QPushButton> <QString> <QStringList> <QVariant> <QVBoxLayout>
    <QWidget> <QtTest>
    "${PROJECT_SOURCE_DIR}/src/db/Database.h"
    "${PROJECT_SOURCE_DIR}/src/platform/rowkit/Connection.h")

# kel_test_pch(target): the target builds the tests' precompiled header;
# kel_test_pch(target FROM donor): the target reuses the donor's.
function(kel_test_pch target)
    cmake_parse_arguments(KP "" "FROM" "" ${ARGN})
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    # The file that gathers the target's moc output is empty for most tests:
    # loading the header would be its whole cost.
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    if(KP_FROM)
        target_precompile_headers(${target} REUSE_FROM ${KP_FROM})
    else()
        target_precompile_headers(${target} PRIVATE ${KEL_PCH_TESTS})
    endif()
endfunction()
