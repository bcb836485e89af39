# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# CI builds lightly optimised, without debug information and without the
# benchmarks; a developer's build keeps line tables and builds them.
ifeq ($(CI),true)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIX_WERROR=ON -DBRENVIX_CI_BUILD=ON -DBRENVIX_BENCH=OFF
else
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIX_WERROR=OFF -DBRENVIX_CI_BUILD=OFF -DBRENVIX_BENCH=ON
endif

.PHONY: run test deps configure build print-cmake-flags

run: build
	./$(BUILD_DIR)/app/Brenvix

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The flags a build of this kind configures with (scripts/build-cost).
print-cmake-flags:
	@echo $(CMAKE_FLAGS)
