# Two entry points: `make run` and `make test`. Both install what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
DATA_DIR ?=
WERROR ?= OFF
# ON: line tables only (CI); unset: what the preset says.
LINE_TABLES ?=

.PHONY: run test deps configure build sim bench balance soak fuzz clean

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) -DCELLBLOCK_WERROR=$(WERROR) $(if $(LINE_TABLES),-DCELLBLOCK_LINE_TABLES=$(LINE_TABLES)) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/cellblock ]; then $(BUILD)/cellblock $(if $(DATA_DIR),--data-dir $(DATA_DIR)); \
	else $(BUILD)/cellblock-sim --help; fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@$(BUILD)/cellblock-bench

# The autoplay player from a fresh start, through the first prison and on into
# the second: the balance report (JSON) and plot (SVG) for designers, in
# build/balance/.
BALANCE_SECONDS ?= 18000
balance: build
	@rm -rf build/balance && mkdir -p build/balance
	@$(BUILD)/cellblock-sim --data-dir build/balance/data --autoplay --seconds $(BALANCE_SECONDS) --fps 30 \
		--report build/balance/report.json --plot build/balance/plot.svg >/dev/null
	@echo "build/balance/report.json build/balance/plot.svg"

# Hours of autoplay under the sanitizers; fails on a report, an error line or
# object counts that keep growing. .ci/run runs one simulated hour.
SOAK_SECONDS ?= 28800
SOAK_SEED ?= 1
soak:
	@$(MAKE) --no-print-directory build PRESET=asan JOBS=$(JOBS)
	@python3 scripts/soak.py build/asan $(SOAK_SECONDS) $(SOAK_SEED)

# libFuzzer targets (clang): each runs FUZZ_SECONDS on its committed seeds in
# tests/fuzz/corpus plus what earlier runs found (build/fuzz/corpus), JOBS of
# them at a time; a crash fails the target and leaves the input in build/fuzz/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := save_fuzz prefs_fuzz scene_fuzz config_fuzz
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

clean:
	rm -rf build
