# The layers' include check (cmake/CheckBaseIncludes.cmake) on small trees:
# each case writes its files under WORK/<case>, runs the check at its level and
# expects it to pass, or to fail naming exactly the listed lines (file:number:
# the line, tabs shown as spaces) under the rule's sentence.
#   cmake -DSCRIPT=<the check> -DAREAS=<all areas, comma-separated> -DWORK=<dir> -P IncludeCheck.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

# include_case(<name> LEVEL <level> FILES <path> <text>... (PASSES | FAILS_WITH <line>...))
function(include_case name)
  cmake_parse_arguments(C "PASSES" "LEVEL" "FILES;FAILS_WITH" ${ARGN})
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  set(files ${C_FILES})
  while(files)
    list(POP_FRONT files path text)
    file(WRITE ${root}/${path} "${text}")
  endwhile()
  set(stamp ${root}.stamp)
  file(REMOVE ${stamp})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DLEVEL=${C_LEVEL} -DAREAS=${AREAS} -DSTAMP=${stamp} -P ${SCRIPT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\t" " " err "${err}")
  set(wrong "")
  if(C_PASSES)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${stamp})
      set(wrong "expected to pass, got (${rc}):\n${err}")
    endif()
  elseif(rc EQUAL 0 OR EXISTS ${stamp})
    set(wrong "expected to fail, passed")
  else()
    # The rule, in the one sentence CMake wraps over lines.
    string(REGEX REPLACE "[ \n]+" " " flat "${err}")
    if(NOT flat MATCHES " may include only [^;]*; these lines include another area:")
      string(APPEND wrong "no rule in the message\n")
    endif()
    foreach(line IN LISTS C_FAILS_WITH)
      string(FIND "${err}" "\n    ${line}\n" at)
      if(at EQUAL -1)
        string(APPEND wrong "missing: ${line}\n")
      endif()
    endforeach()
    string(REGEX MATCHALL "\n    [^ \n]+:[0-9]+: " listed "${err}")
    list(LENGTH listed count)
    list(LENGTH C_FAILS_WITH expected)
    if(NOT count EQUAL expected)
      string(APPEND wrong "${count} lines listed, ${expected} expected\n")
    endif()
    if(wrong)
      string(APPEND wrong "in:\n${err}")
    endif()
  endif()
  if(wrong)
    set(failures "${failures}${name}: ${wrong}\n" PARENT_SCOPE)
  endif()
endfunction()

# model/ and state/ reaching up, beside lines they may have.
include_case(model-and-state-reach-up LEVEL model
  FILES
    model/Plan.cpp [=[#include "model/Plan.h"
#include "day/BusyBlock.h"
#include "foundation/Text.h"
]=]
    model/Plan.h [=[#pragma once
#include "model/CoreState.h"
#include "BuildConfig.h"
#include <QString>
]=]
    state/Store.h [=[#pragma once
#include "state/StateFile.h"
#include "day/BusyBlock.h"
]=]
  FAILS_WITH
    [=[model/Plan.cpp:2: #include "day/BusyBlock.h"]=]
    [=[state/Store.h:3: #include "day/BusyBlock.h"]=])

# The records, the field tables (pasted into the state headers) and a path
# relative to the including file.
include_case(records-tables-relative LEVEL model
  FILES
    model/records/Lead.h [=[#pragma once

#include "model/Loop.h"
#include "list/Moment.h"
]=]
    model/Cut.cpp [=[#include "../day/BusyBlock.h"
]=]
    model/fields/DayFields.tsv "# The day.\ninclude\tmodel/Loop.h\ninclude\tslack/SlackClient.h\ninclude\t<memory>\n1\tblocks\tplain\tint\t-\t-\n"
  FAILS_WITH
    [=[model/records/Lead.h:4: #include "list/Moment.h"]=]
    [=[model/Cut.cpp:1: #include "../day/BusyBlock.h"]=]
    "model/fields/DayFields.tsv:3: include slack/SlackClient.h")

# Only the base areas, the model, the state and generated headers: passes.
include_case(clean-model-passes LEVEL model
  FILES
    model/Plan.cpp [=[#include "model/Plan.h"
#include "model/CoreState.h"
#include "records/Lead.h"
#include "foundation/Text.h"
#include "platform/Clock.h"
#include "state/StateFile.h"
#include "BuildConfig.h"
#include <QString>
]=]
    model/records/Lead.h "#pragma once\n"
    model/fields/DayFields.tsv "include\tmodel/records/Lead.h\ninclude\tstate/Preferences.h\ninclude\t<memory>\n"
    day/Today.cpp [=[#include "list/Moment.h"
]=]
  PASSES)

# foundation/ may not include the model; platform/ may include foundation/.
include_case(foundation-reaches-model LEVEL base
  FILES
    foundation/Text.h [=[#pragma once
#include "model/Loop.h"
]=]
    platform/Clock.cpp [=[#include "foundation/Text.h"
]=]
    model/Loop.h [=[#include "day/BusyBlock.h"
]=]
  FAILS_WITH
    [=[foundation/Text.h:2: #include "model/Loop.h"]=])

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
