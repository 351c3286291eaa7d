# Two entry points: `make run` and `make test`. Both install what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
DATA_DIR ?=
WERROR ?= OFF
# ON: line tables only (CI); unset: what the preset says.
LINE_TABLES ?=

.PHONY: run test deps configure build sim bench balance soak fuzz clean web web-deps web-run web-test sounds

deps:
	@bash scripts/deps.sh

# The sound effects and the music, made anew (content/tools/make_sounds.py,
# make_music.py); the music's tools are installed first.
sounds:
	@bash scripts/deps.sh --sounds
	@python3 content/tools/make_sounds.py
	@python3 content/tools/make_music.py

configure: deps
	@cmake --preset $(PRESET) -DCELLBLOCK_WERROR=$(WERROR) $(if $(LINE_TABLES),-DCELLBLOCK_LINE_TABLES=$(LINE_TABLES)) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/cellblock ]; then $(BUILD)/cellblock $(if $(DATA_DIR),--data-dir $(DATA_DIR)); \
	else $(BUILD)/cellblock-sim --help; fi

# WEB=1: the browser build and its test too (the default where chromium is installed).
WEB ?= $(if $(wildcard /usr/bin/chromium),1,0)
test: build $(if $(filter 1,$(WEB)),web)
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@$(BUILD)/cellblock-bench

# Both autoplay players (the expert and the casual one) from a fresh start,
# through the first prison and on into the second: the balance reports (JSON)
# and plots (SVG) for designers, in build/balance/.
BALANCE_SECONDS ?= 18000
BALANCE_SEED ?= 1
balance: build
	@rm -rf build/balance && mkdir -p build/balance
	@for player in expert casual; do \
		$(BUILD)/cellblock-sim --data-dir build/balance/$$player-data --seed $(BALANCE_SEED) --autoplay \
			$$( [ $$player = casual ] && echo --casual ) --seconds $(BALANCE_SECONDS) --fps 30 \
			--report build/balance/$$player.json --plot build/balance/$$player.svg >/dev/null || exit 1; \
		echo "build/balance/$$player.json build/balance/$$player.svg"; \
	done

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
FUZZ_TARGETS := save_fuzz prefs_fuzz scene_fuzz config_fuzz play_fuzz
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

# The browser build (build/web) and its libraries (scripts/web_deps.sh, kept
# in ~/.cache/cellblock/web-deps, or $CELLBLOCK_WEB_DEPS); web-run serves it
# on 127.0.0.1:WEB_PORT; web-test runs the browser test alone.
WEB_PORT ?= 8270
# emscripten's JS tools use Debian's node modules (node-acorn), which a node
# from elsewhere does not look for.
web-deps:
	@JOBS=$(JOBS) bash scripts/web_deps.sh
web: web-deps
	@emcmake cmake -S web -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLBLOCK_WERROR=$(WERROR) \
		-DCELLBLOCK_WEB_DEPS="$$(bash scripts/web_deps.sh --prefix)" >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build build/web -j $(JOBS)
web-run: web
	@python3 scripts/web_serve.py build/web $(WEB_PORT)
web-test: web
	@node tests/web/web_test.js build/web

clean:
	rm -rf build
