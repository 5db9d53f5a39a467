#!/usr/bin/env python3
# Starts the real program (the desktop platform, offscreen) in a folder of SERVERS x SERVICES that it has
# started in before, on a SimulatedNetwork.json of those servers, and prints per start the time to the first
# job-log line, the time the first cycle has ended and the resident set.
# Usage: bench/real_startup.py BINARY SERVERS SERVICES STARTS   (e.g. build/app/wardline 2000 50 3)
import json, os, shutil, subprocess, sys, tempfile, time
binary, servers, services, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
folder = tempfile.mkdtemp(prefix="wlstart")
shutil.copy(binary, os.path.join(folder, "wardline"))
template = ["[Properties:]", "[Servername / Alias:]", "", "[IP Address / Subnet:]", "", "[Role / Priority:]", "",
            "[Location / Department:]", "", "[Responsibles / Contact:]", "", "[Action list for monitoring staff]",
            "", "[Remarks / Comments:]", "", "[EOF]"]
names = ["SRV-%04d" % (s + 1) for s in range(servers)]
svcs = ["Svc%03d" % (v + 1) for v in range(services)]
net = {"localComputer": "WARDSTATION", "computers": [{"name": "WARDSTATION", "address": "10.0.0.1"}]}
for s, n in enumerate(names):
    net["computers"].append({"name": n, "address": "10.1.%d.%d" % (s // 250, s % 250 + 2),
                             "services": [{"name": v} for v in svcs]})
    with open(os.path.join(folder, n), "wb") as f:
        f.write(("\r\n".join(["%s;%s;Alert;;;;;" % (v, v) for v in svcs] + template) + "\r\n").encode())
with open(os.path.join(folder, "SimulatedNetwork.json"), "w") as f:
    json.dump(net, f, indent=2)
with open(os.path.join(folder, "Computers"), "wb") as f:
    f.write("".join(n + "\r\n" for n in names).encode())
with open(os.path.join(folder, "Computerlist"), "wb") as f:
    f.write("".join(n + "\tmonitored\r\n" for n in names).encode())
with open(os.path.join(folder, "Interval"), "wb") as f:
    f.write(b"30\r\n")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
log = os.path.join(folder, "Jobs.log")
for run in range(runs + 1):
    open(log, "wb").close()
    start = time.monotonic()
    p = subprocess.Popen([os.path.join(folder, "wardline")], cwd=folder, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = None
    lines = 0
    while time.monotonic() - start < 120:
        size = os.path.getsize(log)
        if size and first is None:
            first = time.monotonic() - start
        if first is not None:
            with open(log, "rb") as f:
                lines = f.read().count(b"\n")
            if lines >= servers * services:
                break
        time.sleep(0.005)
    whole = time.monotonic() - start
    rss = 0
    with open("/proc/%d/status" % p.pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    p.terminate(); p.wait()
    if run > 0:  # the first start writes Settings
        print("%dx%d first job-log line %.2f s, first cycle done %.2f s, resident %d kB" %
              (servers, services, first, whole, rss))
shutil.rmtree(folder)
