# Build options shared by every library and test program.
#   KAVON_PCH      one precompiled header (cmake/kavon_pch.h) made once and
#                  reused by every library and test program
#   KAVON_UNITY    the sources of each library and test program compiled
#                  together in the groups cmake/kavon_unity_groups.cmake
#                  names (tools/unity-groups.py writes it): a group's
#                  sources share one load of the precompiled header and of
#                  the project headers they all include
#   KAVON_SANITIZE sanitizers to build with, e.g. "address,undefined"
option(KAVON_PCH "Reuse one precompiled header for the Qt and standard headers" ON)
option(KAVON_UNITY "Compile the sources of each library and test program in unity groups" ON)
set(KAVON_SANITIZE "" CACHE STRING "Sanitizers to build with (-fsanitize=...), e.g. address,undefined")

if(KAVON_SANITIZE)
  # The instrumentation makes GCC's flow warnings see paths that cannot run
  # (an array subscript past a QByteArray's shared empty buffer, where the
  # caller has checked the size): they stay warnings here, not errors.
  add_compile_options(-fsanitize=${KAVON_SANITIZE} -fno-omit-frame-pointer -Wno-error)
  # The checks' own data makes each test program a few hundred megabytes:
  # without position-independent relocations and with the debug sections
  # compressed it takes about half, so that a whole suite's programs fit on
  # a small disk.
  add_link_options(-fsanitize=${KAVON_SANITIZE} -no-pie -Wl,--compress-debug-sections=zlib)
endif()

# The target that makes the shared precompiled header; the others reuse it.
# Each user links the same Qt modules, so that the compile definitions
# match the ones the header was made with.
set(_kavon_pch_qt Qt6::Core Qt6::Gui Qt6::Widgets)
if(KAVON_PCH)
  add_library(kavon_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/kavon_pch.cpp)
  target_link_libraries(kavon_pch PUBLIC ${_kavon_pch_qt})
  set_target_properties(kavon_pch PROPERTIES AUTOMOC OFF)
  target_precompile_headers(kavon_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/kavon_pch.h)
endif()

# kavon_compile_setup(<target> [PCH <target>]): the precompiled header (the
# shared one, or that of the named target) and the moc step (only when one
# of the sources declares a meta-object).
function(kavon_compile_setup target)
  cmake_parse_arguments(ARG "" "PCH" "" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH kavon_pch)
  endif()
  get_target_property(_srcs ${target} SOURCES)
  set(_moc OFF)
  foreach(_f ${_srcs})
    if(_f MATCHES "\\.(h|cpp)$")
      file(STRINGS ${_f} _meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(_meta)
        set(_moc ON)
        break()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${_moc})
  if(KAVON_PCH)
    target_link_libraries(${target} PRIVATE ${_kavon_pch_qt})
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH})
  endif()
endfunction()

# The Qt modules whose macros QtTest's headers read: every test target
# links them, as the tests' precompiled header was made with them.
set(_kavon_test_pch_qt Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Test)

# kavon_test_flags(<target>): how test code is compiled. Its code is light to
# run but heavy to compile: no optimisation (-O0 compiles a test source about
# a quarter faster than -O1). Every test target gets the same QtTest build
# and source folders, so that they all reuse one precompiled header with
# QtTest in it (tests/CMakeLists.txt, kavon_test_pch): QtTest brings all of
# QtCore, which cost each test source more than the rest of its compile.
function(kavon_test_flags target)
  target_link_libraries(${target} PRIVATE ${_kavon_test_pch_qt})
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" OR CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${PROJECT_BINARY_DIR}/tests)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR
    "-DQT_TESTCASE_SOURCEDIR=\"${PROJECT_SOURCE_DIR}/tests\"")
endfunction()

# _kavon_moc_follows(<target> <sources>): a file added since the last build
# must reach moc even in an existing build folder, but the moc step only
# watches the files it saw last time. When the target's file list changes,
# the step's stamp is removed so that it runs again.
function(_kavon_moc_follows target sources)
  string(REPLACE ";" "\n" _list "${sources}")
  set(_list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(_old_list "")
  if(EXISTS ${_list_file})
    file(READ ${_list_file} _old_list)
  endif()
  if(NOT _old_list STREQUAL "${_list}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${_list_file} "${_list}\n")
  endif()
endfunction()

if(KAVON_UNITY)
  include(${PROJECT_SOURCE_DIR}/cmake/kavon_unity_groups.cmake)
endif()

# _kavon_unity(<target> <folder>): the target's sources compile in the unity
# groups listed for <folder> (its path below the source root); a source no
# group names, or one a group names that the target no longer has, compiles
# alone. The sources of a group are headers to each other, so GCC's warning
# about a type of an anonymous namespace inside a class of a header does not
# apply.
function(_kavon_unity target folder)
  if(NOT KAVON_UNITY)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${folder}" _var)
  get_target_property(_given ${target} SOURCES)
  set(_srcs "")
  foreach(_f IN LISTS _given)
    get_filename_component(_f ${_f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND _srcs ${_f})
  endforeach()
  set(_index 0)
  foreach(_group IN LISTS KAVON_UNITY_GROUPS_${_var})
    string(REPLACE " " ";" _files "${_group}")
    set(_members "")
    foreach(_f IN LISTS _files)
      set(_path ${PROJECT_SOURCE_DIR}/${folder}/${_f})
      if(_path IN_LIST _srcs)
        list(APPEND _members ${_path})
      endif()
    endforeach()
    list(LENGTH _members _count)
    if(_count GREATER 1)
      set_source_files_properties(${_members} PROPERTIES UNITY_GROUP ${target}_${_index})
    endif()
    math(EXPR _index "${_index} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# kavon_library(<folder> [DEPENDS libs...])
# One static library per folder; every .cpp/.h/.qrc below the folder belongs
# to it, so adding a file needs no edit here.
function(kavon_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER _src EXCLUDE REGEX "/tools/")
  # A plugin's sources (kavon_plugin) are built apart from their folder.
  list(FILTER _src EXCLUDE REGEX "/plugin/")
  add_library(kavon_${folder} STATIC ${_src})
  _kavon_moc_follows(kavon_${folder} "${_src}")
  target_include_directories(kavon_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kavon_${folder} PUBLIC ${ARG_DEPENDS})
  kavon_compile_setup(kavon_${folder})
  _kavon_unity(kavon_${folder} ${folder})
endfunction()

# The folder the program's plugins are built into, beside the program; the
# plugin loader (kit/plugins.cpp) also looks here for the tests and
# benchmarks, which run from folders of their own.
set(KAVON_PLUGIN_DIR ${PROJECT_BINARY_DIR}/app/plugins)

# kavon_plugin(<name> SOURCES files... ENTRY file [LIBS libs...] [DEPENDS libs...])
# What only some screens need, with the heavy libraries it links (LIBS: Qt
# Multimedia, Qt Charts, Qt SerialPort), is built twice from the files of a
# plugin/ folder: as the module kavon_<name>_plugin (SOURCES and the ENTRY
# holding the plugin's class), which the program loads when such a screen
# first opens (kit::plugin_instance) and which finds the program's own code
# in the program (its own symbols exported: kavon_exports), and as the static
# library kavon_<name> (SOURCES only, with KAVON_LINKED_PLUGIN defined), which
# a test links to use the code in its own process (DEPENDS: the libraries
# of the program the code calls).
function(kavon_plugin name)
  cmake_parse_arguments(ARG "" "ENTRY" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_library(kavon_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kavon_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kavon_${name} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  target_compile_definitions(kavon_${name} PRIVATE KAVON_LINKED_PLUGIN)
  set_target_properties(kavon_${name} PROPERTIES AUTOMOC ON)
  add_library(kavon_${name}_plugin MODULE ${ARG_SOURCES} ${ARG_ENTRY})
  target_include_directories(kavon_${name}_plugin PRIVATE ${PROJECT_SOURCE_DIR})
  # Only the libraries the program does not link: the rest is the
  # program's, found in it when the module is loaded.
  target_link_libraries(kavon_${name}_plugin PRIVATE ${ARG_LIBS} Qt6::Widgets)
  set_target_properties(kavon_${name}_plugin PROPERTIES AUTOMOC ON
    LIBRARY_OUTPUT_DIRECTORY ${KAVON_PLUGIN_DIR})
endfunction()

# kavon_exports(<program>): the program's own functions (the kavon
# namespace, cmake/kavon_exports.list) are visible to the plugins it loads.
function(kavon_exports target)
  set(_list ${PROJECT_SOURCE_DIR}/cmake/kavon_exports.list)
  target_link_options(${target} PRIVATE "LINKER:--dynamic-list=${_list}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_list})
endfunction()

# kavon_tests(<folder> [DEPENDS libs...])
# Every tst_*.cpp in the current folder is one test class, ended with
# KAVON_DB_TEST_MAIN, KAVON_TEST_MAIN or KAVON_GUILESS_TEST_MAIN
# (tests/support/test_main.h). The classes of one folder are linked into one
# program, <folder>_tests, whose first argument names the class to run; each
# file is still its own CTest entry, <folder>_<name> (<name>: the file's name
# without tst_), so `ctest -R` and a failure name the test as before. A
# database test (KAVON_DB_TEST_MAIN) runs once per engine: <folder>_<name>_sqlite
# and <folder>_<name>_pg (the latter reads KAVON_TEST_PG and fails when it
# cannot connect).
# <folder>_<name> is also a target: what a test alone needs is linked to it
# or made a dependency of it (target_link_libraries, add_dependencies), and
# reaches the folder's program. A file that ends with Qt's own QTEST_MAIN or
# QTEST_GUILESS_MAIN is a program of its own, <folder>_<name>, as it was.
# Each entry is labelled with its folder, "db" and its engine for database
# tests, and "gui" for a test that makes widgets or screens
# (ctest -L secretariat, ctest -LE gui).
set(KAVON_GUI_TEST_REGEX
  "#include <Q(Widget|Dialog|MainWindow|MdiArea|MdiSubWindow|LineEdit|PushButton|AbstractButton|TableView|TableWidget|TreeView|TreeWidget|ComboBox|CheckBox|Label|TabWidget|Menu|MenuBar|ToolBar|ToolButton|MessageBox|TextEdit|PlainTextEdit|SpinBox|ListView|ListWidget|HeaderView|ScrollArea|RadioButton|GroupBox|StatusBar|DateEdit|FileDialog|Splitter|StackedWidget|Frame|AbstractItemView|Shortcut)>|gui_test\\.h|created_form\\.h|_form\\.h\"|_screen\\.h\"|_window\\.h\"|_dialog\\.h\"|/widgets/")
# The build options of a test program: the support library, the folder's
# libraries, the tests' precompiled header, moc only when needed.
function(_kavon_test_program target)
  target_link_libraries(${target} PRIVATE kavon_test_support ${ARGN} Qt6::Test)
  kavon_compile_setup(${target} PCH kavon_test_pch)
  kavon_test_flags(${target})
  # The tests' moc output is included by their own sources: the target's
  # moc compilation unit is empty and needs no precompiled header (loading
  # it costs more than the file).
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(kavon_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  set(_program ${folder}_tests)
  set(_sources "")
  set(_names "")
  set(_main_re "^[ \t]*(KAVON_DB_TEST_MAIN|KAVON_TEST_MAIN|KAVON_GUILESS_TEST_MAIN|QTEST_MAIN|QTEST_GUILESS_MAIN)[ \t]*\\([ \t]*([A-Za-z_][A-Za-z_0-9]*)[ \t]*\\)")
  foreach(_file ${_tests})
    get_filename_component(_base ${_file} NAME_WE)
    string(REGEX REPLACE "^tst_" "" _short ${_base})
    set(_target ${folder}_${_short})
    file(STRINGS ${_file} _main REGEX "${_main_re}")
    list(LENGTH _main _mains)
    if(NOT _mains EQUAL 1)
      message(FATAL_ERROR "${_file}: end the test with one KAVON_DB_TEST_MAIN(<class>), KAVON_TEST_MAIN(<class>) "
                          "or KAVON_GUILESS_TEST_MAIN(<class>) (tests/support/test_main.h)")
    endif()
    string(REGEX MATCH "${_main_re}" _ "${_main}")
    set(_macro ${CMAKE_MATCH_1})
    set(_class ${CMAKE_MATCH_2})
    if(_macro MATCHES "^QTEST_")
      add_executable(${_target} ${_file})
      _kavon_test_program(${_target} ${ARG_DEPENDS})
      set(_command ${_target})
    else()
      list(APPEND _sources ${_file})
      # The test's own target: an empty object that only carries what is
      # linked to it or made its dependency into the folder's program.
      add_library(${_target} OBJECT ${PROJECT_BINARY_DIR}/kavon_test_target.cpp)
      set_target_properties(${_target} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
      list(APPEND _names ${_target})
      set(_command ${_program} ${_class})
    endif()
    set(_labels ${folder})
    file(STRINGS ${_file} _gui REGEX "${KAVON_GUI_TEST_REGEX}")
    if(_gui)
      list(APPEND _labels gui)
    endif()
    if(_macro STREQUAL "KAVON_DB_TEST_MAIN")
      foreach(_engine sqlite pg)
        add_test(NAME ${_target}_${_engine} COMMAND ${_command})
        set_tests_properties(${_target}_${_engine} PROPERTIES
          ENVIRONMENT "KAVON_TEST_ENGINE=${_engine};QT_QPA_PLATFORM=offscreen"
          LABELS "${_labels};db;${_engine}" TIMEOUT 600)
      endforeach()
      # After the run's last PostgreSQL entry the cluster is looked at for
      # databases left behind (tests/CMakeLists.txt).
      set_tests_properties(${_target}_pg PROPERTIES FIXTURES_REQUIRED kavon_pg_cluster)
    else()
      # A test that opens a test database runs on both engines.
      file(STRINGS ${_file} _uses_db REGEX "tests/support/test_database.h")
      if(_uses_db)
        message(FATAL_ERROR "${_file} opens a test database: end it with KAVON_DB_TEST_MAIN so it runs on SQLite and PostgreSQL")
      endif()
      add_test(NAME ${_target} COMMAND ${_command})
      set_tests_properties(${_target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${_labels}" TIMEOUT 600)
    endif()
  endforeach()
  if(_sources)
    add_executable(${_program} ${_sources})
    _kavon_moc_follows(${_program} "${_sources}")
    target_link_libraries(${_program} PRIVATE kavon_test_main ${_names})
    _kavon_test_program(${_program} ${ARG_DEPENDS})
    _kavon_unity(${_program} tests/${folder})
  endif()
endfunction()
