#!/usr/bin/env bash
# Completes partial command lines with the completions written from the programs' --help, in bash
# (through bash-completion, as an interactive shell loads them) or in fish, and checks the words
# offered. Completing "--" must offer exactly the long options of the program's --help.
# Usage: shell-completion-test.sh bash|fish COMPLETIONS_DIR SORVANE_CLI SORVANE_STANDIN
set -euo pipefail
shell=$1
completions=$2
declare -A programs=([sorvane-cli]=$3 [sorvane-standin]=$4)

bash_completion=/usr/share/bash-completion/bash_completion
if [[ $shell == bash && ! -f $bash_completion ]]; then
  echo "FAIL: $bash_completion is missing: install the package bash-completion" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/catalogue.txt"

# Prints the words the shell offers for LINE, one a line, sorted.
offers_bash() {
  local line=$1 program=${1%% *}
  bash --norc --noprofile -c '
    source "$1"
    source "$2"
    read -ra COMP_WORDS <<<"$3"
    [[ $3 != *" " ]] || COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$3 COMP_POINT=${#3}
    registered=$(complete -p "$4") || exit 1
    function=${registered#*-F }
    "${function%% *}" "$4" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}"
  ' _ "$bash_completion" "$completions/bash/$program" "$line" "$program" | sort
}
offers_fish() {
  local line=$1 program=${1%% *}
  fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$completions/fish/$program.fish" "$line" |
    cut -f1 | sort
}

# A program without --help prints its usage as a usage error; in C, as the completions were written.
long_options() { { LC_ALL=C "$1" --help 2>&1 || true; } | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }

# Each case: the command line typed so far, then the words expected, one a line.
cases=(
  "sorvane-cli --form|--format"
  "sorvane-cli --fo|--force
--format"
  "sorvane-cli --format |aria2
json
links
m3u
report"
  "sorvane-cli --format j|json"
  "sorvane-cli --jobs |"
  "sorvane-cli --input $work/cat|$work/catalogue.txt"
  "sorvane-cli --download-archive $work/cat|$work/catalogue.txt"
  "sorvane-cli --wr|--write-playlist"
  "sorvane-cli --ou|--output"
  "sorvane-cli --output |"
  "sorvane-cli --so|--songs"
  "sorvane-cli --quiet --re|--retry-wait"
  "sorvane-cli |"
  "sorvane-standin --p|--port"
  "sorvane-standin --c|--catalogue
--connect-latency"
  "sorvane-standin --catalogue $work/cat|$work/catalogue.txt"
  "sorvane-standin --latency |"
)
for program in "${!programs[@]}"; do
  cases+=("$program --|$(long_options "${programs[$program]}")")
done

failures=0
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=${case#*|}
  offered=$("offers_$shell" "$line")
  if [[ "$offered" != "$expected" ]]; then
    echo "FAIL: $shell completes \"$line\" with:" >&2
    sed 's/^/  /' <<<"${offered:-(nothing)}" >&2
    echo "  instead of:" >&2
    sed 's/^/  /' <<<"${expected:-(nothing)}" >&2
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "$shell offers the expected words in ${#cases[@]} cases"
