# The two commands of the README: `make run` and `make test`. Both build what
# CI builds: the programs and the tests. Two more are for the developer:
# `make bench` builds the benchmarks and runs each in turn, `make check-headers`
# compiles every header on its own (scripts/fuzz runs it too).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# CI builds lightly optimised, without debug information and declares no
# benchmarks; a developer's build keeps line tables and declares them.
ifeq ($(CI),true)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIX_WERROR=ON -DBRENVIX_CI_BUILD=ON -DBRENVIX_BENCH=OFF
else
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIX_WERROR=OFF -DBRENVIX_CI_BUILD=OFF -DBRENVIX_BENCH=ON
endif

.PHONY: run test bench check-headers deps configure build print-cmake-flags

run: build
	./$(BUILD_DIR)/app/Brenvix

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target run-benchmarks

check-headers: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target check-headers

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The flags a build of this kind configures with (scripts/build-cost).
print-cmake-flags:
	@echo $(CMAKE_FLAGS)
