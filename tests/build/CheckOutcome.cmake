# check_outcome(<passes> <rc> <stamp> <err> <out>): sets <out> to what is wrong
# with a check's outcome, empty when it is the one expected: a case meant to
# pass exits 0 and writes its stamp, one meant to fail does neither (the
# caller then reads the failing case's message).
function(check_outcome passes rc stamp err out)
  set(wrong "")
  if(passes)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${stamp})
      set(wrong "expected to pass, got (${rc}):\n${err}")
    endif()
  elseif(rc EQUAL 0 OR EXISTS ${stamp})
    set(wrong "expected to fail, passed")
  endif()
  set(${out} "${wrong}" PARENT_SCOPE)
endfunction()
