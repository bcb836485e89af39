# The areas' include check (cmake/CheckAreaIncludes.cmake) on small trees:
# each case writes its files under WORK/<case>, runs the check on the areas of
# a level (or on every area, with no LEVEL), with a list of lines still to turn
# if it has DEBTS, and expects it to pass, or to fail naming exactly the listed
# lines (file:number: the line, tabs shown as spaces) under the rule's
# sentence, each RULES sentence and each listed line no longer owed (PAID).
#   cmake -DSCRIPT=<the check> -DWORK=<dir> -P IncludeCheck.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckOutcome.cmake)
set(failures "")

# include_case(<name> [LEVEL <level>] FILES <path> <text>... [DEBTS <text>]
#              (PASSES | FAILS_WITH <line>... [RULES <sentence>...] [PAID <debt>...]))
function(include_case name)
  cmake_parse_arguments(C "PASSES" "LEVEL;DEBTS" "FILES;FAILS_WITH;RULES;PAID" ${ARGN})
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  set(files ${C_FILES})
  while(files)
    list(POP_FRONT files path text)
    file(WRITE ${root}/${path} "${text}")
  endwhile()
  set(debts "")
  if(DEFINED C_DEBTS)
    set(debts ${root}.debts)
    file(WRITE ${debts} "${C_DEBTS}")
  endif()
  set(stamp ${root}.stamp)
  file(REMOVE ${stamp})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DLEVEL=${C_LEVEL} -DDEBTS=${debts} -DSTAMP=${stamp} -P ${SCRIPT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\t" " " err "${err}")
  check_outcome("${C_PASSES}" "${rc}" ${stamp} "${err}" wrong)
  if(NOT C_PASSES AND NOT wrong)
    # The rule, in the one sentence CMake wraps over lines.
    string(REGEX REPLACE "[ \n]+" " " flat "${err}")
    if(C_FAILS_WITH AND NOT flat MATCHES " may include only [^;]*; these lines include another area:")
      string(APPEND wrong "no rule in the message\n")
    endif()
    foreach(rule IN LISTS C_RULES)
      string(FIND "${flat}" " ${rule}; these lines include another area:" at)
      if(at EQUAL -1)
        string(APPEND wrong "no rule: ${rule}\n")
      endif()
    endforeach()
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
    if(C_PAID AND NOT flat MATCHES " lists lines that no longer include against the order; take them out of it:")
      string(APPEND wrong "no sentence for the lines no longer owed\n")
    endif()
    foreach(debt IN LISTS C_PAID)
      string(FIND "${err}" "\n    ${debt}\n" at)
      if(at EQUAL -1)
        string(APPEND wrong "not told as no longer owed: ${debt}\n")
      endif()
    endforeach()
    string(REGEX MATCHALL "\n    [^ \n:]+: [^\n]+" told "${err}")
    list(LENGTH told count)
    list(LENGTH C_PAID expected)
    if(NOT count EQUAL expected)
      string(APPEND wrong "${count} lines told as no longer owed, ${expected} expected\n")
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

# The feature areas, each against the areas after it: the kit drawing with the
# day's phase, the mail reading through triage, a window reaching the shell,
# and a folder that is no area.
include_case(feature-areas-reach-up
  FILES
    ui/SkyLife.h [=[#pragma once
#include "model/Loop.h"
#include "day/DayPhase.h"
]=]
    google/MailCard.cpp [=[#include "google/MailCard.h"
#include "service/ServiceSession.h"
#include "triage/Triage.h"
]=]
    windows/pages/Settings.cpp [=[#include "capture/QuickAdd.h"
#include "shell/Notifier.h"
]=]
    data/Export.cpp [=[#include "scratch/Thing.h"
]=]
    scratch/Thing.h "#pragma once\n"
  FAILS_WITH
    [=[ui/SkyLife.h:3: #include "day/DayPhase.h"]=]
    [=[google/MailCard.cpp:3: #include "triage/Triage.h"]=]
    [=[windows/pages/Settings.cpp:2: #include "shell/Notifier.h"]=]
    [=[data/Export.cpp:1: #include "scratch/Thing.h"]=]
  RULES
    "ui/ may include only foundation/, platform/, model/, state/, shared/ and ui/"
    "google/ may include only foundation/, platform/, model/, state/, shared/, ui/, widget/, data/, service/, ai/, trackers/, agents/ and google/")

# Later areas including earlier ones, and areas of one rank each other: passes.
include_case(later-includes-earlier-passes
  FILES
    day/DayPhase.h [=[#pragma once
#include "ui/SkyPhase.h"
#include "google/AccountTag.h"
#include "triage/Triage.h"
]=]
    shell/Notifier.cpp [=[#include "windows/MainWindow.h"
#include "../day/DayPhase.h"
]=]
    app/Gallery.cpp [=[#include "shell/Notifier.h"
#include "widget/Widget.h"
]=]
    platform/Clock.h [=[#include "foundation/Time.h"
]=]
    foundation/Time.cpp [=[#include "platform/Clock.h"
]=]
  PASSES)

# Lines listed as still to turn pass; a listed line no longer there (or no
# longer against the order) fails, as does a line the list misses.
include_case(listed-lines
  FILES
    ui/SkyLife.h [=[#pragma once
#include "day/DayPhase.h"
#include "day/DayLight.h"
]=]
    google/MailCard.cpp [=[#include "model/Loop.h"
]=]
  DEBTS "# still to turn\nui/SkyLife.h: day/DayPhase.h\ngoogle/MailCard.cpp: triage/Triage.h\ngoogle/MailCard.cpp: model/Loop.h\n"
  FAILS_WITH
    [=[ui/SkyLife.h:3: #include "day/DayLight.h"]=]
  PAID
    "google/MailCard.cpp: triage/Triage.h"
    "google/MailCard.cpp: model/Loop.h")
include_case(listed-lines-pass
  FILES
    ui/SkyLife.h [=[#pragma once
#include "day/DayPhase.h"
]=]
  DEBTS "ui/SkyLife.h: day/DayPhase.h\n"
  PASSES)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
