#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
lv_install_packages
lv_build "$LV_ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DLUMIVANE_SANITIZE=ON -DLUMIVANE_BENCH=OFF
cd "$LV_ROOT/build-test"
ctest --output-on-failure -j "$(nproc)"
