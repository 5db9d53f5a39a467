#!/usr/bin/env bash
# Installs what is needed, builds, and starts Wardline from its own folder run/ (against the simulated
# network in run/SimulatedNetwork.json, which the first start writes).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
mkdir -p run
cp -f build/app/wardline run/wardline
exec ./run/wardline "$@"
