cmake_minimum_required(VERSION 3.25)
# Plants right and wrong includes in a scratch tree of two exercises and
# checks that the include check names exactly the wrong ones.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/exerciseincludes.cmake)

file(REMOVE_RECURSE ${SCRATCH})
function(plant path)
  list(JOIN ARGN "\n" body)
  file(WRITE ${SCRATCH}/src/${path} "${body}\n")
endfunction()

plant(quiz/quizgood.cpp "#include \"reading/exercise.h\"" "#include \"reading/readinghost.h\""
      "#include \"reading/pageitems.h\"" "#include \"quiz/quizgood.h\"" "#include \"exercisekit/feedback.h\""
      "#include <vector>")
plant(quiz/names.cpp "  #  include \"reading/names.h\"")
plant(quiz/state.h "#include \"reading/readingstate.h\"")
plant(quiz/window.cpp "#include \"reading/readingwindow.h\"")
plant(quiz/other.cpp "#include \"drill/drillrun.h\"")
plant(quiz/tests/fixture.h "#include \"reading/readingwindow.h\"" "#include \"reading/tests/readingfixture.h\"")
plant(quiz/tests/state_test.cpp "#include \"reading/readingstate.h\"")
plant(drill/tests/names_test.cpp "#include \"reading/names.h\"" "#include \"quiz/quizgood.h\"")
plant(drill/drillgood.cpp "#include \"drill/drillgood.h\"" "#include \"content/content.h\"")

pr_exercise_include_errors(${SCRATCH} "quiz;drill" errors)
set(found "")
foreach(error IN LISTS errors)
  string(REGEX MATCH "^[^ ]+ includes \"[^\"]+\"" head "${error}")
  list(APPEND found "${head}")
endforeach()
list(SORT found)
set(expected
  "src/drill/tests/names_test.cpp includes \"quiz/quizgood.h\""
  "src/drill/tests/names_test.cpp includes \"reading/names.h\""
  "src/quiz/names.cpp includes \"reading/names.h\""
  "src/quiz/other.cpp includes \"drill/drillrun.h\""
  "src/quiz/state.h includes \"reading/readingstate.h\""
  "src/quiz/tests/state_test.cpp includes \"reading/readingstate.h\""
  "src/quiz/window.cpp includes \"reading/readingwindow.h\"")
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " foundShown "${found}")
  message(FATAL_ERROR "the include check named:\n  ${foundShown}")
endif()
message(STATUS "the include check names the wrong includes and passes the right ones")
