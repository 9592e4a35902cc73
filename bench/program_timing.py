"""What the program scripts of bench/ measure of one run: its whole-process
time and its peak resident memory."""
import subprocess
import tempfile
import time


def measure(program, answers, folder):
    """Runs program in folder with the answers, one a line; (seconds, peak KiB)."""
    # The peak from GNU time, whose own size before the exec is small: a child of
    # this Python would report Python's size (Linux keeps the larger of the sizes
    # before and after an exec) as the peak of any small run. The time includes
    # GNU time's own start, a few milliseconds.
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.monotonic()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, program], cwd=folder,
                       input="".join(a + "\n" for a in answers).encode(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        seconds = time.monotonic() - start
        return seconds, int(report.read())
