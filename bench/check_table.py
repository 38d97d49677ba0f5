#!/usr/bin/env python3
"""digestor-cli --check next to what a user would run instead, timed by the whole-process
table's own code (process_table.measure_pair: one untimed run of each, then alternating
runs, the order swapped every round; medians of the wall times and of the peak resident
sets through /usr/bin/time -f %M).

Rows, with their targets (ours / reference):
  big      --check of big.SHA256SUMS, one file of --big-mib MiB, vs rhash -c         <= 1.0
  hash     --check -j $(nproc) of a SHA-256 list of 100,000 files of 4 KiB, vs hashing
           them with the same options (--type SHA256 -j $(nproc))            <= 1.05 time, <= 1.2 memory
  rhash    the same --check, vs rhash -c of the same list                           <= 0.3

The lists name the files relative to the data folder, where every command runs.
Usage: check_table.py --cli PATH [--runs N] [--data DIR] [--big-mib N] [--rows NAME,...]
Exit status 1 when a run fails or a target is missed.
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from process_table import fmt_seconds, make_file, make_tree, measure_pair, parse_table_options  # noqa: E402


def write_list(cli, data, target, list_name, jobs):
    path = os.path.join(data, list_name)
    if os.path.exists(path):
        return
    with open(path + ".tmp", "wb") as out:
        subprocess.run([cli, "--type", "SHA256", "-j", str(jobs), target], cwd=data, stdout=out, check=True)
    os.rename(path + ".tmp", path)


def main():
    a, data, cli = parse_table_options(__doc__)
    nproc = os.cpu_count() or 1
    big = f"big-{a.big_mib}"
    make_file(os.path.join(data, big), a.big_mib << 20)
    write_list(cli, data, big, "big.SHA256SUMS", 1)
    make_tree(os.path.join(data, "files-4k"), 100_000, 4096)
    write_list(cli, data, "files-4k", "files-4k.SHA256SUMS", nproc)
    os.chdir(data)

    check_files = [cli, "--check", "-j", str(nproc), "files-4k.SHA256SUMS"]
    # name, work, ours, reference, target time ratio, target memory ratio
    rows = [
        ("big", f"{a.big_mib} MiB file, --check big.SHA256SUMS vs rhash -c", [cli, "--check", "big.SHA256SUMS"],
         ["rhash", "-c", "big.SHA256SUMS"], 1.0, None),
        ("hash", f"100,000 files of 4 KiB, --check -j {nproc} vs hashing them -j {nproc}", check_files,
         [cli, "--type", "SHA256", "-j", str(nproc), "files-4k"], 1.05, 1.2),
        ("rhash", f"100,000 files of 4 KiB, --check -j {nproc} vs rhash -c", check_files,
         ["rhash", "-c", "files-4k.SHA256SUMS"], 0.30, None),
    ]
    wanted = set(filter(None, a.rows.split(",")))
    failed = False
    print(f"{'row':<6} {'work':<62} {'ours':>9} {'theirs':>9} {'ratio':>6} {'target':>7} {'peak ratio':>11}")
    for name, work, ours, reference, target, memory_target in rows:
        if wanted and name not in wanted:
            continue
        try:
            mine, theirs = measure_pair(ours, reference, a.runs, memory=True)
        except RuntimeError as e:
            print(f"{name:<6} {work:<62} failed: {e}")
            failed = True
            continue
        o = statistics.median(w for w, _ in mine)
        t = statistics.median(w for w, _ in theirs)
        ratio = o / t
        peak = statistics.median(p for _, p in mine) / max(1, statistics.median(p for _, p in theirs))
        ok = ratio <= target and (memory_target is None or peak <= memory_target)
        failed = failed or not ok
        memory = f"{peak:.2f}" + (f" (<= {memory_target})" if memory_target else "")
        print(f"{name:<6} {work:<62} {fmt_seconds(o):>9} {fmt_seconds(t):>9} {ratio:>6.2f} {'<= ' + str(target):>7} "
              f"{memory:>11} {'' if ok else 'MISSED'}")
    # The machine may be shared: the load after the runs tells how far the times are from
    # a quiet machine's.
    print(f"median of alternating runs, page cache warm; {nproc} cores; load after: {os.getloadavg()[0]:.2f}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
