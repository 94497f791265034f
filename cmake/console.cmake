# Extra targets and tests of the console area.
