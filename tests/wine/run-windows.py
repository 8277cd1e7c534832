#!/usr/bin/env python3
"""run-windows.py [--pid-file FILE] [--code-file FILE] PROGRAM [ARG...]

Runs a Windows program under Wine and judges it by the exit code Windows reports for it: the code
that its Windows parent, the exit-code waiter, gets from GetExitCodeProcess. EXIT_CODE_WAITER
names the waiter's .exe; by default it is the one scripts/build.sh makes. Exits with 0 when that
code is 0, else with its low byte (1 where that is 0, where the program could not be started, or
where no code came back).

Why not Linux's status of the Wine process: after a program has ended in Windows terms, Wine still
tears down its Linux side (its Unix libraries, Mesa), and a teardown that takes longer than about
half a second is killed by the wineserver; it may also crash there. On Windows neither exists, and
a Windows parent still gets the program's own code. The waiter writes that code to a file before it
ends, so it does not matter either when the waiter itself is killed at its exit.

Wine starts a Windows child through a double fork, so its Linux process is an orphan; this runner
adopts it (a child subreaper) to tell its Linux PID (--pid-file, for signals) and how its Linux
process ended. Where that differs from the Windows code, one line says both.

--code-file FILE gets the Windows exit code, in decimal, once it came back.
SIGTERM, SIGINT and SIGHUP sent to the runner go on to the program.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEFAULT_WAITER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "windows", "tests",
                              "wine", "exit-code-waiter.exe")
PR_SET_CHILD_SUBREAPER = 36
FIND_POLL_SECONDS = 0.005
REAP_POLL_SECONDS = 0.01
# Wine kills a teardown after about 0.5 s; this only bounds the wait when a process hangs instead.
REAP_BOUND_SECONDS = 10
COMM_LENGTH = 15  # Linux keeps the first 15 bytes of a process name
EXCEPTIONS = {
    0xC0000005: "an access violation",
    0xC000001D: "an illegal instruction",
    0xC0000094: "an integer division by zero",
    0xC00000FD: "a stack overflow",
    0xC0000409: "a stack buffer overrun",
}


def say(line):
    sys.stderr.write("run-windows: %s\n" % line)
    sys.stderr.flush()


def describe_code(code):
    if code < 0x10000:
        return "exit code %d" % code
    name = EXCEPTIONS.get(code)
    return "exit code 0x%08X%s" % (code, " (%s)" % name if name else "")


def describe_status(status):
    """A process's end as subprocess gives it: its exit status, or minus the signal that ended it."""
    if status < 0:
        kind = "was killed by" if -status == signal.SIGKILL else "died of"
        return "%s %s (status %d)" % (kind, signal.Signals(-status).name, 128 - status)
    return "ended with status %d" % status


def exit_status(code):
    """The status Wine gives a process that ends with a Windows exit code, and this runner's own."""
    return 0 if code == 0 else (code & 0xFF or 1)


def file_name(program):
    return program.replace("\\", "/").rsplit("/", 1)[-1]


def process_name(program):
    """The name Wine gives the Linux process of PROGRAM (its image's file name)."""
    name = file_name(program).lower()
    return name if "." in name else name + ".exe"


def children():
    """This process's children, adopted ones among them: from the kernel's lists of each thread's
    children where it keeps them, else from every process's parent."""
    me = os.getpid()
    if os.path.exists("/proc/%d/task/%d/children" % (me, me)):
        pids = []
        for task in os.listdir("/proc/self/task"):
            try:
                with open("/proc/self/task/%s/children" % task) as listing:
                    pids += [int(pid) for pid in listing.read().split()]
            except OSError:
                pass
        return pids
    pids = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as stat:
                # The parent is the second field after the name, which is in brackets.
                if int(stat.read().rsplit(")", 1)[1].split()[1]) == me:
                    pids.append(int(entry))
        except (OSError, ValueError, IndexError):
            pass
    return pids


def runs_program(pid, name):
    """The process is PROGRAM's own: Wine names it after the image once it has started it. Until it
    execs, a fork of the waiter still carries the waiter's name."""
    try:
        with open("/proc/%d/comm" % pid) as comm:
            if comm.read().strip().lower() == name[:COMM_LENGTH]:
                return True
        with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
            words = cmdline.read().split(b"\0")[:2]
    except OSError:
        return False
    return any(process_name(word.decode(errors="replace")) == name for word in words if word)


def find_program(waiter, name):
    """Polls the adopted processes until PROGRAM's is among them or the waiter has ended."""
    while True:
        ended = waiter.poll() is not None
        for pid in children():
            if pid != waiter.pid and runs_program(pid, name):
                return pid
        if ended:
            return None
        time.sleep(FIND_POLL_SECONDS)


def reap(pid):
    """The Linux status of an adopted process, or None when it still runs after the bound."""
    deadline = time.monotonic() + REAP_BOUND_SECONDS
    while True:
        try:
            done, status = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            return None
        if done:
            return os.waitstatus_to_exitcode(status)
        if time.monotonic() >= deadline:
            return None
        time.sleep(REAP_POLL_SECONDS)


def read_result(path):
    """('exit-code' or 'start-error', number, when it was written) from the waiter's file, or None
    where the waiter wrote no whole result."""
    try:
        with open(path) as result:
            text = result.read()
            written = os.fstat(result.fileno()).st_mtime
    except OSError:
        return None
    words = text.split()
    if len(words) != 2 or not text.endswith("\n") or words[0] not in ("exit-code", "start-error") or not words[1].isdigit():
        return None
    return words[0], int(words[1]), written


def write_file(path, text):
    partial = path + ".partial"
    with open(partial, "w") as out:
        out.write(text)
    os.replace(partial, path)


class Run:
    """What one run gave: the waiter's Linux status, its result, and the program's Linux process."""

    def __init__(self, argv, waiter_exe, pid_file):
        name = process_name(argv[0])
        folder = tempfile.mkdtemp(prefix="run-windows-")
        result_path = os.path.join(folder, "result")  # the waiter makes it
        self.started = time.monotonic()
        waiter = subprocess.Popen(["wine", waiter_exe, result_path] + argv)
        self.program_pid = None
        self.handed_on = set()

        def forward(number, _frame):
            self.handed_on.add(number)
            try:
                os.kill(self.program_pid if self.program_pid is not None else waiter.pid, number)
            except ProcessLookupError:
                pass

        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, forward)
        self.program_pid = find_program(waiter, name)
        if self.program_pid is not None and pid_file:
            write_file(pid_file, "%d\n" % self.program_pid)
        self.waiter_status = waiter.wait()
        self.ended = time.monotonic()
        self.result = read_result(result_path)
        shutil.rmtree(folder)
        self.program_status = reap(self.program_pid) if self.program_pid is not None else None
        self.program_reaped = time.time()


def ended_by_signal_sent(run, status):
    """The process ended of a signal that was sent to the run and handed on: no teardown of Wine's."""
    return status is not None and status < 0 and -status in run.handed_on


def judge(run, shown, code_file):
    """Says what the run gave where it is not a plain pass, and returns the runner's exit status."""
    if run.result is None:
        say("%s: no exit code came back from Windows: its waiter %s after %.2f s" % (
            shown, describe_status(run.waiter_status), run.ended - run.started))
        return 1
    kind, code, windows_ended = run.result
    if kind == "start-error":
        say("%s could not be started: Windows error %d" % (shown, code))
        return 1
    if code_file:
        write_file(code_file, "%d\n" % code)
    if code != 0:
        say("%s ended with %s after %.2f s" % (shown, describe_code(code), run.ended - run.started))
    if (run.program_pid is not None and run.program_status != exit_status(code) and
            not ended_by_signal_sent(run, run.program_status)):
        after = run.program_reaped - windows_ended
        linux = ("still ran %.0f s after that" % after if run.program_status is None else
                 "%s %.2f s after that" % (describe_status(run.program_status), after))
        say("%s: Windows reports %s; its Linux process %s, in Wine's teardown after the program's end; "
            "the verdict is Windows' code" % (shown, describe_code(code), linux))
    if run.waiter_status != exit_status(code) and not ended_by_signal_sent(run, run.waiter_status):
        say("%s: its waiter's Linux process %s after it had reported %s" % (
            shown, describe_status(run.waiter_status), describe_code(code)))
    return exit_status(code)


def main(argv):
    options = {"--pid-file": None, "--code-file": None}
    while argv and argv[0] in options and len(argv) > 1:
        options[argv[0]] = argv[1]
        argv = argv[2:]
    if not argv or argv[0].startswith("--"):
        say("usage: run-windows.py [--pid-file FILE] [--code-file FILE] PROGRAM [ARG...]")
        return 2
    waiter_exe = os.environ.get("EXIT_CODE_WAITER") or DEFAULT_WAITER
    if not os.path.isfile(waiter_exe):
        say("no exit-code waiter at %s (EXIT_CODE_WAITER): the Windows build makes it" % waiter_exe)
        return 2
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        say("cannot adopt the program's process: prctl failed with errno %d" % ctypes.get_errno())
        return 2
    for path in (options["--pid-file"], options["--code-file"]):
        if path and os.path.exists(path):
            os.remove(path)
    return judge(Run(argv, waiter_exe, options["--pid-file"]), file_name(argv[0]), options["--code-file"])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
