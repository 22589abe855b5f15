# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# make fuzz: where the harnesses are built, and how long each one runs.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test build bench package deps clean refresh fuzz

deps:
	@scripts/ensure-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Builds everything and starts the desktop program with the lamp chaser's source loaded and its source
# window showing: press F5, or F10 to step through the source.
run: build
	$(BUILD)/simulator/brontium examples/lamp_chaser.s

# Builds everything and runs every test.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds everything and the Debian package $(BUILD)/brontium_VERSION_ARCH.deb.
package: build
	@scripts/ensure-deps.sh --package
	cmake --build $(BUILD) --target package

# The minimal interpreter that the run-speed bench compares with, when its source is beside the project.
YARDSTICK_SOURCE ?= ../shared/speed-yardstick/interp_bench.cpp

bench: build
	@if [ -f "$(YARDSTICK_SOURCE)" ]; then g++ -O2 -std=c++17 -o $(BUILD)/interp_bench "$(YARDSTICK_SOURCE)"; fi
	@export BRONTIUM_YARDSTICK="$(abspath $(BUILD))/interp_bench"; \
		for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# Builds the libFuzzer harnesses of fuzz/ with clang and the sanitizers and runs each for FUZZ_SECONDS
# seconds (make fuzz FUZZ_SECONDS=600); prints each one's executions and coverage.
fuzz:
	@scripts/ensure-deps.sh --no-gui --fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBRONTIUM_FUZZ=ON \
		-DBRONTIUM_GUI=OFF -DBRONTIUM_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Copies the examples' HEX files and the instruction-set page that the build made into the source tree.
refresh: build
	cmake --build $(BUILD) --target refresh_generated

clean:
	rm -rf $(BUILD)
