# Each target does its own set-up: dependencies, configure, build.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DSTACKFORT_WERROR=ON)
ARGS ?=

.PHONY: deps configure build run test bench clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Plays in a window; where there is no display it runs a short headless demo instead.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || [ -n "$$SDL_VIDEODRIVER" ]; then \
	  $(BUILD)/app/stackfort $(ARGS); \
	else \
	  echo "no display: a headless demo of level 1 (tools/demo.jsonl), its game events below"; \
	  $(BUILD)/app/stackfort --headless --script tools/demo.jsonl --trace /dev/stdout \
	    --data-dir $(BUILD)/demo-data --reset-progress --seed 1 $(ARGS); \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/stackfort_bench $(ARGS)

clean:
	@rm -rf $(BUILD)
