# The whole set-up: `make run` starts the game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps configure build run test bench clean house

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Regenerates the house scene and its room templates from content/house/house.txt.
house: configure
	@cmake --build $(BUILD) --target house

run: build
	@./$(BUILD)/grimhallow $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	@scripts/run-benchmarks $(BUILD)

# Bakes each scene's navigation mesh into content/scenes/NAME.navmesh (not committed), which
# the game then loads instead of baking at start.
navmesh: build
	@for f in content/scenes/*.json; do \
	  ./$(BUILD)/grimhallow --headless --data-dir $(BUILD)/navmesh-data --scene $$(basename $$f .json) \
	    --exec "navbake; quit" 2>/dev/null | grep '^navbake' || exit 1; \
	done

clean:
	rm -rf $(BUILD)
