#!/usr/bin/env python3
"""Instruction counts of the benchmark cases under callgrind.

    bench/callgrind.py [--bench build/bin/korvel-bench] [--host-like]
                       [--sizes 10,100,1000,10000]
                       [--cases build,hello,maxlsa,delintf,readd,delarea,clear,answer-old,answer-new]
                       [-j 6]
    bench/callgrind.py --through-host [--host build/bin/korvel-host] [--memory] ...

By default each case runs once in-process (korvel-bench --callgrind CASE N)
and callgrind counts only the case's own work: the build of the N interfaces,
or the one change after it (hello: one interface's hello interval; maxlsa: the
instance's max-LSA count; delintf: deleting interface 1's configuration;
readd: adding it back after that; delarea: removing area 0.0.0.1 with its
interfaces and their network statements; clear: no interfaces but N clear
requests waiting for an answer, then one of them asked again; answer-old and
answer-new: no interfaces, N clear requests waiting, then the engine's answer
to each of them, oldest or newest first). --host-like
runs the world as the host did before it kept only what an expectation can
read (every trace level on, every record and journal line kept).

--through-host measures the same cases (but the clear and answer ones) through korvel-host --quiet instead:
each case is one scenario: the network of the benchmarks (one instance in the
default VRF, four areas, N interfaces each with a kernel device, an address in
the default VRF, area membership, cost, hello and dead interval and one network
statement, added after the mount), then the case's step, run with --quiet. The
count of a case is its run minus the run that has a comment line of the same
length in place of the step, so only the plug-in's and the engine's reaction
to the step is left (parsing the step's text is the host's and is tiny). The
build's per-interface cost is (run with N interfaces - run with none) / N.

--memory also reports the peak resident size per interface above the empty run
(from /usr/bin/time -v, natively, not under callgrind).
"""
import argparse
import concurrent.futures
import glob
import os
import re
import subprocess
import sys
import tempfile

AREAS = 4
IN_PROCESS_ONLY = ("clear", "answer-old", "answer-new")

HEADER = """new cfg Routing::Ospf::Config
new st Routing::Ospf::Status
new sd Routing::Ospf::Shutdown
new rc Routing::Config default {routing=true}
new hw Routing::Hardware::Status {maxEcmp=16}
new vsl Ip::AllVrfStatusLocal
new vrl Ip::AllVrfVumRelayStatusLocal
new rvd Routing::VrfConfigDir
new rrc TriskReady::VrfConfigDir
new ldp Ldp::LdpConfigColl
new kid Interface::IntfStatusIndexDir
new ipc Ip::Config
new ips Ip::Status
new creq Routing::Ospf::ClearRequestNode
new cresp Routing::Ospf::ClearResponseNode
new rsd Zel::Dir
new rrc.vrfConfig[default] {initialized=true}
new rsd[default] TriskReady::VrfStatus {grestartReady=true}
new st.instanceStatus[1]
new cfg.instanceConfig[1] {vrfName=default enable=true routerId=1.1.1.1}"""

MOUNTS = """mount config cfg
mount status st
mount shutdown sd
mount routingConfig rc
mount allVrfStatusLocal vsl
mount allVrfVumStatusLocal vrl
mount routingVrfConfigDir rvd
mount ldpConfigColl ldp
mount allKernelIntfDir kid
mount ipConfig ipc
mount ipStatus ips
mount clearRequestNode creq
mount clearResponseNode cresp
mount routingHwStatus hw
mount ribReadyVrfConfigDir rrc
mount ribReadyVrfStatusDir rsd"""


def intf_config(k):
    return ("new cfg.intfConfig[Ethernet%d] {cost=%d helloInterval=%d routerDeadInterval=%d "
            "areaId=0.0.0.%d areaIdPresent=true enable=true}"
            % (k, 10 + k % 7, 10 + k % 3, 40 + 4 * (k % 3), k % AREAS))


def interface(k):
    hi, lo = divmod(k, 250)
    return ["new kid.intfStatus[et%d] {intfId=Ethernet%d}" % (k, k),
            "new ipc.ipIntfConfig[Ethernet%d] {addr=10.%d.%d.1}" % (k, hi, lo),
            "new ipc.ipIntfConfig[Ethernet%d].vrfConfig {vrfName=default}" % k,
            intf_config(k),
            "set cfg.instanceConfig[1].networkArea[10.%d.%d.0/24] @cfg.instanceConfig[1].areaConfig[0.0.0.%d]"
            % (hi, lo, k % AREAS)]


def network(n):
    out = HEADER.splitlines()
    out += ["new cfg.instanceConfig[1].areaConfig[0.0.0.%d]" % i for i in range(AREAS)]
    out += MOUNTS.splitlines()
    for k in range(1, n + 1):
        out += interface(k)
    return out


# The steps of each case (the first interface, or the area of interface 1).
def case_steps(case, n):
    if case == "hello":
        return ["set cfg.intfConfig[Ethernet1].helloInterval 21"]
    if case == "maxlsa":
        return ["set cfg.instanceConfig[1].maxLsa 5000"]
    if case == "delintf":
        return ["del cfg.intfConfig[Ethernet1]"]
    if case == "readd":
        return ["del cfg.intfConfig[Ethernet1]", intf_config(1)]
    if case == "delarea":
        steps = []
        for k in range(1, n + 1):
            if k % AREAS == 1:
                hi, lo = divmod(k, 250)
                steps.append("del cfg.intfConfig[Ethernet%d]" % k)
                steps.append("del cfg.instanceConfig[1].networkArea[10.%d.%d.0/24]" % (hi, lo))
        steps.append("del cfg.instanceConfig[1].areaConfig[0.0.0.1]")
        return steps
    return []


# What the case's steps are measured against: for "readd" the deletion alone,
# for the others nothing; either way padded with comment lines of the same
# lengths.
def baseline_steps(case, n):
    steps = case_steps(case, n)
    keep = 1 if case == "readd" else 0
    return steps[:keep] + ["#" + "-" * (len(s) - 1) for s in steps[keep:]]


def write(dirname, name, lines):
    path = os.path.join(dirname, name + ".scn")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def callgrind(host, scn):
    out = scn + ".cg"
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out + ".%p", host, "--quiet", scn],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    total = 0
    for f in glob.glob(out + ".*"):
        with open(f) as fh:
            for line in fh:
                m = re.match(r"(?:summary|totals): (\d+)", line)
                if m:
                    total += int(m.group(1))
                    break
        os.remove(f)
    return total


def counted(bench, case, n, host_like):
    with tempfile.TemporaryDirectory(prefix="korvel-cg-") as d:
        out = os.path.join(d, "cg.%p")
        cmd = ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
               "--callgrind-out-file=" + out, bench, "--callgrind", case, str(n)]
        if host_like:
            cmd.append("--host-like")
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        total = 0
        for f in glob.glob(os.path.join(d, "cg.*")):
            with open(f) as fh:
                for line in fh:
                    m = re.match(r"totals: (\d+)", line)
                    if m:
                        total += int(m.group(1))
        return total


def in_process(a, sizes, cases):
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.j) as ex:
        futs = {ex.submit(counted, a.bench, c, n, a.host_like): (c, n) for c in cases for n in sizes}
        for fu in concurrent.futures.as_completed(futs):
            counts[futs[fu]] = fu.result()
    print("instructions (callgrind Ir, in-process%s)" % (", host-like" if a.host_like else ""))
    print("%-10s" % "case" + "".join("%14s" % ("N=%d" % n) for n in sizes) + "%12s" % "last/first")
    for c in cases:
        row = [counts[(c, n)] for n in sizes]
        ratio = row[-1] / row[0] if row[0] else float("nan")
        print("%-10s" % c + "".join("%14s" % fmt(x) for x in row) + "%12.2f" % ratio)
        if c == "build":
            per = [x / n for x, n in zip(row, sizes)]
            print("%-10s" % "  /intf" + "".join("%14s" % fmt(x) for x in per) + "%12.2f" % (per[-1] / per[0]))
        if c == "delarea":
            per = [x / max(1, (n + 2) // 4) for x, n in zip(row, sizes)]
            print("%-10s" % "  /intf" + "".join("%14s" % fmt(x) for x in per) + "%12.2f" % (per[-1] / per[0]))


def peak_kb(host, scn):
    r = subprocess.run(["/usr/bin/time", "-v", host, "--quiet", scn], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True, check=False)
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr)
    return int(m.group(1)) if m else 0


def fmt(x):
    if x >= 10_000_000:
        return "%.1f M" % (x / 1e6)
    if x >= 10_000:
        return "%.1f k" % (x / 1e3)
    return str(int(x))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    p.add_argument("--bench", default=os.path.join(here, "..", "build", "bin", "korvel-bench"))
    p.add_argument("--host-like", action="store_true")
    p.add_argument("--through-host", action="store_true")
    p.add_argument("--host", default=os.path.join(here, "..", "build", "bin", "korvel-host"))
    p.add_argument("--sizes", default="10,100,1000,10000")
    p.add_argument("--cases", default="build,hello,maxlsa,delintf,readd,delarea,clear,answer-old,answer-new")
    p.add_argument("-j", type=int, default=6)
    p.add_argument("--memory", action="store_true")
    p.add_argument("--keep", help="write the scenarios to this folder and keep them")
    a = p.parse_args()
    sizes = [int(s) for s in a.sizes.split(",")]
    cases = a.cases.split(",")
    if not a.through_host:
        in_process(a, sizes, cases)
        return 0
    # The clear and answer cases have no interface network to build a scenario on.
    cases = [c for c in cases if c not in IN_PROCESS_ONLY]
    tmp = a.keep or tempfile.mkdtemp(prefix="korvel-cg-")
    os.makedirs(tmp, exist_ok=True)

    jobs = {}  # (case, n, "case"|"base") -> scenario file
    jobs[("build", 0, "case")] = write(tmp, "build-0", network(0))
    for n in sizes:
        net = network(n)
        for c in cases:
            if c == "build":
                jobs[("build", n, "case")] = write(tmp, "build-%d" % n, net)
                continue
            # Names of one length: the host's work depends a little on it.
            jobs[(c, n, "case")] = write(tmp, "%s-%d-c" % (c, n), net + case_steps(c, n))
            jobs[(c, n, "base")] = write(tmp, "%s-%d-b" % (c, n), net + baseline_steps(c, n))
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.j) as ex:
        futs = {ex.submit(callgrind, a.host, f): k for k, f in jobs.items()}
        for fu in concurrent.futures.as_completed(futs):
            counts[futs[fu]] = fu.result()

    empty = counts[("build", 0, "case")]
    print("instructions (callgrind Ir, korvel-host --quiet)")
    print("%-10s" % "case" + "".join("%14s" % ("N=%d" % n) for n in sizes) + "%12s" % "last/first")
    for c in cases:
        row = []
        for n in sizes:
            if c == "build":
                row.append(counts[("build", n, "case")] - empty)
            else:
                row.append(counts[(c, n, "case")] - counts[(c, n, "base")])
        ratio = row[-1] / row[0] if row[0] else float("nan")
        print("%-10s" % c + "".join("%14s" % fmt(x) for x in row) + "%12.2f" % ratio)
        if c == "build":
            per = [x / n for x, n in zip(row, sizes)]
            print("%-10s" % "  /intf" + "".join("%14s" % fmt(x) for x in per) + "%12.2f" % (per[-1] / per[0]))
    print("empty run: %s" % fmt(empty))

    if a.memory:
        base = peak_kb(a.host, jobs[("build", 0, "case")])
        print("peak resident size (KB), /usr/bin/time -v; per interface above the empty run (%d KB)" % base)
        for n in sizes:
            kb = peak_kb(a.host, jobs[("build", n, "case")])
            print("  N=%-6d %8d KB  %6.1f KB/intf" % (n, kb, (kb - base) / n))
    if not a.keep:
        for f in glob.glob(os.path.join(tmp, "*.scn")):
            os.remove(f)
        os.rmdir(tmp)


if __name__ == "__main__":
    sys.exit(main())
