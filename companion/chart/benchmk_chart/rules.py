"""The rules a run was measured by, as benchmk-ns wrote them into its context.

Every number of a rule (the intervals' confidence, the fewest rounds, the
tolerance, the comparison's noise margin and threshold) is benchmk-ns's: it
writes each as a string under a rule_* key of the run's context, and the
companion's Python reads them from there, never from a copy of its own.
"""
import math
from dataclasses import dataclass

# key: (field, lowest, highest, whether the bounds themselves are allowed)
_NUMBERS = {
    "rule_confidence": ("confidence", 0.0, 1.0, False),
    "rule_tolerance_relative": ("tolerance_relative", 0.0, 1.0, True),
    "rule_tolerance_ns": ("tolerance_ns", 0.0, 1e6, True),
    "rule_fewest_rounds": ("fewest_rounds", 1.0, 1e6, True),
    "rule_noise_margin": ("noise_margin", 0.0, 1.0, True),
    "rule_threshold_ns": ("threshold_ns", 0.0, 1e6, True),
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


def rules_of(context):
    """The Rules of a run's context; NotARun with one line when one is missing or wrong."""
    from .runs import NotARun, shown
    if not any(isinstance(key, str) and key.startswith("rule_") for key in context):
        raise NotARun("its context names no rules (rule_confidence ...): it was made by an "
                      "older benchmk-ns; run it again with this one")
    fields = {}
    for key, (field, lowest, highest, closed) in _NUMBERS.items():
        text = context.get(key)
        if not isinstance(text, str):
            raise NotARun(f"its context has no rule {key}")
        try:
            value = float(text)
        except ValueError:
            value = math.nan
        inside = lowest <= value <= highest if closed else lowest < value < highest
        if not (math.isfinite(value) and inside):
            raise NotARun(f"its rule {key} is not a number from {lowest:g} to {highest:g}: "
                          f"{shown(text)}")
        fields[field] = value
    fields["fewest_rounds"] = int(fields["fewest_rounds"])
    interval = context.get("rule_interval")
    fields["interval"] = interval if isinstance(interval, str) else ""
    return Rules(**fields)
