"""benchmk-chart: runs of benchmk-ns compared test by test, as a table, a chart and a page."""
