"""What the program scripts of bench/ measure of one run: its whole-process
time and its peak resident memory."""
import subprocess
import sys


def measure(program, answers, folder):
    """Runs program in folder with the answers, one a line; (seconds, peak KiB)."""
    # A child per run, so that each peak is that run's own.
    code = ("import resource, subprocess, sys, time\n"
            "start = time.monotonic()\n"
            "subprocess.run([sys.argv[1]], cwd=sys.argv[2], input=sys.argv[3].encode(),"
            " stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)\n"
            "print(time.monotonic() - start, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    out = subprocess.run([sys.executable, "-c", code, program, folder, "".join(a + "\n" for a in answers)],
                         capture_output=True, text=True, check=True).stdout.split()
    return float(out[0]), int(out[1])
