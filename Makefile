# Harrowmint: `make run` and `make test` do all the set-up they need.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup ui native build run test test-native test-ui test-helpers test-e2e fuzz bench clean

all: build

setup:
	@bash scripts/setup.sh

ui: setup
	cd ui && npm run build

native: ui
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: native

run: build
	@bash scripts/run.sh $(BUILD_DIR)/harrowmint

test: build
	@bash scripts/test.sh $(BUILD_DIR)

test-native:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE e2e

test-ui:
	cd ui && npm test

test-helpers:
	@if [ -d helpers/test ]; then HARROWMINT_BUILD_DIR=$(BUILD_DIR) node --test helpers/test/; fi

test-e2e:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L e2e

fuzz: setup
	@bash scripts/fuzz.sh

bench: build
	@bash bench/peers/setup.sh
	@bash scripts/bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) ui/dist
