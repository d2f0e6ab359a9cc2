#!/usr/bin/env bash
# Fails when a source file includes a header of a folder in a higher layer. The layers, low to
# high, are those of docs/ARCHITECTURE.md ("Layers"); change both together. Folders named on
# one line form one layer and may include each other. A folder's tests/ belong to its layer.
# fuzz/ and tools/ sit above every layer: they may include anything, nothing includes them.
# Two folders never include each other, not even within one layer: between two folders the
# includes run one way. A pattern of the list counts as one folder here (the folders of calc/*
# use each other, as one subsystem's parts do), and so does each top folder (ui as a whole
# against exchange).
#   tools/check_layers.sh    prints each offending include as file:line and exits 1
set -euo pipefail
set -f  # the folder patterns below are not file-name globs
cd "$(dirname "$0")/.."

LAYERS=(
  "platform"
  "core"
  "geometry"
  "plan_geometry"
  "edit"
  "datafile"
  "report_engine"
  "calc/*"
  "print"
  "report"
  "ui/common"
  "exchange ui/*"
  "shell"
  "app"
  "sub/*"
)
CONSUMERS="fuzz tools"

# FOLDER := the folder whose layer a path in folder $1 belongs to (tests/ is its parent's).
folder_of() {
  local dir=$1
  dir=${dir%%/tests/*}
  dir=${dir%/tests}
  FOLDER=$dir
}

# RANK, LAYER := the layer of folder $1; RANK -1 when it has none. Consumers rank above all.
# UNIT := the pattern of the list that the folder matched (the first one, low to high).
layer_of() {
  local folder=$1 i pattern prefix
  RANK=-1
  LAYER=""
  UNIT=$folder
  for pattern in $CONSUMERS; do
    if [[ $folder == "$pattern" || $folder == "$pattern"/* ]]; then
      RANK=${#LAYERS[@]}
      LAYER=$pattern
      UNIT=$pattern
      return
    fi
  done
  for i in "${!LAYERS[@]}"; do
    for pattern in ${LAYERS[$i]}; do
      if [[ $pattern == */\* ]]; then
        prefix=${pattern%/\*}
        [[ $folder == "$prefix"/* && $folder != "$prefix"/*/* ]] || continue
      else
        [[ $folder == "$pattern" ]] || continue
      fi
      RANK=$i
      LAYER=${LAYERS[$i]// /, }
      UNIT=$pattern
      return
    done
  done
}

# The top folders that hold sources.
declare -A roots=()
for entry in "${LAYERS[@]}" $CONSUMERS; do
  for pattern in $entry; do roots[${pattern%%/*}]=1; done
done
dirs=()
for r in "${!roots[@]}"; do [ -d "$r" ] && dirs+=("$r"); done

mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort)

failures=0
declare -A seen=()
# The first include from one folder (UNIT) into another, by "from>to": the folder cycles are
# looked for among these once every include is known.
declare -A edges=()
for f in "${files[@]}"; do
  folder_of "${f%/*}"
  layer_of "$FOLDER"
  if ((RANK < 0)) && [ -z "${seen[$FOLDER]:-}" ]; then
    seen[$FOLDER]=1
    echo "$f: folder $FOLDER has no layer in tools/check_layers.sh" >&2
    failures=$((failures + 1))
  fi
done

# Both forms of include count: "x/y.h" and <x/y.h> (the source root is an include path, so both
# compile). A quoted name is looked for beside the including file first, as the compiler does,
# so "../report/x.h" is the folder it leads to.
include_re='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'
checked=0
while IFS= read -r hit; do
  [[ $hit =~ $include_re ]] || continue
  file=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]} form=${BASH_REMATCH[3]} target=${BASH_REMATCH[4]}
  if [[ $form == '"' ]]; then
    # A name without a folder is beside the file that includes it.
    [[ $target == */* ]] || continue
    if [[ $target == ../* || $target == ./* ]]; then
      target=$(realpath -m --relative-to=. "${file%/*}/$target")
      [[ $target != ../* ]] || continue  # outside the tree
    fi
  fi
  # Headers from outside the tree (a library's own folder) are no layer's.
  [[ $target == */* ]] || continue
  [ -n "${roots[${target%%/*}]:-}" ] || continue
  checked=$((checked + 1))
  folder_of "${file%/*}"
  layer_of "$FOLDER"
  from_rank=$RANK from_layer=$LAYER from_unit=$UNIT
  ((from_rank >= 0)) || continue  # reported above
  folder_of "${target%/*}"
  layer_of "$FOLDER"
  if [[ $from_unit != "$UNIT" && -z ${edges["$from_unit>$UNIT"]:-} ]]; then
    edges["$from_unit>$UNIT"]="$file:$line: includes $target"
  fi
  # The top folders too: exchange may not include ui/common while ui/planedit includes exchange.
  from_top=${from_unit%%/*} to_top=${UNIT%%/*}
  if [[ $from_top != "$to_top" && -z ${edges["$from_top>$to_top"]:-} ]]; then
    edges["$from_top>$to_top"]="$file:$line: includes $target"
  fi
  if ((RANK < 0)); then
    echo "$file:$line: includes $target, whose folder $FOLDER has no layer" >&2
    failures=$((failures + 1))
  elif ((from_rank < ${#LAYERS[@]} && RANK > from_rank)) ||
       ((from_rank < ${#LAYERS[@]} && RANK == ${#LAYERS[@]})); then
    echo "$file:$line: layer $from_layer includes $target of the higher layer $LAYER" >&2
    failures=$((failures + 1))
  fi
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" || true)

# Folder cycles: each pair once, the two includes that close it named.
for edge in "${!edges[@]}"; do
  from=${edge%%>*} to=${edge#*>}
  [[ $from < $to ]] || continue
  back=${edges["$to>$from"]:-}
  [ -n "$back" ] || continue
  echo "folders $from and $to include each other:" >&2
  echo "  ${edges[$edge]}" >&2
  echo "  $back" >&2
  failures=$((failures + 1))
done

if ((failures)); then
  echo "check_layers: $failures include(s) or folder cycle(s) against the layer order (docs/ARCHITECTURE.md, Layers)" >&2
  exit 1
fi
echo "check_layers: ${#files[@]} files, $checked includes of the tree's folders, none upward, no two folders include each other"
