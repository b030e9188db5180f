# Harrowmint: `make run` and `make test` do all the set-up they need, and on a built
# tree rebuild only what changed: the UI when one of its inputs did, the native
# program through Ninja (which repacks the UI and relinks only when ui/dist changed).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# npm's notice of a newer npm is not the project's to print on every build.
export NPM_CONFIG_UPDATE_NOTIFIER := false

.PHONY: all setup ui configure-native native native-app build run test test-native test-ui test-helpers test-e2e fuzz bench clean FORCE

all: build

setup:
	@bash scripts/setup.sh

# What ui/dist is built from: the files, and the folders (whose times change when a file is
# added, removed or renamed). The fonts step writes ui/public/fonts: an output, not an input.
UI_INPUTS := $(filter-out ui/public,$(shell find ui/src ui/scripts ui/public ../shared/data \
  -path ui/public/fonts -prune -o -print 2>/dev/null)) \
  ui/index.html ui/package.json ui/package-lock.json ui/tsconfig.json ui/vite.config.ts
# Stands for the last good UI build; taken at its start, so an edit made while it runs
# is built next time. A missing ui/dist always rebuilds.
UI_STAMP := $(BUILD_DIR)/ui.stamp

$(UI_STAMP): $(UI_INPUTS) $(if $(wildcard ui/dist/index.html),,FORCE) | setup
	@mkdir -p $(@D) && touch $@.new
	cd ui && npm run build
	@mv $@.new $@

FORCE:

ui: $(UI_STAMP)

# Configures once (Ninja reruns CMake itself when a CMakeLists.txt changes), and again
# whenever CMAKE_FLAGS are given.
configure = $(or $(strip $(CMAKE_FLAGS)),$(if $(wildcard $(BUILD_DIR)/build.ninja),,yes))
configure-native: $(UI_STAMP)
	$(if $(configure),cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS))

# Everything: the program, its tests and the benchmarks.
native: configure-native
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone (and what it is built from): what `make run` needs.
native-app: configure-native
	cmake --build $(BUILD_DIR) -j $(JOBS) --target harrowmint

build: native

run: native-app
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
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L e2e -j $(or $(HM_E2E_JOBS),2)

fuzz: setup
	@bash scripts/fuzz.sh

bench: build
	@bash bench/peers/setup.sh
	@bash scripts/bench.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) ui/dist
