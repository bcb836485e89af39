# The order of the areas, lowest first. An area may include only the areas
# before it and itself; areas joined by "+" are of one rank and may include
# each other. A lower area that must reach a higher one is handed a function
# or an interface at composition (model/AppWiring.h, filled by
# shell/AppComposition.cpp), never an include.
#
# The build declares the areas' folders in this order, and
# cmake/CheckAreaIncludes.cmake checks every include line against it.
set(BRENVIX_AREA_ORDER
  foundation+platform
  model+state
  shared
  ui
  widget
  data
  service
  ai
  trackers
  agents
  google
  slack
  connectors
  meetings
  speech
  context
  chat
  triage
  sending
  day
  people
  list
  card
  itempanel
  panel
  todo
  capture
  windows
  shell
  app)

# brenvix_area_ranks(): sets BRENVIX_AREA_NAMES (every area, in order) and
# BRENVIX_RANK_<area> (its rank, 0 for the lowest) in the caller's scope.
macro(brenvix_area_ranks)
  set(BRENVIX_AREA_NAMES "")
  set(_brenvix_rank 0)
  foreach(_brenvix_group IN LISTS BRENVIX_AREA_ORDER)
    string(REPLACE "+" ";" _brenvix_members "${_brenvix_group}")
    foreach(_brenvix_area IN LISTS _brenvix_members)
      list(APPEND BRENVIX_AREA_NAMES ${_brenvix_area})
      set(BRENVIX_RANK_${_brenvix_area} ${_brenvix_rank})
    endforeach()
    math(EXPR _brenvix_rank "${_brenvix_rank} + 1")
  endforeach()
endmacro()
