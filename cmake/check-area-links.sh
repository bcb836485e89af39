#!/bin/sh
# Fails when an area's objects use a symbol that only later areas define: an
# area reaching up past the order of the areas, which the include check cannot
# see when the declaration sits in a lower header and a later area defines it.
# Names each such symbol, demangled. Run as a build step once the areas'
# objects are compiled:
#   check-area-links.sh <stamp> <order> <dir> [<tolerated area>...]
# <order>: the ranks, lowest first, separated by spaces; the areas of one rank
#   joined by "+" may use each other.
# <dir>: holds <area>.objects for each area, its object files one a line.
# The tolerated areas are let through while their arrows turn.
set -eu
stamp=$1 order=$2 dir=$3
shift 3
tolerated="$*"
rm -f "$stamp"

for list in "$dir"/*.objects; do
  [ -s "$list" ] || continue
  area=$(basename "$list" .objects)
  # nm -P: "<symbol> <type> [<value> <size>]", after a "<file>:" line.
  xargs nm -P --no-sort <"$list" | awk -v area="$area" 'NF >= 2 && $1 !~ /:$/ { print area, $1, $2 }'
done | awk -v order="$order" -v tolerated="$tolerated" '
BEGIN {
  n = split(order, ranks, " ")
  for (i = 1; i <= n; i++) {
    m = split(ranks[i], members, "+")
    for (j = 1; j <= m; j++) rank[members[j]] = i
  }
  n = split(tolerated, names, " ")
  for (i = 1; i <= n; i++) let[names[i]] = 1
}
# Undefined (strong, or weak without a default).
$3 == "U" || $3 == "v" || $3 == "w" { used[$1, $2] = 1; next }
# Defined where it is visible to the others (local symbols are lower case).
$3 ~ /^[ABCDGIRSTVWu]$/ && ($1 in rank) {
  defines[$1, $2] = 1
  if (!($2 in lowest) || rank[$1] < rank[lowest[$2]]) lowest[$2] = $1
}
END {
  bad = 0
  for (key in used) {
    split(key, pair, SUBSEP)
    area = pair[1]; symbol = pair[2]
    if ((area, symbol) in defines || !(symbol in lowest) || !(area in rank) || area in let) continue
    if (rank[lowest[symbol]] > rank[area]) {
      print "  " area " uses " symbol " (defined in " lowest[symbol] ")"
      bad = 1
    }
  }
  exit bad
}' >"$stamp.found" || {
  echo "An area may use only what it or the areas before it define; these are defined only in later areas:" >&2
  sort "$stamp.found" | c++filt >&2
  rm -f "$stamp.found"
  exit 1
}
rm -f "$stamp.found"
touch "$stamp"
