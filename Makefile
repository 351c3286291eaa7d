# Two entry points: `make run` and `make test`. Both install what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
DATA_DIR ?=

.PHONY: run test deps configure build sim bench balance soak clean

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/cellblock ]; then $(BUILD)/cellblock $(if $(DATA_DIR),--data-dir $(DATA_DIR)); \
	else $(BUILD)/cellblock-sim --help; fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@$(BUILD)/cellblock-bench

# The autoplay player on the default prison from a fresh start: the balance
# report (JSON) and plot (SVG) for designers, in build/balance/.
BALANCE_SECONDS ?= 9000
balance: build
	@rm -rf build/balance && mkdir -p build/balance
	@$(BUILD)/cellblock-sim --data-dir build/balance/data --autoplay --seconds $(BALANCE_SECONDS) --fps 30 \
		--report build/balance/report.json --plot build/balance/plot.svg >/dev/null
	@echo "build/balance/report.json build/balance/plot.svg"

# Hours of autoplay under the sanitizers; fails on a report, an error line or
# object counts that keep growing. .ci/run runs one simulated hour.
SOAK_SECONDS ?= 28800
soak:
	@$(MAKE) --no-print-directory build PRESET=asan JOBS=$(JOBS)
	@python3 scripts/soak.py build/asan $(SOAK_SECONDS)

clean:
	rm -rf build
