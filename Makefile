# Two entry points that do all set-up on a fresh Debian 12 machine:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every suite

PACKAGES := build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev \
            nlohmann-json3-dev libglm-dev librecast-dev libglfw3-dev libgl-dev \
            libimgui-dev libstb-dev fonts-dejavu-core libcli11-dev libopenal-dev \
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick clang-format

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)
PRESET ?= default
ARGS ?=
# WERROR=ON makes every compiler warning an error; CI sets it.
WERROR ?= OFF

.PHONY: deps configure build play test test-asan bench fuzz clean web-deps web web-serve web-npm test-web bench-web

# Installs the Debian packages of $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

configure: deps
	cmake --preset $(PRESET) -DTOYSHOP_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

play: PRESET = default
play: build
	@if [ -x build/toyshop ]; then \
	  build/toyshop $(ARGS); status=$$?; \
	  if [ $$status -eq 3 ]; then \
	    echo "No display for the game's window; running the headless game instead."; \
	    build/toyshop-sim --seconds 30 --report - $(ARGS); \
	  else \
	    exit $$status; \
	  fi; \
	else \
	  echo "The windowed game is not built; running the headless game instead."; \
	  build/toyshop-sim --seconds 30 --report - $(ARGS); \
	fi

test: PRESET = default
test: build
	ctest --preset default -j $(JOBS)

test-asan: PRESET = asan
test-asan: build
	ctest --preset asan -j $(JOBS)

# Every benchmark program runs BENCH_REPETITIONS times over (the renderer's under a virtual display when
# there is none); each states its budget beside its figure, and tools/bench_table.sh gathers them into a
# closing table with the lowest and the median figure of the runs. A median over its budget shows as OVER
# there without failing the run; a program that fails does.
BENCH_REPETITIONS ?= 3
bench: PRESET = default
bench: build
	@results=build/bench/results; rm -rf $$results; mkdir -p $$results; status=0; \
	for b in build/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; name=$$(basename "$$b"); run="$$b"; \
	  if [ "$$name" = bench_render ] && [ -z "$${DISPLAY:-}" ]; then run="xvfb-run -a $$b"; fi; \
	  echo "=== $$name"; \
	  $$run --benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_out=$$results/$$name.json \
	    --benchmark_out_format=json || { echo "$$name failed"; status=1; }; \
	done; \
	tools/bench_table.sh $$results/*.json; exit $$status

# Each loader's fuzzer runs on a copy of its kept inputs; a crash input is copied into
# tests/fuzz/corpus/<target>/ so that it becomes a regression test, and the target fails.
#   make fuzz      open-ended, for developers: FUZZ_SECONDS of wall time per target
#   make fuzz-ci   what CI runs: FUZZ_RUNS inputs per target from FUZZ_SEED, so a commit always gets the
#                  same verdict (the time limit of `make fuzz` depends on how busy the machine is)
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 20000
FUZZ_SEED ?= 1
FUZZ_TARGETS := save_file save_fields prefs_file remote_config_file startup_data record_json \
                replay_file level_data
.PHONY: fuzz-ci
fuzz: FUZZ_LIMIT = -max_total_time=$(FUZZ_SECONDS) -timeout=10
fuzz: FUZZ_WHAT = $(FUZZ_SECONDS) s
fuzz-ci: FUZZ_LIMIT = -runs=$(FUZZ_RUNS) -seed=$(FUZZ_SEED) -timeout=120
fuzz-ci: FUZZ_WHAT = $(FUZZ_RUNS) runs from seed $(FUZZ_SEED)
fuzz fuzz-ci: PRESET = fuzz
fuzz fuzz-ci: build
	@status=0; for t in $(FUZZ_TARGETS); do \
	  work=build-fuzz/work/$$t; rm -rf $$work; mkdir -p $$work/corpus $$work/crashes; \
	  cp tests/fuzz/corpus/$$t/* $$work/corpus/ 2>/dev/null; \
	  echo "fuzz_$$t: $(FUZZ_WHAT)"; \
	  if ! build-fuzz/fuzz/fuzz_$$t $(FUZZ_LIMIT) -rss_limit_mb=2048 \
	       -artifact_prefix=$$work/crashes/ $$work/corpus > $$work/log.txt 2>&1; then \
	    echo "fuzz_$$t found a problem (log: $$work/log.txt)"; tail -20 $$work/log.txt; \
	    for f in $$work/crashes/*; do [ -f "$$f" ] || continue; cp "$$f" tests/fuzz/corpus/$$t/ && \
	      echo "kept as a regression input: tests/fuzz/corpus/$$t/$$(basename "$$f")"; done; status=1; \
	  fi; \
	done; exit $$status

# clang-tidy's checks of .clang-tidy over every source file of src/, with the compile commands of the
# default build; any finding fails. Slow (every file is parsed again), so not part of `make test`.
.PHONY: tidy
tidy: PRESET = default
tidy: build
	$(call install_missing,clang-tidy)
	run-clang-tidy -p build -quiet -j $(JOBS) '$(CURDIR)/src/.*\.cpp$$'

clean:
	rm -rf build build-debug build-asan build-fuzz build-web

# Kill test (tools/kill_test.sh): the headless game is killed with SIGKILL at random moments KILLS times,
# each run resuming from the save; after every kill the save must decode and be no older than the last
# completed write. KILL_SEED picks the kill moments (the clock's when empty; CI gives a fixed one).
KILLS ?= 100
KILL_SEED ?=
.PHONY: killtest
killtest: PRESET = default
killtest: build
	KILLS=$(KILLS) $(if $(KILL_SEED),SEED=$(KILL_SEED)) tools/kill_test.sh

# Soak (tools/soak.sh): SOAK_SECONDS simulated seconds (8 hours by default) of the game under the asan
# preset with the autopilot playing: no leak, no sanitizer report, no error line, an empty `problems`,
# pools that level off.
SOAK_SECONDS ?= 28800
.PHONY: soak
soak: PRESET = asan
soak: build
	SOAK_SECONDS=$(SOAK_SECONDS) tools/soak.sh

# Balance (toyshop-balance): the autopilot plays a new game for BALANCE_MINUTES simulated minutes on each of
# BALANCE_SEEDS at each of BALANCE_PACES (steady, and human: a moment's hesitation before each goal, now
# and then a wrong turn), BALANCE_JOBS runs at a time, each on its own data folder under build/balance/;
# the reports are summed up per pace in build/balance-<pace>.md and together in build/balance.md (the minute
# of each unlock, the pacing checks, money and customers per minute over time, the longest stretch without a
# purchase; per seed and as a median). A run that fails is named with the end of its log, left out of the
# summary's figures and listed in it, and fails the target.
BALANCE_SEEDS ?= 1 2 3 4 5 6 7 8 9 10
BALANCE_PACES ?= steady human
BALANCE_MINUTES ?= 120
BALANCE_JOBS ?= 4
.PHONY: balance
balance: PRESET = default
balance: build
	@rm -rf build/balance; mkdir -p build/balance; \
	echo "balance: seeds $(BALANCE_SEEDS) at paces $(BALANCE_PACES), $(BALANCE_MINUTES) simulated minutes each, $(BALANCE_JOBS) at a time (logs: build/balance/<pace>-seed-N.log)"; \
	status=0; for pace in $(BALANCE_PACES); do for s in $(BALANCE_SEEDS); do echo "$$pace $$s"; done; done | \
	  xargs -P $(BALANCE_JOBS) -L 1 sh -c 'run=build/balance/$$0-seed-$$1; \
	    if build/toyshop-sim --new-game --bot --pace $$0 --progress --seed $$1 --seconds $$(( $(BALANCE_MINUTES) * 60 )) \
	         --data-dir $$run --report $$run.json > $$run.log 2>&1; then echo "$$0 seed $$1: done"; \
	    else echo "$$0 seed $$1: toyshop-sim failed; the end of $$run.log:"; tail -5 $$run.log; rm -f $$run.json; exit 1; fi' \
	  || status=1; \
	: > build/balance.md; for pace in $(BALANCE_PACES); do \
	  build/toyshop-balance --out build/balance-$$pace.md $$(for s in $(BALANCE_SEEDS); do echo build/balance/$$pace-seed-$$s.json; done) || status=1; \
	  cat build/balance-$$pace.md >> build/balance.md; echo >> build/balance.md; \
	done; \
	echo "balance: build/balance.md"; exit $$status

# The browser build (README.md, "The game on a phone"): `make web` installs what is missing (the WebAssembly toolchain, its
# optimiser's parser, Chromium for the tests), unpacks the Debian source packages it compiles for itself
# into build-web/third_party and builds the page into build-web/. `make web-serve` serves that folder on
# WEB_HOST:WEB_PORT; `make test-web` plays it by touch in headless Chromium; `make bench-web` measures it.
WEB_PACKAGES := emscripten node-acorn chromium fonts-dejavu-core nlohmann-json3-dev libglm-dev \
                libcli11-dev libstb-dev dpkg-dev cmake ninja-build
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
# The toolchain's JavaScript optimiser finds Debian's acorn there.
WEB_ENV := NODE_PATH=/usr/share/nodejs
web-deps:
	$(call install_missing,$(WEB_PACKAGES))
	@# Node.js may come from elsewhere than Debian; Debian's is installed only when there is none.
	@command -v node >/dev/null && command -v npm >/dev/null || \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq nodejs npm

web: web-deps
	web/fetch_sources.sh build-web/third_party
	$(WEB_ENV) cmake --preset web >/dev/null
	$(WEB_ENV) cmake --build --preset web -j $(JOBS)

web-serve: web
	node web/serve.mjs build-web --host $(WEB_HOST) --port $(WEB_PORT)

# The browser tests' npm packages come from tests/web/package-lock.json, installed into build-web/npm.
web-npm: web-deps
	@mkdir -p build-web/npm && cp tests/web/package.json tests/web/package-lock.json build-web/npm/ && \
	cd build-web/npm && npm ci --no-audit --no-fund --loglevel=error >/dev/null

WEB_TESTS ?= tests/web/
test-web: web web-npm
	node --test --test-concurrency=1 $(WEB_TESTS)

bench-web: PRESET = default
bench-web: web web-npm build
	node bench/web/bench_web.mjs
