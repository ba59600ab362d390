#!/bin/sh
# Installs what the bank generator reads: the chinese-poetry npm package
# (pinned in package.json / package-lock.json) and Debian's opencc.
set -eu
cd "$(dirname "$0")"
if ! command -v opencc >/dev/null 2>&1; then
    apt-get update
    apt-get install -y opencc
fi
npm ci --no-audit --no-fund
test -f node_modules/chinese-poetry/dist/mengxue/tangshisanbaishou.json
