#!/usr/bin/env bash
# Writes the bash, zsh and fish completions of a program from its --help, so that they offer exactly
# the long options the program has. An option's argument decides what is completed after it: a set
# written as a|b|c in the usage, or one value per description line ("--format json  one JSON
# object"), offers those values; FILE offers files, DIR directories, any other placeholder (N, MS)
# nothing.
# Usage: write-completions.sh PROGRAM NAME OUTPUT_DIR
#   writes OUTPUT_DIR/bash/NAME, OUTPUT_DIR/zsh/_NAME and OUTPUT_DIR/fish/NAME.fish
set -euo pipefail
program=$1
name=$2
output=$3

# A program that has no --help prints its usage as a usage error: read both streams, any status. In
# the C locale, so that the descriptions are the program's own English whoever builds it.
help=$(LC_ALL=C "$program" --help 2>&1 || true)

# One record a line, fields separated by the unit separator (a tab is whitespace to read, which would
# merge an empty field with the next):
#   option NAME ARGUMENT DESCRIPTION   ARGUMENT: empty, a placeholder, or "values"
#   value NAME VALUE DESCRIPTION
records=$(awk '
  function note(option) { if (!(option in known)) { known[option] = 1; order[++count] = option } }
  function note_value(option, value) {
    if ((option, value) in has_value) return
    has_value[option, value] = 1
    values[option] = values[option] " " value
  }
  # A description longer than a completion menu line keeps its first clause.
  function short(text) {
    if (length(text) > 60 && match(text, /[;:] /)) return substr(text, 1, RSTART - 1)
    return text
  }
  {
    line = $0
    if (match(line, /^ +--[a-z][a-z0-9-]*( [^ ]+)?  +/)) {
      column = RLENGTH
      split(substr(line, 1, RLENGTH), head, " ")
      option = substr(head[1], 3)
      note(option)
      key = option
      if (head[2] ~ /^[a-z0-9]+$/) { note_value(option, head[2]); key = option SUBSEP head[2] }
      description[key] = substr(line, column + 1)
      continued = key
    } else if (continued != "" && match(line, /^ +/) && RLENGTH == column) {
      description[continued] = description[continued] " " substr(line, column + 1)
    } else {
      continued = ""
    }
    rest = line
    while (match(rest, /--[a-z][a-z0-9-]*( [A-Z][A-Z_]*| [a-z0-9]+(\|[a-z0-9]+)+)?/)) {
      split(substr(rest, RSTART + 2, RLENGTH - 2), mention, " ")
      note(mention[1])
      if (mention[2] ~ /^[A-Z]/) placeholder[mention[1]] = mention[2]
      else if (mention[2] != "") {
        n = split(mention[2], set, "|")
        for (i = 1; i <= n; ++i) note_value(mention[1], set[i])
      }
      rest = substr(rest, RSTART + RLENGTH)
    }
  }
  END {
    for (i = 1; i <= count; ++i) {
      option = order[i]
      argument = (option in values) ? "values" : placeholder[option]
      printf "option\037%s\037%s\037%s\n", option, argument, short(description[option])
      n = split(substr(values[option], 2), set, " ")
      for (j = 1; j <= n; ++j) printf "value\037%s\037%s\037%s\n", option, set[j], short(description[option, set[j]])
    }
  }
' <<<"$help")
[[ -n "$records" ]] || { echo "$program --help names no long option" >&2; exit 1; }

# Quotes a word for bash and zsh: in single quotes, each quote written as '\''.
quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
# Quotes a word for fish, which reads \\ and \' inside single quotes.
fish_quote() {
  local word=${1//\\/\\\\}
  printf "'%s'" "${word//\'/\\\'}"
}

options=() arguments=() descriptions=()
declare -A value_lists=() zsh_values_of=() fish_values_of=()
while IFS=$'\037' read -r kind option field description; do
  if [[ $kind == option ]]; then
    options+=("$option") arguments+=("$field") descriptions+=("$description")
  else
    value_lists[$option]+=" $field"
    zsh_values_of[$option]+="  $(quote "$field${description:+:$description}")"$'\n'
    # fish reads the -a list as words: the value, a tab, then its description in double quotes.
    fish_description=${description//\\/\\\\} fish_description=${fish_description//\"/\\\"}
    fish_description=${fish_description//\$/\\\$}
    fish_values_of[$option]+=" $field${description:+\\t\"$fish_description\"}"
  fi
done <<<"$records"

function_name=_${name//-/_}

mkdir -p "$output/bash" "$output/zsh" "$output/fish"

{
  echo "# bash completion for $name, written from $name --help when $name was built."
  echo "$function_name() {"
  echo '  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}'
  echo '  case $previous in'
  for i in "${!options[@]}"; do
    option=${options[i]}
    case ${arguments[i]} in
      '') continue ;;
      values) completion="mapfile -t COMPREPLY < <(compgen -W $(quote "${value_lists[$option]# }") -- \"\$current\")" ;;
      FILE) completion='compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$current")' ;;
      DIR) completion='compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$current")' ;;
      *) completion='COMPREPLY=()' ;;
    esac
    echo "    --$option) $completion; return ;;"
  done
  echo '  esac'
  echo '  COMPREPLY=()'
  echo "  [[ \$current == -* ]] && mapfile -t COMPREPLY < <(compgen -W $(quote "${options[*]/#/--}") -- \"\$current\")"
  echo '  return 0'
  echo '}'
  echo "complete -F $function_name $name"
} >"$output/bash/$name"

{
  echo "#compdef $name"
  echo "# zsh completion for $name, written from $name --help when $name was built."
  zsh_arguments=()
  for i in "${!options[@]}"; do
    option=${options[i]}
    description=${descriptions[i]//\\/\\\\} description=${description//[/\\[} description=${description//]/\\]}
    zsh_argument="--$option${description:+[$description]}"
    case ${arguments[i]} in
      '') ;;
      values)
        echo "local -a ${option//-/_}_values=("
        printf '%s' "${zsh_values_of[$option]}"
        echo ")"
        zsh_argument+=":$option:{_describe $option ${option//-/_}_values}" ;;
      FILE) zsh_argument+=":FILE:_files" ;;
      DIR) zsh_argument+=":DIR:_files -/" ;;
      *) zsh_argument+=":${arguments[i]}: " ;;
    esac
    zsh_arguments+=("$(quote "$zsh_argument")")
  done
  printf '_arguments'
  printf ' \\\n  %s' "${zsh_arguments[@]}"
  echo
} >"$output/zsh/_$name"

{
  echo "# fish completion for $name, written from $name --help when $name was built."
  echo "# File names only after an option that takes a FILE or a DIR."
  echo "complete -c $name -f"
  for i in "${!options[@]}"; do
    option=${options[i]}
    line="complete -c $name -l $option"
    case ${arguments[i]} in
      '') ;;
      values) line+=" -x -a $(fish_quote "${fish_values_of[$option]# }")" ;;
      FILE) line+=" -r -F" ;;
      DIR) line+=" -x -a '(__fish_complete_directories (commandline -ct))'" ;;
      *) line+=" -x" ;;
    esac
    [[ -z ${descriptions[i]} ]] || line+=" -d $(fish_quote "${descriptions[i]}")"
    echo "$line"
  done
} >"$output/fish/$name.fish"
