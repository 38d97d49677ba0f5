#!/usr/bin/env python3
"""The whole-process table: digestor-cli next to the tools people would pick instead.

Each pair runs alternately (the order swapped every round) after one untimed run of each,
so both see the page cache warm and the same load; the table shows the medians of the wall
times, their ratio and the target. Where a row has a memory target, every run goes through
/usr/bin/time -f %M (the largest resident set), on both sides alike: measured from this
process, a child would carry this interpreter's own pages into its peak.

The folder rows give digestor-cli --jobs $(nproc), as the reference gets -P$(nproc): the
files are in the page cache, where the one job chosen for a rotating disk (a virtual disk
often says it is one) would only measure the disk rule.

With --floor (a program that only builds a QCoreApplication), two rows without a target
show what any Qt program pays before it does anything: its start against sha256sum's and
its peak memory against rhash's on the small files.

With --probe (bench/core_probe: what digestor-cli does per file, on the Qt-free layers
alone), rows without a target show the same work as the tiny and files-4k rows without Qt:
what is left once Qt is gone. --probe-static (core_probe_static, the same with the C++
runtime linked in) adds its start, which shows what loading libstdc++ costs.

Usage: process_table.py --cli PATH [--floor PATH] [--probe PATH] [--probe-static PATH]
                        [--runs N] [--slow-runs N] [--data DIR] [--big-mib N]
                        [--rows NAME,...]
Exit status 1 when a run fails or a target is missed.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

ALL_TEN = "all"
EIGHT = "CRC32,MD4,MD5,SHA1,SHA256,SHA512,RIPEMD160,ED2K"
RHASH_EIGHT = ["--crc32", "--md4", "--md5", "--sha1", "--sha256", "--sha512", "--ripemd160", "--ed2k"]
# The memory "target" of a row whose peak memory is shown without a target.
MEMORY_SHOWN = float("inf")


def run_once(command, shell=False, memory=False):
    """Wall seconds and peak resident KiB (0 unless memory) of one run; raises when it fails."""
    if shell:
        command = ["bash", "-c", command]
    report = None
    if memory:
        report = f"/tmp/digestor-bench-time-{os.getpid()}"
        command = ["/usr/bin/time", "-f", "%M", "-o", report] + command
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        raise RuntimeError(f"{command!r} ended with {done.returncode}: {done.stderr.decode(errors='replace')[:300]}")
    peak = 0
    if report:
        with open(report) as f:
            peak = int(f.read().split()[-1])
        os.unlink(report)
    return wall, peak


def measure_pair(ours, reference, runs, shell_reference=False, memory=False):
    run_once(ours)
    run_once(reference, shell_reference)
    mine, theirs = [], []
    for round_ in range(runs):
        pair = [(ours, False, mine), (reference, shell_reference, theirs)]
        if round_ % 2:
            pair.reverse()
        for command, shell, into in pair:
            into.append(run_once(command, shell, memory))
    return mine, theirs


def make_file(path, size):
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    block = os.urandom(1 << 20)
    with open(path, "wb") as f:
        for left in range(size, 0, -len(block)):
            f.write(block[: min(left, len(block))])


def make_tree(folder, count, size, per_folder=1000):
    """count files of size bytes, per_folder in each sub-folder; kept when already there."""
    stamp = os.path.join(folder, ".complete")
    if os.path.exists(stamp):
        return
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        sub = os.path.join(folder, f"d{i // per_folder:03d}")
        if i % per_folder == 0:
            os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, f"f{i:06d}"), "wb") as f:
            f.write(os.urandom(size))
    open(stamp, "w").close()


def fmt_seconds(s):
    return f"{s * 1000:.1f} ms" if s < 1 else f"{s:.2f} s"


def parse_table_options(doc, before_runs=None, after_runs=None):
    """The options every table takes, with a table's own added by before_runs(parser) and
    after_runs(parser) around --runs; returns the options, the data folder (made when
    missing) and the absolute path of digestor-cli."""
    ap = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", required=True)
    if before_runs:
        before_runs(ap)
    ap.add_argument("--runs", type=int, default=5)
    if after_runs:
        after_runs(ap)
    ap.add_argument("--data", default=None, help="folder for the test files (kept for the next run)")
    ap.add_argument("--big-mib", type=int, default=1024)
    ap.add_argument("--rows", default="", help="comma-separated row names to run (default: all)")
    a = ap.parse_args()
    data = a.data or os.path.join(os.environ.get("TMPDIR", "/tmp"), "digestor-bench-data")
    os.makedirs(data, exist_ok=True)
    return a, data, os.path.abspath(a.cli)


def main():
    def own_options(ap):
        ap.add_argument("--floor", default=None, help="a program that only builds a QCoreApplication")
        ap.add_argument("--probe", default=None, help="bench/core_probe: a run on the Qt-free layers alone")
        ap.add_argument("--probe-static", default=None, help="bench/core_probe_static: the same, libstdc++ linked in")

    a, data, cli = parse_table_options(
        __doc__, own_options,
        lambda ap: ap.add_argument("--slow-runs", type=int, default=3, help="runs of the rows with MD2 over the big file"))
    tiny, big = os.path.join(data, "tiny"), os.path.join(data, f"big-{a.big_mib}")
    small_tree, mid_tree = os.path.join(data, "files-4k"), os.path.join(data, "files-64k")
    # The processors this process may run on, as nproc counts them (and digestor-cli's
    # automatic thread count): under taskset or a container fewer than the machine has.
    nproc = len(os.sched_getaffinity(0)) or os.cpu_count() or 1
    big_name = f"{a.big_mib} MiB" if a.big_mib != 1024 else "1 GiB"

    # name, work, ours, reference, shell reference, target time ratio, memory ratio, runs, data
    rows = [
        ("tiny", "3-byte file, SHA-256 vs sha256sum", [cli, "--type", "SHA256", tiny], ["sha256sum", tiny],
         False, 1.3, None, a.runs * 4, lambda: make_file(tiny, 3)),
        ("eight", f"{big_name}, eight types vs rhash", [cli, "--compute", EIGHT, "--type", "MD5", big],
         ["rhash"] + RHASH_EIGHT + [big], False, 0.30, None, a.runs, None),
        ("ten", f"{big_name}, all ten vs digestor-cli --type MD2", [cli, "--compute", ALL_TEN, big],
         [cli, "--type", "MD2", big], False, 1.05, None, a.slow_runs, None),
        ("sha256", f"{big_name}, SHA-256 vs openssl dgst", [cli, "--type", "SHA256", big],
         ["openssl", "dgst", "-sha256", big], False, 1.02, None, a.runs, None),
        ("sha1", f"{big_name}, SHA-1 vs openssl dgst", [cli, "--type", "SHA1", big],
         ["openssl", "dgst", "-sha1", big], False, 1.02, None, a.runs, None),
        ("md5", f"{big_name}, MD5 vs openssl dgst", [cli, "--type", "MD5", big],
         ["openssl", "dgst", "-md5", big], False, 1.02, None, a.runs, None),
        ("files-4k", "100,000 files of 4 KiB, MD5 vs rhash -r --md5", [cli, "-j", str(nproc), "--type", "MD5", small_tree],
         ["rhash", "-r", "--md5", small_tree], False, 0.30, 1.5, a.runs,
         lambda: make_tree(small_tree, 100000, 4096)),
        ("files-4k-j1", "100,000 files of 4 KiB, MD5, -j 1 vs rhash -r --md5", [cli, "-j", "1", "--type", "MD5", small_tree],
         ["rhash", "-r", "--md5", small_tree], False, 1.0, 1.2, a.runs,
         lambda: make_tree(small_tree, 100000, 4096)),
        ("files-64k", f"20,000 files of 64 KiB, MD5 vs xargs -P{nproc} md5sum", [cli, "-j", str(nproc), "--type", "MD5", mid_tree],
         f"find '{mid_tree}' -type f -print0 | xargs -0 -P{nproc} md5sum", True, 1.2, None, a.runs,
         lambda: make_tree(mid_tree, 20000, 65536)),
    ]
    if a.floor:
        floor = os.path.abspath(a.floor)
        rows += [
            ("floor-tiny", "floor: QCoreApplication alone vs sha256sum on the 3-byte file", [floor], ["sha256sum", tiny],
             False, None, None, a.runs * 4, lambda: make_file(tiny, 3)),
            ("floor-memory", "floor: QCoreApplication alone vs rhash -r --md5 on the 100,000 files", [floor],
             ["rhash", "-r", "--md5", small_tree], False, None, 2.0, a.runs, lambda: make_tree(small_tree, 100000, 4096)),
        ]
    if a.probe:
        probe = os.path.abspath(a.probe)
        rows += [
            # Timed as the tiny row is, without /usr/bin/time around either side.
            ("probe-tiny", "without Qt: core_probe, 3-byte file, SHA-256 vs sha256sum", [probe, "--type", "SHA256", tiny],
             ["sha256sum", tiny], False, None, None, a.runs * 4, lambda: make_file(tiny, 3)),
            ("probe-files-4k", "without Qt: core_probe, 100,000 files of 4 KiB, MD5 vs rhash -r --md5",
             [probe, "-j", str(nproc), "--type", "MD5", small_tree], ["rhash", "-r", "--md5", small_tree], False, None,
             MEMORY_SHOWN, a.runs, lambda: make_tree(small_tree, 100000, 4096)),
            ("probe-files-4k-j1", "without Qt: core_probe, 100,000 files of 4 KiB, MD5, -j 1 vs rhash -r --md5",
             [probe, "-j", "1", "--type", "MD5", small_tree], ["rhash", "-r", "--md5", small_tree], False, None,
             MEMORY_SHOWN, a.runs, lambda: make_tree(small_tree, 100000, 4096)),
        ]
    if a.probe_static:
        rows.append(("probe-static-tiny", "without Qt, libstdc++ linked in: 3-byte file, SHA-256 vs sha256sum",
                     [os.path.abspath(a.probe_static), "--type", "SHA256", tiny], ["sha256sum", tiny], False, None,
                     None, a.runs * 4, lambda: make_file(tiny, 3)))
    wanted = set(filter(None, a.rows.split(",")))
    rows = [r for r in rows if not wanted or r[0] in wanted]
    if any(r[0] in ("eight", "ten", "sha256", "sha1", "md5") for r in rows):
        make_file(big, a.big_mib << 20)

    print(f"nproc {nproc}; load before: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
    print()
    print("| Work | Digestor | Reference | Ratio (time) | Target | Peak memory | Met |")
    print("|---|---|---|---|---|---|---|")
    missed = 0
    for name, work, ours, reference, shell, target, mem_target, runs, prepare in rows:
        if prepare:
            prepare()
        try:
            mine, theirs = measure_pair(ours, reference, runs, shell, mem_target is not None)
        except RuntimeError as e:
            print(f"| {work} | failed | | | {'' if target is None else f'≤ {target}'} | | no |")
            print(f"  {e}", file=sys.stderr)
            missed += 1
            continue
        t_mine = statistics.median(w for w, _ in mine)
        t_theirs = statistics.median(w for w, _ in theirs)
        m_mine = max(m for _, m in mine)
        m_theirs = max(m for _, m in theirs)
        ratio = t_mine / t_theirs
        mem_ratio = m_mine / m_theirs if m_theirs else 0
        met = (target is None or ratio <= target) and (mem_target is None or mem_ratio <= mem_target)
        if target is not None:
            missed += not met
        mem_text = ""
        if mem_target is not None:
            mem_text = f"{m_mine / 1024:.1f} / {m_theirs / 1024:.1f} MiB = {mem_ratio:.2f}"
            if mem_target != MEMORY_SHOWN:
                mem_text += f" (≤ {mem_target})"
        verdict = ("probe" if name.startswith("probe") else "floor") if target is None else ("yes" if met else "no")
        target_text = "" if target is None else f"≤ {target}"
        print(f"| {work} | {fmt_seconds(t_mine)} | {fmt_seconds(t_theirs)} | {ratio:.2f} | {target_text} | {mem_text} "
              f"| {verdict} |", flush=True)
    print()
    print(f"median of alternating runs, page cache warm; load after: {os.getloadavg()[0]:.2f}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
