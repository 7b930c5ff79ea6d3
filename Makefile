# Quick start: `make play` runs the game, `make test` runs every test.
# Both install missing build packages first (scripts/setup.sh).

PRESET ?= debug
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
GAME   := $(BUILD)/src/app/serpentine
TOUR   ?= tours/first-visit.tour

.PHONY: all setup configure build play test sanitize bench format clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# With a display the game opens in its window (the player's own saved game); without one it
# plays the headless tour of a first visit, in a fresh data folder of its own.
play: build
ifneq ($(DISPLAY)$(WAYLAND_DISPLAY),)
	$(GAME)
else
	@rm -rf $(BUILD)/tour-data
	@echo "No display: playing the headless tour $(TOUR)"
	@$(GAME) --headless --data-dir $(BUILD)/tour-data --script $(TOUR) && \
		echo "The tour passed: every check of $(TOUR) held (its log: $(BUILD)/tour-data/serpentine.log)"
endif

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	build/release/bench/serpentine_bench

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
