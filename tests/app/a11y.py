"""Reading and driving the program's window through the accessibility bus, for the tests that
meet the real program as a screen reader does: the checks they record, waits on the bus, the
window's controls by their control names, keys, and the listening window of the player's class
(tests/e2e's message recorder) taking down what reaches it."""

import os
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WM_COMMAND = 0x0111

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(what)
        print(f"FAIL {what}: got {got!r}, expected {expected!r}")


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, condition, seconds=15):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if condition():
            return True
        time.sleep(0.02)
    failures.append(what)
    print(f"FAIL {what}: not within {seconds} s")
    return False


class Recorder:
    """The listening window of the player's class; answers the position query with 65.432 s."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([program, "65432"], stdout=subprocess.PIPE, text=True,
                                        env=env)
        self.lines = []
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.ready.wait(10):
            sys.exit("the recording window did not start")

    def _read(self):
        for line in self.process.stdout:
            if line.strip() == "ready":
                self.ready.set()
            else:
                self.lines.append(line.rstrip("\n"))

    def commands(self):
        """The WM_COMMAND messages received, as their command numbers."""
        found = []
        for line in self.lines:
            msg, wparam = line.split(" ")[:2]
            if int(msg) == WM_COMMAND:
                found.append(int(wparam))
        return found

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class Window:
    """The program's window on the bus, its controls found by their description (control name)."""

    def __init__(self, pid):
        self.app = None
        wait_for("the program on the accessibility bus", lambda: self._find(pid), 30)
        self.renamed = []
        self.listener = Atspi.EventListener.new(self._renamed)
        self.listener.register("object:property-change:accessible-name")

    def _find(self, pid):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                self.app = app
                return True
        return False

    def _renamed(self, event):
        source = event.source
        self.renamed.append((source.get_description() or source.get_name(), source.get_name()))

    def controls(self):
        found = {}

        def walk(node):
            description = node.get_description()
            if description:
                found[description] = node
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    walk(child)

        walk(self.app)
        return found

    def control(self, name):
        return self.controls()[name]

    def name(self, control):
        return self.control(control).get_name()

    def cells(self):
        strip = self.control("ButtonsImage")
        return [strip.get_child_at_index(i) for i in range(strip.get_child_count())]

    def cell(self, caption):
        for cell in self.cells():
            if cell.get_name() == caption:
                return cell
        sys.exit(f"FAIL the strip has no cell named {caption!r}")

    def focus(self, control):
        """Moves the focus with Tab, as a keyboard user does."""
        node = self.control(control)
        for _ in range(12):
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                return
            key("Tab")
        failures.append(f"focus on {control}")
        print(f"FAIL Tab never reached {control}")

    def transcript(self):
        lines = []
        for description, node in self.controls().items():
            state = node.get_state_set()
            if not state.contains(Atspi.StateType.SHOWING):
                continue
            lines.append(f"  {description}: {node.get_role_name()} {node.get_name()!r}")
            if node.get_role() == Atspi.Role.TOOL_BAR:
                lines += [f"    {c.get_role_name()} {c.get_name()!r}" for c in self.cells()]
            if node.get_role() == Atspi.Role.LIST:
                for i in range(node.get_child_count()):
                    item = node.get_child_at_index(i)
                    selected = item.get_state_set().contains(Atspi.StateType.SELECTED)
                    lines.append(f"    {item.get_role_name()} {item.get_name()!r}"
                                 + (" selected" if selected else ""))
            if node.get_role() == Atspi.Role.TEXT:
                lines.append(f"    text {node.get_text(0, node.get_character_count())!r}")
        return "\n".join(lines)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)
    pump(0.5)




def program_environment(root):
    """The program's environment: its settings and window sockets in root, its controls on the
    accessibility bus, on the X server in DISPLAY."""
    (root / "run").mkdir(mode=0o700, exist_ok=True)
    env = dict(os.environ, XDG_CONFIG_HOME=str(root / "config"),
               XDG_RUNTIME_DIR=str(root / "run"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    return env


def report():
    """Ends the test: failed when any check failed."""
    if failures:
        sys.exit(f"{len(failures)} checks failed")
    print("all checks passed")
