# One helper per kind of target, so each folder's CMakeLists.txt stays short.
include(GoogleTest)

# Every text literal of the program is GBK: sources are UTF-8, the compiled
# strings code page 936. The execution character set is GB18030, which gives
# every GBK character the same bytes as GBK and also holds the "µ" of the
# standard <chrono> header (which GBK cannot, so it would not compile).
set(PR_COMPILE_OPTIONS -Wall -Wextra -finput-charset=UTF-8 -fexec-charset=GB18030)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang compiles literals as UTF-8 only, so it builds the fuzz targets alone:
  # the code they drive holds no Chinese literal. Everything is instrumented
  # for libFuzzer and built with the sanitizers.
  if(NOT POINTREADER_FUZZ)
    message(FATAL_ERROR "The program's GBK texts need GCC; clang builds only the fuzz targets (-DPOINTREADER_FUZZ=ON)")
  endif()
  set(PR_COMPILE_OPTIONS -Wall -Wextra -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(POINTREADER_FUZZ)
  message(FATAL_ERROR "The fuzz targets need clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()
if(POINTREADER_SANITIZE)
  # Every report ends the process with an error: AddressSanitizer and
  # LeakSanitizer do so by default, UndefinedBehaviorSanitizer only when it
  # may not recover.
  # Assertions stay on, the standard library's too, so that a list or vector
  # read out of range stops the test that did it.
  list(APPEND PR_COMPILE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
       -UNDEBUG -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Every test has a time limit, so a test that hangs fails instead of holding
# up the run; sanitized code runs a few times slower. A Qt Test binary runs
# all its cases in one process.
if(POINTREADER_SANITIZE)
  set(PR_TEST_TIMEOUT 120)
else()
  set(PR_TEST_TIMEOUT 60)
endif()
math(EXPR PR_QTTEST_TIMEOUT "${PR_TEST_TIMEOUT} * 3")

function(pr_apply_options target)
  target_compile_options(${target} PRIVATE ${PR_COMPILE_OPTIONS})
endfunction()

# pr_library(name [PLATFORM | EXERCISE] [SOURCES a.cpp ...] DEPS lib ... [WITHOUT lib ...])
# Only a PLATFORM library (the Qt view, the SDL sound) may link Qt or SDL;
# every other one holds logic, and configuring fails when one of them links
# either, directly or through what it links (checked once all folders are read).
# Configuring also fails when the library reaches one of its WITHOUT libraries
# through its links (the content and the sound service: not the run time).
# An EXERCISE library (one that plugs into the reading window) reaches the
# window only through its host interface and never includes another
# exercise: configuring fails on any other include (checked likewise).
# Without SOURCES the library is headers alone (interfaces).
function(pr_library name)
  cmake_parse_arguments(A "PLATFORM;EXERCISE" "" "SOURCES;DEPS;WITHOUT" ${ARGN})
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    pr_apply_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
  if(NOT A_PLATFORM)
    set_property(GLOBAL APPEND PROPERTY PR_LOGIC_LIBRARIES ${name})
  endif()
  if(A_WITHOUT)
    string(JOIN "," without ${A_WITHOUT})
    set_property(GLOBAL APPEND PROPERTY PR_WITHOUT_CHECKS "${name}:${without}")
  endif()
  if(A_EXERCISE)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY PR_EXERCISE_FOLDERS ${folder})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/exerciseincludes.cmake)

function(_pr_check_exercise_includes)
  get_property(folders GLOBAL PROPERTY PR_EXERCISE_FOLDERS)
  pr_exercise_include_errors(${PROJECT_SOURCE_DIR} "${folders}" errors)
  foreach(error IN LISTS errors)
    message(SEND_ERROR "${error}")
  endforeach()
endfunction()

# The targets linked by target, directly and as LINK_ONLY items.
function(_pr_links target out)
  get_target_property(imported ${target} IMPORTED)
  set(links "")
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    if(imported AND prop STREQUAL "LINK_LIBRARIES")
      continue()
    endif()
    get_target_property(items ${target} ${prop})
    if(items)
      foreach(item IN LISTS items)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        list(APPEND links "${item}")
      endforeach()
    endif()
  endforeach()
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

# The first item that target links, directly or through the targets it
# links, whose name matches the regular expression wanted, as
# "a -> b -> item"; empty when none. _PR_SEEN holds the targets walked.
function(_pr_first_link target wanted path out)
  get_property(seen GLOBAL PROPERTY _PR_SEEN)
  if(target IN_LIST seen)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _PR_SEEN ${target})
  _pr_links(${target} links)
  foreach(item IN LISTS links)
    if(item MATCHES "${wanted}")
      set(${out} "${path} -> ${item}" PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${item})
      _pr_first_link(${item} "${wanted}" "${path} -> ${item}" found)
      if(found)
        set(${out} "${found}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(_pr_check_logic_libraries)
  get_property(libraries GLOBAL PROPERTY PR_LOGIC_LIBRARIES)
  # Qt or SDL, by target, linker flag or library file.
  set(platform "^(-l|PkgConfig::)?(Qt|SDL|sdl)|/lib(Qt|SDL)[^/]*$")
  foreach(lib IN LISTS libraries)
    set_property(GLOBAL PROPERTY _PR_SEEN "")
    _pr_first_link(${lib} "${platform}" ${lib} found)
    if(found)
      message(SEND_ERROR "The logic library ${lib} links a window system or sound library (${found}); "
        "only PLATFORM libraries may, and the logic reaches them through the component layer.")
    endif()
  endforeach()
  get_property(checks GLOBAL PROPERTY PR_WITHOUT_CHECKS)
  foreach(check IN LISTS checks)
    string(REGEX REPLACE "[:,]" ";" parts "${check}")
    list(POP_FRONT parts lib)
    # Exactly one of the named targets (their names hold no pattern characters).
    list(JOIN parts "|" names)
    set_property(GLOBAL PROPERTY _PR_SEEN "")
    _pr_first_link(${lib} "^(${names})$" ${lib} found)
    if(found)
      message(SEND_ERROR "The library ${lib} reaches a library it is built without (${found}).")
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _pr_check_logic_libraries)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _pr_check_exercise_includes)

# pr_gtest(name SOURCES a_test.cpp ... DEPS lib ...): a GoogleTest binary.
function(pr_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main)
  pr_apply_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${PR_TEST_TIMEOUT})
endfunction()

# pr_qttest(name SOURCES a_test.cpp ... DEPS lib ...): a Qt Test binary run on
# the offscreen platform.
function(pr_qttest name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${A_DEPS} Qt6::Test)
  pr_apply_options(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${PR_QTTEST_TIMEOUT}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# pr_bench(name SOURCES a.cpp ... DEPS lib ...): a benchmark program (not a test).
function(pr_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  pr_apply_options(${name})
endfunction()
