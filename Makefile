# The whole set-up: `make run` starts the game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps configure build run test test-sanitize bench clean house navmesh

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

# The same tests built with AddressSanitizer and UBSan in a build folder of their own. Leaks
# inside the system's libraries (D-Bus, Mesa, X) are suppressed by scripts/sanitize.supp;
# anything found in our code fails the run.
SAN_BUILD ?= build-sanitize
# -O1 and line tables only: quick to build on a small CI machine, still exact stack traces.
SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
	-O1 -g1
# Mesa's software driver is kept loaded for the whole run: unloaded at the end of a test, its
# memory would be reported with no library left to name (and so to suppress).
SAN_DRIVER := $(wildcard /usr/lib/$(shell gcc -print-multiarch 2>/dev/null)/dri/swrast_dri.so)
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:verify_asan_link_order=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LD_PRELOAD="$(SAN_DRIVER)"

$(SAN_BUILD)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(SAN_BUILD) -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Sanitize \
		-DGH_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$(SAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

test-sanitize: deps $(SAN_BUILD)/build.ninja
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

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
	rm -rf $(BUILD) $(SAN_BUILD)
