# Helpers that give every deliverable and test the same shape.
#
# The build tree is laid out as an installation: programs at the root,
# the reader module and the theme in Bin/, libraries and plug-ins in Bin/Vesk/.
set(VESK_ROOT_DIR ${CMAKE_BINARY_DIR})
set(VESK_BIN_DIR ${CMAKE_BINARY_DIR}/Bin)
set(VESK_LIB_DIR ${CMAKE_BINARY_DIR}/Bin/Vesk)
set(VESK_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests/bin)
# Qt Designer's widget collections, outside the installation layout: Designer
# finds them with QT_PLUGIN_PATH=<build>/plugins.
set(VESK_DESIGNER_PLUGIN_DIR ${CMAKE_BINARY_DIR}/plugins/designer)
file(MAKE_DIRECTORY ${VESK_LIB_DIR})

# What the build tree's programs and libraries find of the build's libraries
# they find relative to themselves ($ORIGIN): an installation is a copy of
# the build tree, and a search path into the folder it was built in would
# let whoever makes that folder on the machine it runs on load a library of
# theirs into it. Tests, which are not installed, may name the build tree.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# The search path from a folder of the build tree to its libraries.
function(vesk_origin_rpath out folder)
    file(RELATIVE_PATH up ${folder} ${VESK_LIB_DIR})
    if(up STREQUAL "")
        set(${out} "$ORIGIN" PARENT_SCOPE)
    else()
        set(${out} "$ORIGIN/${up}" PARENT_SCOPE)
    endif()
endfunction()

# libsqlcipher is linked even where nothing refers to it, so that its sqlite3
# symbols are global before Qt's SQLite driver loads: the driver then runs
# on SQLCipher too.
set(VESK_SQLCIPHER_LINK "-Wl,--push-state,--no-as-needed" sqlcipher "-Wl,--pop-state")

# The key of the encrypted databases this build makes and its tests open
# (see platform/db/SqlCipher.h); made at random by the first tool that needs
# it. A release build names the maker's key file instead.
set(VESK_DB_KEY_FILE ${CMAKE_BINARY_DIR}/vesk-db.key CACHE FILEPATH "Key file of the build's encrypted databases")

# Qt headers precompiled for a target that opts in with PCH. Whole Qt modules
# make a header of some 200 MB, and loading it costs a unit more than parsing
# the few headers it includes: libraries and programs compile without one.
# Tests share one (VeskTestSupport), as every test pulls in most of Qt; a
# layer below the UI sets this to Qt Core and Gui in its own folder.
set(VESK_PCH_HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)

# vesk_add_library(<target> [STATIC|SHARED|MODULE|OBJECT] [PCH] [OUTPUT_DIR dir]
#                  SOURCES file... [LINK lib...] [PRIVATE_LINK lib...])
# Every source is listed, so a review shows what a target holds and a new
# form or Q_OBJECT file is seen by the next build. Shared libraries must
# resolve every symbol against what they link (--no-undefined): a library
# that uses a layer it does not link fails to build.
function(vesk_add_library target)
    cmake_parse_arguments(A "STATIC;SHARED;MODULE;OBJECT;PCH;NO_PCH" "OUTPUT_DIR" "SOURCES;LINK;PRIVATE_LINK" ${ARGN})
    set(kind SHARED)
    foreach(k STATIC MODULE OBJECT)
        if(A_${k})
            set(kind ${k})
        endif()
    endforeach()
    add_library(${target} ${kind} ${A_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_LINK} PRIVATE ${A_PRIVATE_LINK})
    set(out ${VESK_LIB_DIR})
    if(A_OUTPUT_DIR)
        set(out ${A_OUTPUT_DIR})
    endif()
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${out}
        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
        # An installed copy finds its libraries beside it or in Vesk/ below it
        # (Bin/libReaderApp.so).
        BUILD_RPATH "$ORIGIN;$ORIGIN/Vesk"
        AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
    if(kind STREQUAL SHARED OR kind STREQUAL MODULE)
        target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic-functions)
    endif()
    if(A_PCH)
        target_precompile_headers(${target} PRIVATE ${VESK_PCH_HEADERS})
    endif()
endfunction()

# vesk_add_program(<target> [PCH] [OUTPUT_DIR dir] SOURCES file... [LINK lib...])
# (NO_PCH, the default, is still accepted by both.)
function(vesk_add_program target)
    cmake_parse_arguments(A "PCH;NO_PCH" "OUTPUT_DIR" "SOURCES;LINK" ${ARGN})
    add_executable(${target} ${A_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${A_LINK} ${VESK_SQLCIPHER_LINK})
    set(out ${VESK_LIB_DIR})
    if(A_OUTPUT_DIR)
        set(out ${A_OUTPUT_DIR})
    endif()
    vesk_origin_rpath(rpath ${out})
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${out}
        BUILD_RPATH "${rpath}")
    if(A_PCH)
        target_precompile_headers(${target} PRIVATE ${VESK_PCH_HEADERS})
    endif()
endfunction()

# vesk_add_test(<name> SOURCES file... [LINK lib...] [ENV VAR=value...] [TIMEOUT s])
# One QtTest executable registered with CTest. Widgets run offscreen, and
# every test gets user folders of its own below the build tree.
function(vesk_add_test name)
    cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LINK;ENV" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE VeskTestSupport Qt5::Test ${A_LINK} ${VESK_SQLCIPHER_LINK})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_BIN_DIR}
        BUILD_RPATH "${VESK_LIB_DIR}")
    target_precompile_headers(${name} REUSE_FROM VeskTestSupport)
    # The moc file list of a test is empty (its moc is included by the test
    # source); loading the shared header would cost seconds for nothing.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    vesk_add_test_run(${name} EXECUTABLE ${name} TIMEOUT "${A_TIMEOUT}" ENV ${A_ENV})
endfunction()

# vesk_add_test_run(<name> EXECUTABLE <test executable> [ENV VAR=value...] [TIMEOUT s])
# Registers a run of a test executable under a name, with user folders of
# its own: one set of cases run again in another environment.
function(vesk_add_test_run name)
    cmake_parse_arguments(A "" "EXECUTABLE;TIMEOUT" "ENV" ${ARGN})
    add_test(NAME ${name} COMMAND ${A_EXECUTABLE})
    set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
    set(timeout 300)
    if(A_TIMEOUT)
        set(timeout ${A_TIMEOUT})
    endif()
    # A test has the database key it names, or none: an empty
    # VESK_DB_KEY_FILE keeps the key the build tree carries in Data/ away.
    # The system's folders (/etc/vesk, /usr/local/share) are the test's own.
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QTWEBENGINE_DISABLE_SANDBOX=1;VESK_TEST_HOME=${home};VESK_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};VESK_BUILD_ROOT=${VESK_ROOT_DIR};VESK_DB_KEY_FILE=;VESK_SYSTEM_CONFIG_DIR=${home}/system;VESK_SYSTEM_DATA_DIR=${home}/system-data;${A_ENV}")
endfunction()
