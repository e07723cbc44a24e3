# Each target does its own set-up: dependencies, configure, build.
BUILD ?= build
# The sanitizer build has its own folder, so the normal build is never rebuilt for it.
ASAN_BUILD ?= $(BUILD)-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DSTACKFORT_WERROR=ON)
# Warnings are the normal build's job: the sanitizers change what the compiler sees and warns about.
ASAN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Debug -DSTACKFORT_SANITIZE=ON -DSTACKFORT_BENCH=OFF
# `make test SANITIZE=0` runs the normal suite only.
SANITIZE ?= 1
ARGS ?=

SHELL := /bin/bash
# The builds that cmake runs do not announce every folder they enter.
MAKEFLAGS += --no-print-directory
# ctest's lines for tests that pass are left out; a failure shows in full, with its output, and
# every line stays in <build>/Testing/Temporary/LastTest.log.
CTEST = (set -o pipefail; ctest --output-on-failure -j $(JOBS) | \
  grep --line-buffered -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +\#[0-9]+: .* Passed +[0-9.]+ sec$$')

# Any address error, leak or undefined behaviour fails the test it happens in, child programs included.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0

.PHONY: deps configure build run test test-asan build-asan bench clean fuzz build-fuzz install package

# Fuzzing (fuzz/README.md): every fuzz/<Name>Fuzz.cpp built by clang with libFuzzer and the
# sanitizers, each run FUZZ_SECONDS from the seed corpus; what it adds stays in the build folder.
FUZZ_BUILD ?= $(BUILD)-fuzz
FUZZ_SECONDS ?= 60
FUZZ_ARGS ?=
# clang 14 cannot emit the function-type check of `undefined` for coroutines ("Cannot represent a
# difference across sections"), so that one check is left out.
FUZZ_SANITIZERS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined \
  -fno-omit-frame-pointer

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Plays in a window; where there is no display the careful autoplay player plays every level
# headless, one line a level (tools/demo.jsonl stays the golden trace's script).
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || [ -n "$$SDL_VIDEODRIVER" ]; then \
	  $(BUILD)/app/stackfort $(ARGS); \
	else \
	  echo "no display: the careful autoplay player over every level, headless"; \
	  $(BUILD)/app/stackfort --headless --autoplay careful \
	    --data-dir $(BUILD)/demo-data --reset-progress --seed 1 $(ARGS); \
	fi

# The normal suite, then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	@echo "== make test: the suite ($(BUILD)) =="
	@cd $(BUILD) && $(CTEST)
ifneq ($(SANITIZE),0)
	@$(MAKE) test-asan
	@echo "== make test: both suites passed ($(BUILD), $(ASAN_BUILD)) =="
endif

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_CMAKE_FLAGS) >/dev/null
	@echo "== make test: the sanitizer build ($(ASAN_BUILD)) =="
	@$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: build-asan
	@echo "== make test: the suite under AddressSanitizer and UndefinedBehaviorSanitizer ($(ASAN_BUILD)) =="
	@cd $(ASAN_BUILD) && export $(SANITIZER_ENV) && $(CTEST)

build-fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="$(FUZZ_SANITIZERS)" -DSTACKFORT_FUZZ=ON -DSTACKFORT_TESTS=OFF -DSTACKFORT_BENCH=OFF >/dev/null
	@targets=$$(for f in fuzz/*Fuzz.cpp; do n=$$(basename $$f Fuzz.cpp); echo fuzz_$${n,,}; done); \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $$targets

fuzz: build-fuzz
	@set -e; for f in fuzz/*Fuzz.cpp; do n=$$(basename $$f Fuzz.cpp); n=$${n,,}; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$n $(FUZZ_BUILD)/crashes; \
	  dict=; if [ -f fuzz/$$n.dict ]; then dict=-dict=fuzz/$$n.dict; fi; \
	  opts=; if [ -f fuzz/$$n.options ]; then opts=$$(cat fuzz/$$n.options); fi; \
	  echo "== make fuzz: $$n for $(FUZZ_SECONDS) s (new inputs in $(FUZZ_BUILD)/corpus/$$n) =="; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$n -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$n- $$dict $$opts $(FUZZ_ARGS) \
	    $(FUZZ_BUILD)/corpus/$$n fuzz/corpus/$$n; \
	done

# The Debian package of this build (docs/RELEASE.md): $(BUILD)/stackfort_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls -1 $(CURDIR)/$(BUILD)/stackfort_*.deb

# Installs into PREFIX (default /usr/local); DESTDIR stages it, as usual.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@$(BUILD)/bench/stackfort_bench $(ARGS)

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD)
