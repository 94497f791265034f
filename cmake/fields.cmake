# Extra targets and tests of the fields area.
