# Sourced by the scripts that print figures over several runs: each run appends one
# line of "<field> <value>" pairs to $work/figures, and summary prints one field's
# min/median/max over the runs.

# summary <field> <label> <scale> <unit>: min/median/max of one field over the runs,
# each value divided by scale.
summary() {
    awk -v field="$1" '{ for (i = 1; i < NF; ++i) if ($i == field) print $(i + 1) }' "$work/figures" | sort -g |
        awk -v label="$2" -v scale="$3" -v unit="$4" '
            { value[NR] = $1 / scale }
            END {
                median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
                printf "%s: min %.1f median %.1f max %.1f %s\n", label, value[1], median, value[NR], unit
            }'
}
