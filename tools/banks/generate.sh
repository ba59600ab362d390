#!/bin/sh
# Regenerates data/default_bank.txt and data/second_bank.txt, runs the
# self-check, then builds the banks a second time in a scratch folder and
# compares the two results byte for byte.
set -eu
cd "$(dirname "$0")"
python3 gen_banks.py
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 gen_banks.py --out "$scratch" >/dev/null
for f in default_bank.txt second_bank.txt; do
    cmp "../../data/$f" "$scratch/$f"
done
echo "second run identical"
