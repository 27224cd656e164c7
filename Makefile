# Drives CMake: `make` builds, `make test` builds and runs every test twice (a
# Release build and a build with AddressSanitizer and UndefinedBehaviorSanitizer),
# `make demo` runs the server on the example sheet, `make bench` times tracing on
# 1 to all cores and a sweep against single traces.
BUILD_DIR := build
SANITIZE_DIR := build/sanitize
JOBS := $(shell nproc)

# Debian packages each target needs; tools/require-packages installs the missing
# ones (as root) or names the command that does.
BUILD_PACKAGES := g++ cmake ninja-build make pkg-config libcairo2-dev fonts-dejavu-core \
  openmpi-bin libopenmpi-dev
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libbenchmark-dev libxml2-utils
REQUIRE := tools/require-packages

.PHONY: all build sanitize test demo bench format clean

all: build

build:
	$(REQUIRE) $(TEST_PACKAGES)
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR)
	ln -sf $(BUILD_DIR)/compile_commands.json compile_commands.json

sanitize:
	$(REQUIRE) $(TEST_PACKAGES)
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DILLUMTRACE_SANITIZE=ON
	cmake --build $(SANITIZE_DIR)

test: build sanitize
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

demo: build
	bash examples/demo.sh

bench: build
	$(BUILD_DIR)/bin/illumtrace-bench
	$(BUILD_DIR)/bin/illumtrace-sweep-bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) compile_commands.json
