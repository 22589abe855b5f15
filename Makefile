# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build bench package deps clean refresh

deps:
	@scripts/ensure-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Builds everything and starts the desktop program with the lamp chaser loaded: press F5.
run: build
	$(BUILD)/simulator/brontium examples/lamp_chaser.hex

# Builds everything and runs every test.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds everything and the Debian package $(BUILD)/brontium_VERSION_ARCH.deb.
package: build
	@scripts/ensure-deps.sh --package
	cmake --build $(BUILD) --target package

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# Copies the examples' HEX files and the instruction-set page that the build made into the source tree.
refresh: build
	cmake --build $(BUILD) --target refresh_generated

clean:
	rm -rf $(BUILD)
