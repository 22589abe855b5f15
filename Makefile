# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# make fuzz: where the harnesses are built, and how long each one runs.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# make web: the WebAssembly module's build, and the page's folder; make web-run serves it on WEB_PORT.
WEB_MODULE ?= $(BUILD)/web-module
WEB ?= $(BUILD)/web
WEB_PORT ?= 8029
# Debian's emscripten finds its own modules (acorn) only through NODE_PATH.
EMSDK_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: run test build bench package deps clean refresh fuzz web web-run web-test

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

# Builds everything and runs every test; once `make web` has built the web edition, its tests too.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if [ -f $(WEB)/brontium.wasm ]; then $(MAKE) --no-print-directory web-test; fi

# The web edition: the machine compiled to WebAssembly with Emscripten and the page around it, in $(WEB).
web: web/node_modules/.installed
	@scripts/ensure-deps.sh --no-gui --web
	$(EMSDK_ENV) emcmake cmake -S web -B $(WEB_MODULE) -G Ninja
	$(EMSDK_ENV) cmake --build $(WEB_MODULE) -j $(JOBS)
	cd web && npx tsc --noEmit -p .
	node web/build.mjs $(WEB_MODULE) $(WEB)

web/node_modules/.installed: web/package.json web/package-lock.json
	@scripts/ensure-deps.sh --no-gui --web
	cd web && npm ci --no-audit --no-fund
	touch $@

# Serves the web edition on 127.0.0.1 and prints its address.
web-run: web
	node web/serve.mjs $(WEB) $(WEB_PORT)

# The module against brontium-cli byte for byte, then the page in headless Chromium (screenshots in
# $(BUILD)/web-screenshots).
web-test: build
	node web/tests/compare.mjs $(BUILD)/cli/brontium-cli $(WEB)
	node web/tests/page.test.mjs $(WEB) $(BUILD)/web-screenshots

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
	@if [ -f $(WEB)/brontium.wasm ]; then node bench/web_speed.mjs $(BUILD)/cli/brontium-cli $(WEB); fi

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
