#!/usr/bin/env bash
# readme_test.sh <ovm> <source folder>: does what the README shows a modeller, in a scratch
# folder on copies of the examples (examples/ must be left as it was), runs a small model for
# each limit the README lists, asserting that the limit holds, and holds the rows of the models
# in steps/ to what the README says a time-driven run gives, whatever its step or not.
set -uo pipefail
ovm=$1
root=$2
limits=$root/tests/readme/limits
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect <status> <ovm arguments...>: runs ovm in the scratch folder; its output is kept in
# $work/.out and $work/.err for `has` and `lacks`.
expect() {
  local want=$1
  shift
  (cd "$work" && "$ovm" "$@" >.out 2>.err)
  local got=$?
  [ "$got" = "$want" ] || fail "ovm $* exited $got, expected $want; stderr: $(cat "$work/.err")"
}
has() { grep -qF -- "$2" "$work/$1" || fail "$1 of the last command lacks: $2"; }
lacks() { if grep -qiF -- "$2" "$work/$1"; then fail "$1 of the last command holds: $2"; fi; }
# The last value of a results file's last row.
last_value() { sed -n '/"rows"/,/"diagnostics"/p' "$work/$1" | tail -n 4 | head -n 1; }
# The number of rows of a results file: each row opens on a line of its own at this depth.
rows_of() { grep -c '^    \[$' "$work/$1"; }
# column_of <results file> <n>: the n-th value of every row, one a line.
column_of() {
  awk -v n="$2" '/"rows"/ { r = 1; next } /"diagnostics"/ { r = 0 }
    r && /^    \[$/ { i = 0; next } r && /^      / { i++; if (i == n) { v = $1; sub(/,$/, "", v); print v } }' "$work/$1"
}

# table_of <results file>: every row on a line of its own, its cells separated by tabs.
table_of() {
  awk '/"rows"/ { r = 1; next } /"diagnostics"/ { r = 0 }
    r && /^    \[$/ { row = ""; next } r && /^    \]/ { print row; next }
    r && /^      / { v = $1; sub(/,$/, "", v); row = row (row == "" ? "" : "\t") v }' "$work/$1"
}

# units_table <unit registry header>: one README table row per dimension of the registry, in its
# order: the dimension's name and its units, the base unit first.
units_table() {
  awk '
    /constexpr auto [a-z_]+_units = / { name = $4; units[name] = ""; reading = 1; sub(/.*_units = /, "") }
    reading { line = $0
      while (match(line, /\{"[^"]*"/)) {
        u = substr(line, RSTART + 2, RLENGTH - 3); units[name] = units[name] (units[name] == "" ? "" : ", ") "`" u "`"
        line = substr(line, RSTART + RLENGTH) }
      if ($0 ~ /\}\);/) reading = 0; next }
    /constexpr auto dimension_table = / { table = 1; next }
    table && /^\}\);/ { table = 0 }
    table && match($0, /\{"[a-z_]+", [^,]+, [a-z_]+\}/) {
      split(substr($0, RSTART + 1, RLENGTH - 2), f, ", "); d = f[1]; gsub(/"/, "", d); print "| " d " | " units[f[3]] " |" }
  ' "$1"
}

before=$(cd "$root/examples" && ls -A)
cp "$root"/examples/* "$work"/

# The walkthrough.
expect 0 check cr_reduction_rayleigh.ovm two_source_mixing.ovm cr_reduction_database.ovm lake_evaporation.ovm
has .out "no diagnostics"
expect 1 check identify_cr_process.ovm
has .out "[OV005]"
has .out "admit it with \`--profile identification\`"
expect 0 check --profile identification identify_cr_process.ovm
expect 0 check --profile extended cr_reduction_speciation.ovm
expect 0 parse --json two_source_mixing.ovm
expect 0 fmt --check $(cd "$work" && ls *.ovm)
expect 0 explain OV213
expect 0 --help
for model in cr_reduction_rayleigh two_source_mixing cr_reduction_database lake_evaporation; do
  expect 0 build $model.ovm
  expect 0 run $model.ovmir.json
  has .out "$model.results.json"
done
(cd "$work" && "$root/scripts/results_table.sh" cr_reduction_rayleigh.results.json 3 >table) ||
  fail "results_table.sh failed"
grep -qF "48 rows; 0 diagnostics" "$work/table" || fail "the results table is: $(cat "$work/table")"
expect 0 run cr_reduction_database.ovmir.json
has .err "[OV000] standard for 53Cr/52Cr taken from NIST SRM 979 certificate (cr_isotopes)"
has .err "[OV000] Reduction on 53Cr/52Cr: factor from Kinetic Cr(VI) reduction series"
has .err "[OV300] Reduction on 53Cr/52Cr: \`Kinetic Cr(VI) reduction series\` was measured within 288.15 to 298.15 K, pH 6 to 7.5 and is applied outside it"
# A database standard whose value is written as text is left out, and the run says so first.
cp "$work/cr_isotopes.ovdb" "$work/cr_isotopes.ovdb.kept"
sed -i 's/^value = 0.113386$/value = "0.113386"/' "$work/cr_isotopes.ovdb"
expect 1 run cr_reduction_database.ovmir.json
[ "$(head -n 1 "$work/.err")" = "[OV111] cr_isotopes.ovdb: standard entry 1 is left out: its \`value\` is not a number" ] ||
  fail "a standard written as text: $(cat "$work/.err")"
has .err "[OV402] no standard for 53Cr/52Cr"
mv "$work/cr_isotopes.ovdb.kept" "$work/cr_isotopes.ovdb"
# A source handed to run says what run takes.
expect 1 run cr_reduction_rayleigh.ovm
has .err "help: run takes the lowered model that ovm build writes (ovm build cr_reduction_rayleigh.ovm writes cr_reduction_rayleigh.ovmir.json)"
# The CSV one-liner keeps each column's unit in its header.
if command -v python3 >/dev/null; then
  (cd "$work" && python3 -c 'import csv,json,sys; r=json.load(open(sys.argv[1])); w=csv.writer(sys.stdout); w.writerow(c["name"] + " (" + c["unit"] + ")" for c in r["columns"]); w.writerows(r["rows"])' cr_reduction_rayleigh.results.json >m.csv)
  head -n 1 "$work/m.csv" | tr -d '\r' | grep -qxF 'time (s),Aquifer.Cr(VI) (mol/kgw),Aquifer.Cr(VI).delta53Cr (permil),Aquifer.Cr(III).delta53Cr (permil)' ||
    fail "the CSV header is $(head -n 1 "$work/m.csv")"
fi
# A law's factor recorded through a parameter: Majoube's alpha at 20 C, the same water left.
sed -e 's|^CONDITIONS$|PARAMETERS\n    alpha_vapour = exp((2.0667 + 415.6 / T - 1137000 / T^2) / 1000)\n\nCONDITIONS|' \
  -e 's|1000ln_alpha = .*|alpha = alpha_vapour|' -e 's|^    variable Lake.H2O(g).delta18O$|&\n    variable alpha_vapour|' \
  "$work/lake_evaporation.ovm" >"$work/lake_alpha.ovm"
expect 0 build lake_alpha.ovm
expect 0 run lake_alpha.ovmir.json
case "$(last_value lake_alpha.results.json)" in
  "      0.99030"*) ;;
  *) fail "the recorded alpha is $(last_value lake_alpha.results.json)" ;;
esac
diff <(sed -n '/"rows"/,$p' "$work/lake_evaporation.results.json" | grep -c '3.88197') \
  <(sed -n '/"rows"/,$p' "$work/lake_alpha.results.json" | grep -c '3.88197') >/dev/null ||
  fail "the law through a parameter changed the water left"
# A parameter's column is in the base unit of the unit its value is written with: 0.05 1/d in 1/s.
sed -e 's|^    variable alpha_vapour$|&\n    variable year\n    variable k_day|' -e 's|^PARAMETERS$|&\n    k_day = 0.05 1/d\n    year = 1 a|' \
  "$work/lake_alpha.ovm" >"$work/lake_k.ovm"
expect 0 build lake_k.ovm
expect 0 run lake_k.ovmir.json
grep -A4 '"name": "k_day"' "$work/lake_k.results.json" | grep -qF '"unit": "1/s"' ||
  fail "the column of k = 0.05 1/d is $(grep -A4 '"name": "k_day"' "$work/lake_k.results.json" | tr -d '\n')"
grep -A4 '"name": "alpha_vapour"' "$work/lake_k.results.json" | grep -qF '"unit": "1"' ||
  fail "the column of a parameter without a unit is $(grep -A4 '"name": "alpha_vapour"' "$work/lake_k.results.json" | tr -d '\n')"
[ "$(column_of lake_k.results.json 5 | tail -n 1)" = "31557600.0" ] ||
  fail "1 a is $(column_of lake_k.results.json 5 | tail -n 1) s, not 365.25 days"
grep -A4 '"name": "year"' "$work/lake_k.results.json" | grep -qF '"unit": "s"' || fail "the column of 1 a is not in s"
# An expression is in the base unit of the statement that reads it: a rate constant in 1/s.
sed -e 's|^    k_reduction = 0.05 1/d$|&\n    k_used = k_reduction * 1|' -e 's|^    constant k_reduction$|    constant k_used|' \
  -e 's|^    variable Aquifer.Cr(III).delta53Cr$|&\n    variable k_used|' "$work/cr_reduction_rayleigh.ovm" >"$work/rate_expression.ovm"
expect 0 build rate_expression.ovm
expect 0 run rate_expression.ovmir.json
grep -A4 '"name": "k_used"' "$work/rate_expression.results.json" | grep -qF '"unit": "1/s"' ||
  fail "the column of a rate constant's expression is $(grep -A4 '"name": "k_used"' "$work/rate_expression.results.json" | tr -d '\n')"
case "$(last_value lake_k.results.json)" in
  "      5.787037037037"*) ;;
  *) fail "k = 0.05 1/d was recorded as $(last_value lake_k.results.json)" ;;
esac
# Relative mode: the ratio without a standard and no STANDARD block checks and runs, with the
# same numbers as the absolute model in permil (relative).
sed -e 's|^    mode absolute$|    mode relative|' -e 's|^    ratio 53Cr/52Cr standard NIST979$|    ratio 53Cr/52Cr|' \
  -e '/^STANDARD$/,/^$/d' "$work/cr_reduction_rayleigh.ovm" >"$work/relative.ovm"
grep -q '^STANDARD' "$work/relative.ovm" && fail "the relative model kept its STANDARD block"
expect 0 check relative.ovm
has .out "no diagnostics"
expect 0 build relative.ovm
expect 0 run relative.ovmir.json
has relative.results.json '"unit": "permil (relative)"'
diff <(sed -n '/"rows"/,/"diagnostics"/p' "$work/relative.results.json") \
  <(sed -n '/"rows"/,/"diagnostics"/p' "$work/cr_reduction_rayleigh.results.json") >/dev/null ||
  fail "the relative deltas differ from the absolute ones"
# Keeping the standard's name there, without a STANDARD block, is OV106, whose help says to drop it.
sed 's|^    ratio 53Cr/52Cr$|    ratio 53Cr/52Cr standard NIST979|' "$work/relative.ovm" >"$work/relative_named.ovm"
expect 1 check relative_named.ovm
has .out "[OV106]"
has .out "help: a relative ratio needs no standard: write \`ratio 53Cr/52Cr\` without one"

# The process types the README lists are those of the schema's table, in byte order.
types=$(sed -n '/process_type_values = /,/});/p' "$root/src/sema/schema/property_table.hpp" |
  grep -o '"[a-z_]*"' | tr -d '"' | LC_ALL=C sort | paste -sd, | sed 's/,/, /g')
[ -n "$types" ] || fail "found no process types in the schema"
tr '\n' ' ' <"$root/README.md" | tr -s ' ' | grep -qF "PROCESS \`type\` is one of $types (" ||
  fail "the README does not list the process types $types"
printf 'PROCESS P\n    type reductoin\n    reactant Cr(VI)\n    product Cr(III)\n' >"$work/process_type.ovm"
expect 1 check process_type.ovm
has .out "did you mean \`reduction\`?"

# The units the README lists by dimension are the unit registry's, row for row.
diff <(units_table "$root/src/sema/schema/unit_registry.hpp") \
  <(sed -n '/^| dimension | units |$/,/^$/p' "$root/README.md" | sed '1,2d;/^$/d') >/dev/null ||
  fail "the README's units differ from the registry's: $(diff <(units_table "$root/src/sema/schema/unit_registry.hpp") \
    <(sed -n '/^| dimension | units |$/,/^$/p' "$root/README.md" | sed '1,2d;/^$/d'))"

# Mixing weights each delta by the element's amount: (0.3 * 1.2 * 0.9 + 0.7 * 0.2 * 1.3) / 0.5.
awk -v d="$(last_value two_source_mixing.results.json)" 'BEGIN { w = 1.012; exit !(d - w < 1e-9 && w - d < 1e-9) }' ||
  fail "the estuary's delta53Cr is $(last_value two_source_mixing.results.json), not 1.012"

# The README's loop over extents gives one row per extent, the 0.6 one that of the example.
# (the loop prints each last row with python3, as the CSV one-liner does).
if command -v python3 >/dev/null; then
  loop=$(sed -n '/^for extent in /,/^done$/p' "$root/README.md")
  [ -n "$loop" ] || fail "the README shows no loop over extents"
  (cd "$work" && PATH="$(dirname "$ovm"):$PATH" bash -c "$loop" >curve) || fail "the loop over extents failed"
  awk -v at_06="$(column_of lake_evaporation.results.json 2 | tail -n 1)" '
    { if (NF != 4 || $1 - 0.1 * NR > 1e-12 || 0.1 * NR - $1 > 1e-12 || $2 - 55.5 * (1 - $1) > 1e-9 || 55.5 * (1 - $1) - $2 > 1e-9) bad = 1
      if (NR > 1 && $3 <= last) bad = 1; last = $3
      if ($1 == 0.6 && $3 != at_06) bad = 1 }
    END { exit bad || NR != 9 }' "$work/curve" || fail "the curve over extents is: $(cat "$work/curve")"
fi

# The PHREEQC example asks for the full value.
awk '/^SELECTED_OUTPUT/ { s = 1; next } /^[A-Z]/ { s = 0 } s && $1 == "-high_precision" && $2 == "true" { found = 1 } END { exit !found }' \
  "$root/examples/cr_speciation.pqi" || fail "cr_speciation.pqi does not ask for -high_precision true"

after=$(cd "$root/examples" && ls -A)
[ "$before" = "$after" ] || fail "examples/ changed: $(diff <(echo "$before") <(echo "$after"))"

# The limits.
cp "$limits"/*.ovm "$work"/
expect 0 build --profile identification identify_cr_process.ovm
expect 1 run identify_cr_process.ovmir.json
has .err "[OV401] capability \`identify\` is not provided by this engine"
for block in law rayleigh adsorption exchange; do
  expect 0 check --profile extended ${block}_block.ovm
  lacks .out "error"
  expect 0 build --profile extended ${block}_block.ovm
  expect 1 run ${block}_block.ovmir.json
  has .err "[OV401] capability \`$block\` is not provided by this engine"
done

expect 0 build step_limit.ovm
expect 1 run step_limit.ovmir.json
has .err "[OV301]"
[ "$(rows_of step_limit.results.json)" = 0 ] || fail "a run over the step limit recorded rows"

expect 0 build extent_every.ovm
expect 0 run extent_every.ovmir.json
[ "$(rows_of extent_every.results.json)" = 2 ] || fail "an extent run recorded $(rows_of extent_every.results.json) rows, not its first and last"

# check warns at each statement the chosen progress does not read, and passes the model.
expect 0 check extent_every.ovm
has .out "warning[OV306]"
has .out "extent_every.ovm:31:5"
has .out "1 warning(s)"
expect 0 check extent_run_given_time_statements.ovm
has .out "extent_run_given_time_statements.ovm:12:10"
has .out "extent_run_given_time_statements.ovm:18:5"
has .out "extent_run_given_time_statements.ovm:19:5"
has .out "3 warning(s)"
expect 0 check time_run_given_an_extent.ovm
has .out "time_run_given_an_extent.ovm:10:5"
has .out "1 warning(s)"
expect 0 check phase_not_read.ovm
has .out "phase_not_read.ovm:24:5"
has .out "1 warning(s)"

expect 0 check export.ovm
lacks .out "export"
expect 0 build export.ovm
lacks .err "export"
expect 0 run export.ovmir.json
lacks .err "export"
[ -z "$(find "$work" -name 'export.csv')" ] || fail "an EXPORT block wrote its file"

for model in second_order monod law_file; do
  expect 1 check $model.ovm
  has .out "[OV201]"
  expect 1 build $model.ovm
  [ ! -e "$work/$model.ovmir.json" ] || fail "build wrote $model.ovmir.json, which the run cannot apply"
done

# 1000 ln alpha = -T / 100 over half the Cr(VI): at 300 K the Cr(VI) left is at
# 1000.5 * 0.5^(exp(-0.003) - 1) - 1000 = 2.5795 permil; at the aquifer's 350 K it would be 2.9.
expect 0 build law_reads_conditions_temperature.ovm
expect 0 run law_reads_conditions_temperature.ovmir.json
grep -q '^      2\.5795' "$work/law_reads_conditions_temperature.results.json" ||
  fail "the law did not read the CONDITIONS temperature: $(grep -A2 '"rows"' "$work/law_reads_conditions_temperature.results.json")"

# 8 umol/kgw, half of it moved from 1 L into 1000 L: the big reservoir gains 4 umol/kgw.
expect 0 build transfer_volumes.ovm
expect 0 run transfer_volumes.ovmir.json
[ "$(last_value transfer_volumes.results.json)" = "      4e-6" ] ||
  fail "a transfer moved $(last_value transfer_volumes.results.json), not the concentration"

# 28 mmol/kgw drained for a day at a constant written 1e-8 1/s: 0.028 - 1e-8 * 86400 mol/kgw.
expect 0 build zero_order_units.ovm
expect 0 run zero_order_units.ovmir.json
case "$(last_value zero_order_units.results.json)" in
  "      0.027136"*) ;;
  *) fail "a zero-order constant drained to $(last_value zero_order_units.results.json)" ;;
esac

# The same constant written per day: 0.5 mmol/kgw a day for a day.
sed 's|^    constant 1e-8 1/s$|    constant 0.0005 1/d|' "$work/zero_order_units.ovm" >"$work/zero_order_per_day.ovm"
expect 0 build zero_order_per_day.ovm
expect 0 run zero_order_per_day.ovmir.json
[ "$(last_value zero_order_per_day.results.json)" = "      0.0275" ] ||
  fail "a zero-order constant per day drained to $(last_value zero_order_per_day.results.json)"

# 0.5 mol/kgw a day against 28 mmol/kgw: the first step empties the pool and says nothing.
expect 0 build zero_order_overdrawn.ovm
expect 0 run zero_order_overdrawn.ovmir.json
[ "$(last_value zero_order_overdrawn.results.json)" = "      0.0" ] ||
  fail "an overdrawn step left $(last_value zero_order_overdrawn.results.json)"
grep -qF '"diagnostics": []' "$work/zero_order_overdrawn.results.json" || fail "an overdrawn step was noted"
# 0.5 mmol/kgw a day in 7 d steps drains the 28 mmol/kgw on day 56 to nothing, not to a rounding.
sed 's/^    constant 0.5 1\/d$/    constant 0.0005 1\/d/; s/^    step 1 d$/    step 7 d/; s/^    until time >= 1 d$/    until time >= 56 d/' \
  "$work/zero_order_overdrawn.ovm" >"$work/zero_order_drained.ovm"
expect 0 build zero_order_drained.ovm
expect 0 run zero_order_drained.ovmir.json
[ "$(last_value zero_order_drained.results.json)" = "      0.0" ] ||
  fail "steps that drain a pool left $(last_value zero_order_drained.results.json)"

# The nitrate and the water start at the reservoir's one delta18O; a second one is refused.
expect 0 build one_delta_per_reservoir.ovm
expect 0 run one_delta_per_reservoir.ovmir.json
first_row=$(sed -n '/"rows"/,/\]/p' "$work/one_delta_per_reservoir.results.json" | sed -n '3,4p' | tr -d ' ,' | sort -u)
[ "$first_row" = "-7.999999999999896" ] || fail "the two pools started at $first_row"
sed 's/^    delta18O -8$/&\n    delta18O 20/' "$work/one_delta_per_reservoir.ovm" >"$work/two_deltas.ovm"
expect 1 check two_deltas.ovm
has .out "[OV213]"

expect 1 check until_expression.ovm
has .out "the stop value must be a number"

# A standard's name is one standard of one ratio; a delta line takes no expression.
expect 1 check standard_name_for_two_ratios.ovm
has .out "the standard \`VSMOW\` is already given above"
has .out "give each ratio's standard a name of its own"
expect 1 check delta_expression.ovm
has .out "[OV202]"
sed 's|^    delta87Sr .*$|    delta87Sr -1.4755409378132134|' "$work/delta_expression.ovm" >"$work/delta_worked_out.ovm"
expect 0 check delta_worked_out.ovm

# Equilibrium fractionation over 20 days in steps of 1 d and of 10 d.
sed 's/^    step 1 d$/    step 10 d/' "$work/closed_per_step.ovm" >"$work/closed_per_ten_days.ovm"
expect 0 build closed_per_step.ovm
expect 0 run closed_per_step.ovmir.json
expect 0 build closed_per_ten_days.ovm
expect 0 run closed_per_ten_days.ovmir.json
[ "$(last_value closed_per_step.results.json)" != "$(last_value closed_per_ten_days.results.json)" ] ||
  fail "closed-system fractionation gave the same result for two steps"

# What a time-driven run gives whatever its step, and where it warns that its rows depend on it.
cp "$root"/tests/readme/steps/*.ovm "$work"/
# step_warning <the reasons>: the OV308 warning of the last run.
step_warning() { has .err "[OV308] the results depend on the step: $1 (run again with a smaller step to see by how much)"; }
# first_order_exact <results file>: k = 0.05 1/d, epsilon -3.4 permil: every row holds
# C0 e^(-kt), the Rayleigh delta at that f, and the product the rest of the chromium.
first_order_exact() {
  table_of "$1" | awk '
    function off(a, b, within) { return (a - b > within || b - a > within) }
    NR == 1 { c0 = $2; d0 = $3; next }
    { f = exp(-0.05 / 86400 * $1); left = (d0 + 1000) * f ^ (0.9966 - 1) - 1000; made = (d0 - f * left) / (1 - f)
      if (off($2, c0 * f, 1e-12 * c0) || off($3, left, 1e-9) || off($4, made, 1e-8)) { print "at " $1 " s: " $0; bad = 1 } }
    END { exit bad }'
}
for step in "0.1 d" "10 d"; do
  sed "s|^    step 10 d$|    step $step|" "$work/first_order.ovm" >"$work/first_order_by_step.ovm"
  expect 0 build first_order_by_step.ovm
  expect 0 run first_order_by_step.ovmir.json
  lacks .err "OV308"
  first_order_exact first_order_by_step.results.json || fail "a first-order drain in steps of $step left its closed form"
done
[ "$(rows_of first_order_by_step.results.json)" = 5 ] || fail "steps of 10 d to 32 d recorded $(rows_of first_order_by_step.results.json) rows"
# A thousand steps of 0.032 d stay within the closed form's tolerance, and end on 32 d after a
# thousand steps: added up, the steps would fall 2e-8 s short and take one more.
sed "s|^    step 10 d$|    step 0.032 d|" "$work/first_order.ovm" >"$work/first_order_thousand_steps.ovm"
expect 0 build first_order_thousand_steps.ovm
expect 0 run first_order_thousand_steps.ovmir.json
first_order_exact first_order_thousand_steps.results.json || fail "a thousand first-order steps left the closed form"
[ "$(rows_of first_order_thousand_steps.results.json)" = 1001 ] ||
  fail "a thousand steps recorded $(rows_of first_order_thousand_steps.results.json) rows"
[ "$(column_of first_order_thousand_steps.results.json 1 | tail -n 1)" = "2764800.0" ] ||
  fail "a thousand steps of 0.032 d ended at $(column_of first_order_thousand_steps.results.json 1 | tail -n 1) s"
# 28 mmol/kgw less 0.5 mmol/kgw a day, epsilon -30 permil, in steps of 1 d and of 6 d to 40 d.
for step in "1 d" "6 d"; do
  sed "s|^    step 6 d$|    step $step|" "$work/zero_order.ovm" >"$work/zero_order_by_step.ovm"
  expect 0 build zero_order_by_step.ovm
  expect 0 run zero_order_by_step.ovmir.json
  lacks .err "OV308"
  table_of zero_order_by_step.results.json | awk '
    function off(a, b, within) { return (a - b > within || b - a > within) }
    NR == 1 { c0 = $2; d0 = $3; next }
    { left_amount = c0 - 0.0005 / 86400 * $1; f = left_amount / c0
      left = (d0 + 1000) * f ^ (0.97 - 1) - 1000; made = (d0 - f * left) / (1 - f)
      if (off($2, left_amount, 1e-12 * c0) || off($3, left, 1e-9) || off($4, made, 1e-8)) { print "at " $1 " s: " $0; bad = 1 } }
    END { exit bad }' || fail "a zero-order drain in steps of $step left its closed form"
done
# An extent run gives the closed-system value: 60 % reduced, f = 0.4.
expect 0 build closed_by_extent.ovm
expect 0 run closed_by_extent.ovmir.json
lacks .err "OV308"
table_of closed_by_extent.results.json | awk '
  NR == 1 { d0 = $2 } END { want = (d0 + 1000) / (0.9966 * 0.6 + 0.4) - 1000; if ($2 - want > 1e-9 || want - $2 > 1e-9) { print $2 " against " want; exit 1 } }' ||
  fail "an extent run at equilibrium left the closed-system formula"

# both_orders <model> <its step line> <its processes the other way round> <reasons> <reasons
# then>: runs the model as written, and as <model>_reversed with its processes applied the other
# way round, each with its step warning.
both_orders() {
  expect 0 build "$1.ovm"
  expect 0 run "$1.ovmir.json"
  step_warning "$4"
  sed "s|^    $2\$|&\n    processes [$3]|" "$work/$1.ovm" >"$work/$1_reversed.ovm"
  expect 0 build "$1_reversed.ovm"
  expect 0 run "$1_reversed.ovmir.json"
  step_warning "$5"
}
# A chain: which process comes first changes the nitrite left.
chain_reasons="\`NO2red\` drains \`Aquifer.NO2-\`, which \`NO3red\` feeds"
both_orders nitrate_chain "step 1 d" "NO2red, NO3red" "$chain_reasons" "$chain_reasons"
[ "$(last_value nitrate_chain.results.json)" != "$(last_value nitrate_chain_reversed.results.json)" ] ||
  fail "the order of a chain's processes changed nothing"
# Two drains: the pool left is the same whichever comes first, what each makes is not.
both_orders two_drains "step 10 d" "OnSediment, InWater" "\`InWater\` and \`OnSediment\` drain \`Aquifer.Cr(VI)\` in turn" \
  "\`OnSediment\` and \`InWater\` drain \`Aquifer.Cr(VI)\` in turn"
[ "$(column_of two_drains.results.json 2)" = "$(column_of two_drains_reversed.results.json 2)" ] ||
  fail "the order of two drains changed the pool they drain"
made_by_in_water() { table_of "$1" | tail -n 1 | cut -f 3,4; }
[ "$(made_by_in_water two_drains.results.json | cut -f 1)" != "$(made_by_in_water two_drains_reversed.results.json | cut -f 1)" ] &&
  [ "$(made_by_in_water two_drains.results.json | cut -f 2)" != "$(made_by_in_water two_drains_reversed.results.json | cut -f 2)" ] ||
  fail "the order of two drains left what InWater made, $(made_by_in_water two_drains.results.json), as it was"
# A rate of time through two parameters, read at the start of each step: 0 in the first.
expect 0 build rate_of_time.ovm
expect 0 run rate_of_time.ovmir.json
step_warning "the rate of \`Reduction\` reads \`time\`"
[ "$(column_of rate_of_time.results.json 2 | sed -n 1p)" = "$(column_of rate_of_time.results.json 2 | sed -n 2p)" ] ||
  fail "the first step of a rate of time moved: $(column_of rate_of_time.results.json 2 | tr '\n' ' ')"
# Equilibrium step by step tends to the Rayleigh value, 1000.5 e^0.0034 - 1000 at f = e^-1.
sed 's/^    step 1 d$/    step 0.01 d/' "$work/closed_per_step.ovm" >"$work/closed_per_hundredth_day.ovm"
expect 0 build closed_per_hundredth_day.ovm
expect 0 run closed_per_hundredth_day.ovmir.json
step_warning "\`Reduction\` fractionates in the closed-system form (\`regime equilibrium\`) anew in each step"
off_rayleigh() { awk -v d="$(last_value "$1")" 'BEGIN { r = (0.5 + 1000) * exp(0.0034) - 1000; print (d > r ? d - r : r - d) }'; }
awk -v fine="$(off_rayleigh closed_per_hundredth_day.results.json)" -v coarse="$(off_rayleigh closed_per_ten_days.results.json)" \
  'BEGIN { exit !(fine < 0.005 && coarse > 0.5) }' ||
  fail "equilibrium in steps of 0.01 d and of 10 d ends $(off_rayleigh closed_per_hundredth_day.results.json) and $(off_rayleigh closed_per_ten_days.results.json) off the Rayleigh value"

# The same model without its FRACTIONATION phase gives the same rows.
grep -v '^    phase ' "$work/phase_not_read.ovm" >"$work/without_phase.ovm"
expect 0 build phase_not_read.ovm
expect 0 run phase_not_read.ovmir.json
expect 0 build without_phase.ovm
expect 0 run without_phase.ovmir.json
diff <(sed -n '/"rows"/,$p' "$work/phase_not_read.results.json") <(sed -n '/"rows"/,$p' "$work/without_phase.results.json") >/dev/null ||
  fail "a FRACTIONATION phase changed the run"

# Without a FRACTIONATION block for 18O/16O the nitrate keeps its delta18O, and no note says so;
# its delta15N follows Rayleigh: 1005 * exp(-1)^(0.98 - 1) - 1000 = 25.302 permil after 10 days.
expect 0 build second_isotope_system.ovm
expect 0 run second_isotope_system.ovmir.json
[ "$(column_of second_isotope_system.results.json 2 | sort -u)" = "2.0000000000000018" ] ||
  fail "the delta18O without a FRACTIONATION block moved: $(column_of second_isotope_system.results.json 2 | tr '\n' ' ')"
case "$(column_of second_isotope_system.results.json 1 | tail -n 1)" in
  25.302*) ;;
  *) fail "the delta15N ended at $(column_of second_isotope_system.results.json 1 | tail -n 1)" ;;
esac
grep -qF '"diagnostics": []' "$work/second_isotope_system.results.json" || fail "a system without its block was noted"

# f = exp(-0.05 t / d) passes 0.1 between day 46 (0.10026) and day 47 (0.09537): the run ends at 47.
expect 0 build stop_past_value.ovm
expect 0 run stop_past_value.ovmir.json
[ "$(column_of stop_past_value.results.json 2 | tail -n 2 | cut -c1-8 | tr '\n' ' ')" = "0.100258 0.095369 " ] ||
  fail "the run stopped at $(column_of stop_past_value.results.json 2 | tail -n 2 | tr '\n' ' ')"
# The same stop as an amount with no unit, in the UNITS concentration: 2 umol/kgw of 20.
sed -e 's|^    time d$|&\n    concentration umol/kgw|' -e 's|^    until .*|    until Aquifer.Cr(VI) < 2|' \
  "$work/stop_past_value.ovm" >"$work/stop_at_amount.ovm"
expect 0 build stop_at_amount.ovm
expect 0 run stop_at_amount.ovmir.json
diff <(sed -n '/"rows"/,$p' "$work/stop_past_value.results.json") <(sed -n '/"rows"/,$p' "$work/stop_at_amount.results.json") >/dev/null ||
  fail "a stop at 2 with UNITS concentration umol/kgw differs from f = 0.1 of 20 umol/kgw"
# A stop on time, here 50 with UNITS time d, shortens the last of the 7-day steps to end on it.
sed -e 's|^    step 1 d$|    step 7 d|' -e 's|^    until .*|    until time >= 50|' "$work/stop_past_value.ovm" >"$work/stop_at_time.ovm"
expect 0 build stop_at_time.ovm
expect 0 run stop_at_time.ovmir.json
[ "$(column_of stop_at_time.results.json 1 | tail -n 2 | tr '\n' ' ')" = "4233600.0 4320000.0 " ] ||
  fail "a time stop ended at $(column_of stop_at_time.results.json 1 | tail -n 2 | tr '\n' ' ')"

# Writing a model: one namespace, temperatures with a unit, TITLE as words.
sed 's/^MODEL Run$/MODEL Aquifer/' "$work/stop_past_value.ovm" >"$work/model_named_as_reservoir.ovm"
expect 1 check model_named_as_reservoir.ovm
has .out "[OV102]"
printf 'CONDITIONS\n    temperature 20\n\n' | cat - "$work/stop_past_value.ovm" >"$work/bare_temperature.ovm"
expect 1 check bare_temperature.ovm
has .out "[OV205]"
sed 's|^    time d$|&\n    temperature C|' "$work/bare_temperature.ovm" >"$work/temperature_in_units.ovm"
expect 0 check temperature_in_units.ovm
printf 'TITLE\n    Cr(VI) reduction, step 1 d (k = 0.05 1/d) - 53Cr/52Cr "no" [1]\n\n' |
  cat - "$work/stop_past_value.ovm" >"$work/title_words.ovm"
expect 0 check title_words.ovm
for line in 'Cr(VI) reduction: a test' '20 umol/kgw' '"A title"' "Majoube's factor"; do
  printf 'TITLE\n    %s\n\n' "$line" | cat - "$work/stop_past_value.ovm" >"$work/title_refused.ovm"
  expect 1 check title_refused.ovm
done

# The run's own codes are outside the catalogue, and explain describes them too.
for code in OV000 OV111 OV300 OV307 OV308 OV405; do
  expect 0 explain $code
  has .out "$code: "
done

[ "$failures" = 0 ] || exit 1
echo "the README's walkthrough and limits hold"
