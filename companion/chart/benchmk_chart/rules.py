"""The rules a run was measured by, as benchmk-ns wrote them into its context.

Every number of a rule (the intervals' confidence, the fewest rounds, the
tolerance, the comparison's noise margin and threshold) is benchmk-ns's: it
writes each as a string under a rule_* key of the run's context, and the
companion's Python reads them from there, never from a copy of its own. The
bounds below are not rules: they only say which values can be a rule at all.
The first run's rules govern a comparison; a later run measured by other
rules is named (differing_rules).
"""
import math
from dataclasses import dataclass, fields

# key: (field, lowest, highest, whether the bounds themselves are allowed, integer)
_NUMBERS = {
    "rule_confidence": ("confidence", 0.0, 1.0, False, False),
    "rule_tolerance_relative": ("tolerance_relative", 0.0, 1.0, True, False),
    "rule_tolerance_ns": ("tolerance_ns", 0.0, 1e6, True, False),
    "rule_fewest_rounds": ("fewest_rounds", 1.0, 1e6, True, True),
    "rule_noise_margin": ("noise_margin", 0.0, 1.0, True, False),
    "rule_threshold_ns": ("threshold_ns", 0.0, 1e6, True, False),
}


@dataclass(frozen=True)
class Rules:
    confidence: float
    interval: str
    tolerance_relative: float
    tolerance_ns: float
    fewest_rounds: int
    noise_margin: float
    threshold_ns: float


def _number(text):
    """A rule's value as a float, NaN when it is none; a string as benchmk-ns writes it,
    or a JSON number."""
    if isinstance(text, bool) or not isinstance(text, (str, int, float)):
        return math.nan
    try:
        return float(text)
    except (ValueError, OverflowError):
        # An integer too large for a float (or a string of thousands of digits) is none
        # of these rules either.
        return math.nan


def rules_of(context):
    """The Rules of a run's context; NotARun with one line when one is missing or wrong."""
    from .runs import NotARun, clean, shown
    if not any(isinstance(key, str) and key.startswith("rule_") for key in context):
        raise NotARun("its context names no rules (rule_confidence ...): it was made by an "
                      "older benchmk-ns; run it again with this one")
    values = {}
    for key, (field, lowest, highest, closed, integer) in _NUMBERS.items():
        if key not in context:
            raise NotARun(f"its context has no rule {key}")
        value = _number(context[key])
        inside = lowest <= value <= highest if closed else lowest < value < highest
        if not (math.isfinite(value) and inside and (not integer or value.is_integer())):
            kind = "a whole number" if integer else "a number"
            raise NotARun(f"its rule {key} is not {kind} from {lowest:g} to {highest:g}: "
                          f"{shown(clean(str(context[key])))}")
        values[field] = int(value) if integer else value
    interval = context.get("rule_interval")
    values["interval"] = clean(interval) if isinstance(interval, str) else ""
    return Rules(**values)


def differing_rules(runs, name=lambda run: run.path):
    """One line for each run after the first whose rules are not the first's."""
    first = runs[0].rules
    lines = []
    for run in runs[1:]:
        if run.rules is None or run.rules == first:
            continue
        which = [field.name for field in fields(Rules)
                 if getattr(run.rules, field.name) != getattr(first, field.name)]
        lines.append(f"{name(run)} was measured by other rules ({', '.join(which)}) than the "
                     "first run; the first run's govern the comparison")
    return lines
