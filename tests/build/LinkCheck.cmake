# The areas' link check (cmake/check-area-links.sh) on small objects: the kit
# (ui) calls a function of the day (day). Each case runs the check under an
# order of the two areas and expects it to pass, or to fail naming exactly the
# listed uses.
#   cmake -DSCRIPT=<the check> -DCXX=<compiler> -DWORK=<dir> -P LinkCheck.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/ui.cpp [=[
namespace brx { int lightAt(int hour); }
int kitInk(int hour) { return brx::lightAt(hour) + 1; }
]=])
file(WRITE ${WORK}/day.cpp [=[
namespace brx { int lightAt(int hour) { return hour * 2; } }
]=])
foreach(area ui day)
  execute_process(COMMAND ${CXX} -c ${WORK}/${area}.cpp -o ${WORK}/${area}.o RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not compile ${area}.cpp")
  endif()
  file(WRITE ${WORK}/objects/${area}.objects "${WORK}/${area}.o\n")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/CheckOutcome.cmake)
set(failures "")
# link_case(<name> ORDER <order> [TOLERATED <area>...] (PASSES | FAILS_WITH <line>...))
function(link_case name)
  cmake_parse_arguments(C "PASSES" "ORDER" "TOLERATED;FAILS_WITH" ${ARGN})
  set(stamp ${WORK}/${name}.stamp)
  execute_process(COMMAND sh ${SCRIPT} ${stamp} "${C_ORDER}" ${WORK}/objects ${C_TOLERATED}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check_outcome("${C_PASSES}" "${rc}" ${stamp} "${err}" wrong)
  if(NOT C_PASSES AND NOT wrong)
    if(NOT err MATCHES "An area may use only what it or the areas before it define")
      string(APPEND wrong "no rule in the message\n")
    endif()
    string(REGEX MATCHALL "\n  [^\n]*" found "\n${err}")
    list(TRANSFORM found REPLACE "^\n  " "")
    if(NOT found STREQUAL C_FAILS_WITH)
      string(APPEND wrong "named [${found}], expected [${C_FAILS_WITH}]\n")
    endif()
  endif()
  if(wrong)
    set(failures "${failures}${name}: ${wrong}\n" PARENT_SCOPE)
  endif()
endfunction()

# The kit before the day: its call reaches up.
link_case(kit-reaches-day ORDER "ui day"
  FAILS_WITH "ui uses brx::lightAt(int) (defined in day)")
# The day before the kit, or the two of one rank: nothing reaches up.
link_case(day-below-kit ORDER "day ui" PASSES)
link_case(one-rank ORDER "ui+day" PASSES)
# An area still turning its arrows is let through; another one is not.
link_case(kit-tolerated ORDER "ui day" TOLERATED ui PASSES)
link_case(other-tolerated ORDER "ui day" TOLERATED day
  FAILS_WITH "ui uses brx::lightAt(int) (defined in day)")
# An area outside the order is not checked.
link_case(kit-outside-order ORDER "day" PASSES)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
