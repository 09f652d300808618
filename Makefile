# Thin wrapper over CMake. `make play` and `make test` are the quick start.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Flags for the game: none (intro, menu, desktop) unless told otherwise, e.g. `make play ARGS="--scene PuppetTest"`.
ARGS ?=

# Seconds each fuzz target runs under `make fuzz` (`make test` gives each 20 s).
FUZZ_SECONDS ?= 300
# Every fuzz/<name>_fuzz.cpp is a target.
FUZZ_TARGETS ?= $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

.PHONY: deps build play test test-main test-asan test-tsan test-fuzz fuzz fuzz-build bench soak clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j$(JOBS)

play: build
	build/strideon $(ARGS)

test: deps test-main test-asan test-tsan test-fuzz

# Window and OpenGL tests fail here, instead of skipping, when they get no context.
test test-main test-asan test-tsan: export STRIDEON_REQUIRE_GL = 1

test-main: build
	cd build && ctest --output-on-failure -j$(JOBS) --timeout 600

# Memory and undefined-behaviour checks over every test.
test-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSTRIDEON_SANITIZERS="address;undefined" $(CMAKE_FLAGS) >/dev/null
	cmake --build build-asan -j$(JOBS) --target strideon strideon-tests strideon-threaded-tests
	# A test is run once more only when it fails: LeakSanitizer's exit-time tracer can itself
	# crash on a loaded machine ("Tracer caught signal 11") after every assertion passed.
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout 900 --repeat until-pass:2

# Data races in the tests that use worker threads.
test-tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DSTRIDEON_SANITIZERS=thread -DSTRIDEON_THREADED_ONLY=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-tsan -j$(JOBS) --target strideon-threaded-tests
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j$(JOBS) --timeout 600

# libFuzzer targets built with clang, AddressSanitizer and UBSan.
fuzz-build: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DSTRIDEON_FUZZ=ON -DSTRIDEON_SANITIZERS="address;undefined" $(CMAKE_FLAGS) >/dev/null
	cmake --build build-fuzz -j$(JOBS)

fuzz: fuzz-build
	scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

test-fuzz: fuzz-build
	scripts/fuzz 20 $(FUZZ_TARGETS)

bench: build
	build/strideon-bench

# The long kill test: 20,000 kills of a process committing a store of 10 slots with previews.
SOAK_KILLS ?= 20000
soak: build
	STRIDEON_KILLS=$(SOAK_KILLS) STRIDEON_KILL_SLOTS=10 build/strideon-tests --gtest_filter='SaveKill.*'

clean:
	rm -rf build build-asan build-tsan build-fuzz
