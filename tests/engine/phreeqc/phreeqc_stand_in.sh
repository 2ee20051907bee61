#!/bin/sh
# Stands in for PHREEQC 3.8.9 in the tests, behaving as the real program does where the
# backend depends on it (the files in phreeqc_samples/ show what the real one writes):
# - started without arguments (the probe), it asks for an input file name on standard error
#   for ever;
# - it names its files and shows its banner on standard error, and writes an empty
#   phreeqc.log in its working directory;
# - a file it cannot open (input, output or database) makes it print
#   "ERROR: Cannot open file, <name>." and ask for another name, for ever, since standard
#   input gives none;
# - the output file starts with the names of the three files and echoes the keyword lines of
#   the database, each indented by a tab.
# Then it runs the input file as a shell script in its working directory, so each test's input
# says what this run writes, prints and how it ends, with these commands:
#   input_error TEXT [LINE] an error PHREEQC finds in its input: "ERROR: TEXT", and
#                           "ERROR: LINE" for the input line it is about, on standard error
#                           and in the output file;
#   warning TEXT [MORE]     a warning: "WARNING: TEXT" at the first column and MORE on the next
#                           line indented by a tab, on standard error and in the output file;
#   simulation              the heading of the next simulation in the output file;
#   echo_input              each line of standard input echoed into the output file, indented
#                           by a tab, as PHREEQC echoes what it reads;
#   title TEXT              the TITLE block of the output file;
#   write_output            standard input copied into the output file as it is;
#   selected_output FILE [HEADER...]  the selected output PHREEQC creates once it reads
#                           SELECTED_OUTPUT, holding the header when one is given (cells
#                           right-aligned in 12 characters, each followed by a tab); a file
#                           that cannot be created is an input error;
#   punch FILE CELL...      one row of that selected output, in the same layout, each cell
#                           as given: PHREEQC writes a value that is no finite number as the C
#                           library prints it (inf, -inf, nan, -nan on Linux);
#   include FILE            INCLUDE$: a file that cannot be opened stops the run with exit
#                           status 1 and no prompt; one that can is run in place;
#   run_seconds S           the time the end of the run reports (0.01 unless given).
# After an input error the run ends as PHREEQC's does: "ERROR: Calculations terminating due to
# input errors." and "Stopping." on standard error and in the output file, and the number of
# errors modulo 256 as the exit status. Only shell built-ins are used, so it also runs with an
# empty PATH.

ask_for_ever() {  # kind of file, the name that could not be opened
  while :; do
    [ -n "$2" ] && printf 'ERROR: Cannot open file, %s.\n' "$2" >&2
    printf 'Name of %s file?\n' "$1" >&2
    if [ -n "$2" ]; then printf 'Default: %s\n\n' "$2" >&2; else printf 'No name defined.\n' >&2; fi
  done
}

if [ "$#" -eq 0 ]; then
  ask_for_ever input ""
fi
printf 'Input file: %s\n\nOutput file: %s\n\n' "$1" "$2" >&2
[ -r "$1" ] && [ -f "$1" ] || ask_for_ever input "$1"
printf "" 2>/dev/null > "$2" || ask_for_ever output "$2"
[ -r "$3" ] && [ -f "$3" ] || { printf '\n' >&2; ask_for_ever database "$3"; }
printf 'Database file: %s\n\n' "$3" >&2
printf '   Input file: %s\n  Output file: %s\nDatabase file: %s\n\n' "$1" "$2" "$3" > "$2"
printf -- '------------------\nReading data base.\n------------------\n\n' >> "$2"
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    *[!A-Z0-9_]*) ;;
    [A-Z]*) printf '\t%s\n' "$line" >> "$2" ;;
  esac
done < "$3"
: > phreeqc.log
printf '%s\n' \
  '               ____________________________________________' \
  '              |                                            |' \
  '              |             * PHREEQC_3.8.9 *              |' \
  '              |                                            |' \
  '              |      A hydrogeochemical transport model    |' \
  '              |                                            |' \
  '              |                    by                      |' \
  '              |       D.L. Parkhurst and C.A.J. Appelo     |' \
  '              |                                            |' \
  '              |              October 13, 2025              |' \
  '              |____________________________________________|' \
  '' '' >&2
printf '%-80s\n' 'Initializing...' >&2

input_errors=0
input_error() {  # the message, and the input line it is about when given
  printf 'ERROR: %s\n' "$1" >&2
  printf 'ERROR: %s\n' "$1" >> "$output_file"
  if [ "$#" -gt 1 ]; then
    printf 'ERROR: %s\n' "$2" >&2
    printf 'ERROR: %s\n' "$2" >> "$output_file"
  fi
  input_errors=$((input_errors + 1))
}

use_database() {  # a DATABASE keyword at the top of the input: this file is read instead
  printf '   Input file: %s\n  Output file: %s\nDatabase file: %s\n\n' "$input_file" "$output_file" "$1" > "$output_file"
  printf 'WARNING: DATABASE keyword is used; database file on the command line is ignored.\n' >> "$output_file"
}

warning() {
  printf 'WARNING: %s\n' "$1" >> "$output_file"
  printf 'WARNING: %s\n' "$1" >&2
  if [ "$#" -gt 1 ]; then
    printf '\t%s\n' "$2" >> "$output_file"
    printf '\t%s\n' "$2" >&2
  fi
  printf '\n' >&2
}

simulation_count=0
simulation() {
  simulation_count=$((simulation_count + 1))
  printf -- '------------------------------------\nReading input data for simulation %s.\n' "$simulation_count" >> "$output_file"
  printf -- '------------------------------------\n\n' >> "$output_file"
}

echo_input() {
  while IFS= read -r line || [ -n "$line" ]; do printf '\t%s\n' "$line"; done >> "$output_file"
}

title() {
  printf -- '-----\nTITLE\n-----\n\n %s\n\n' "$1" >> "$output_file"
}

write_output() {
  while IFS= read -r line || [ -n "$line" ]; do printf '%s\n' "$line"; done >> "$output_file"
}

selected_output() {
  file=$1
  shift
  if ! printf "" 2>/dev/null > "$file"; then
    input_error "Can\`t open file, $file."
    return
  fi
  [ "$#" -gt 0 ] && punch "$file" "$@"
}

punch() {
  file=$1
  shift
  for cell in "$@"; do printf '%12s\t' "$cell"; done >> "$file"
  printf '\n' >> "$file"
}

run_script() {  # `.` looks a name without a slash up on the PATH
  case $1 in
    */*) . "$1" ;;
    *) . "./$1" ;;
  esac
}

include() {
  if [ -r "$1" ] && [ -f "$1" ]; then
    run_script "$1"
    return
  fi
  printf '\n' >> "$output_file"
  printf '***********  Could not open include file %s.\n             Please, write the full path to this file. ***********\n\nStopping.\n' "$1" >> "$output_file"
  printf '***********  Could not open include file %s.\n             Please, write the full path to this file. ***********\n\nStopping.\n' "$1" >&2
  exit 1
}

seconds=0.01
run_seconds() { seconds=$1; }

input_file=$1
output_file=$2
# Run where the script's own "$1" "$2" "$3" are the three files.
case $1 in
  */*) . "$1" ;;
  *) . "./$1" ;;
esac

if [ "$input_errors" -gt 0 ]; then
  printf 'ERROR: Calculations terminating due to input errors.\nStopping.\n' >&2
  printf 'ERROR: Calculations terminating due to input errors.\nStopping.\n' >> "$output_file"
  exit $((input_errors % 256))
fi
# The next simulation finds nothing to read, and the run ends.
simulation
ended="End of Run after $seconds Seconds."
rule=
rest=$ended
while [ -n "$rest" ]; do rule="$rule-"; rest=${rest#?}; done
printf '%s\n%s\n%s\n\n' "$rule" "$ended" "$rule" >> "$output_file"
printf '\n%s\n' "$ended" >&2
