# Two entry points: `make run` and `make test`. Both install what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
DATA_DIR ?=
WERROR ?= OFF

.PHONY: run test deps configure build sim bench clean

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) -DCELLBLOCK_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/cellblock ]; then $(BUILD)/cellblock $(if $(DATA_DIR),--data-dir $(DATA_DIR)); \
	else $(BUILD)/cellblock-sim --help; fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@$(BUILD)/cellblock-bench

clean:
	rm -rf build
