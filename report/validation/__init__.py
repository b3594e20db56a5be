"""The validation report's sections, one module each, with what they share.

The main script, report/validation_report.py, runs them in order on one
`context.Report`; a section imports only the shared modules (common, formulas,
goal, runner), never another section, so the imports run one way."""
