"""Which cores other work keeps busy: a run pinned to one of them shares it."""
import time


def _times():
    """Each CPU's (all ticks, idle ticks) from /proc/stat."""
    times = {}
    with open("/proc/stat") as stat:
        for line in stat:
            fields = line.split()
            if fields and fields[0].startswith("cpu") and fields[0][3:].isdigit():
                values = list(map(int, fields[1:]))
                times[int(fields[0][3:])] = (sum(values), values[3] + values[4])
    return times


def busy_now(cpus, seconds=0.5):
    """The CPUs among cpus that something else keeps busy (over half the time) for the
    next seconds; none where the system does not say (no /proc/stat)."""
    try:
        before = _times()
        time.sleep(seconds)
        after = _times()
    except (OSError, ValueError, IndexError):
        return set()
    busy = set()
    for cpu in cpus:
        if cpu in before and cpu in after:
            total = after[cpu][0] - before[cpu][0]
            idle = after[cpu][1] - before[cpu][1]
            if total > 0 and idle < total / 2:
                busy.add(cpu)
    return busy
