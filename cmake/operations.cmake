# Extra targets and tests of the operations area.
