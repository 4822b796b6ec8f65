"""What the CPUs do while rounds run, from /proc/stat and our children's CPU time: which CPU to pin
to, and how much of the pinned CPU's time others took. Apart from the statistics, so that running
rounds needs nothing beyond Python's standard library.
"""
import os
import resource
import sys
import time


def ticks(stat_text):
    """{cpu: (busy, idle)} clock ticks of every CPU from the text of /proc/stat; busy counts user,
    nice, system, irq, softirq and steal (time the hypervisor gave another guest), idle counts
    idle and iowait."""
    found = {}
    for line in stat_text.splitlines():
        fields = line.split()
        if fields and fields[0].startswith("cpu") and fields[0][3:].isdigit():
            user, nice, system, idle, iowait, irq, softirq, steal = (
                int(v) for v in (fields[1:9] + ["0"] * 8)[:8])
            found[int(fields[0][3:])] = (user + nice + system + irq + softirq + steal,
                                         idle + iowait)
    return found


def cpu_ticks(stat_text, cpu):
    """(busy, idle) clock ticks of one CPU from the text of /proc/stat."""
    found = ticks(stat_text)
    if cpu not in found:
        raise ValueError("no line of CPU %d in /proc/stat" % cpu)
    return found[cpu]


def read_ticks():
    """ticks() of /proc/stat now: the one reader of it."""
    with open("/proc/stat") as f:
        return ticks(f.read())


def others_share(before, after, own_seconds, ticks_per_second):
    """The share of a CPU's time taken by others between two cpu_ticks() readings, when our own
    processes on it used `own_seconds` of CPU time."""
    busy = (after[0] - before[0]) / ticks_per_second
    total = busy + (after[1] - before[1]) / ticks_per_second
    return max(0.0, busy - own_seconds) / total if total > 0 else 0.0


class CpuWatch:
    """Measures how much of one CPU's time went to others while our children ran pinned to it.
    Our own CPU time is that of our waited-for children (the benchmark processes), so this
    process itself must keep off the CPU: start() moves it to the other CPUs it may use."""

    def __init__(self, cpu):
        self.cpu = cpu
        allowed = os.sched_getaffinity(0)
        if len(allowed) > 1 and cpu in allowed:
            os.sched_setaffinity(0, allowed - {cpu})

    @staticmethod
    def _children_seconds():
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return usage.ru_utime + usage.ru_stime

    def _read(self):
        found = read_ticks()
        if self.cpu not in found:
            raise ValueError("no line of CPU %d in /proc/stat" % self.cpu)
        return found[self.cpu]

    def start(self):
        self.before, self.own_before, self.wall_before = (
            self._read(), self._children_seconds(), time.monotonic())
        return self

    def stop(self):
        """Others' share of the CPU since start()."""
        own = self._children_seconds() - self.own_before
        return others_share(self.before, self._read(), own, os.sysconf("SC_CLK_TCK"))


def idlest_cpu(allowed, seconds=1.0):
    """The CPU among `allowed` that was idle longest over the next `seconds` (/proc/stat), so
    the run avoids a CPU another benchmark holds; the last of them if that cannot be read."""
    try:
        before = read_ticks()
        time.sleep(seconds)
        after = read_ticks()
        return max(sorted(allowed), key=lambda c: (after[c][1] - before[c][1], c))
    except (OSError, KeyError, ValueError, IndexError):
        return max(allowed)


def pinned_cpu(requested, command):
    """The CPU to pin to: `requested`, or the idlest this process may use; exits naming the
    allowed ones when `requested` is not one of them."""
    allowed = os.sched_getaffinity(0)
    cpu = idlest_cpu(allowed) if requested is None else requested
    if cpu not in allowed:
        sys.exit("%s: CPU %d is not one of this machine's (or this process's): %s"
                 % (command, cpu, sorted(allowed)))
    return cpu
