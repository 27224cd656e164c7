# Drives CMake: `make` builds the server and the command, `make test` builds and
# runs every test twice (a Release build and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer) and the Windows server's tests under Wine, `make
# windows` cross-compiles the server for Windows, `make demo` runs the server on
# the example sheet, `make bench` times tracing on 1 to all cores, a sweep against
# single traces, one run shared among MPI ranks against one process, the
# server's answer to the front end, the figures of merit against a trace and
# optimize against a dense grid, a tolerance trial against a trace of its sheet,
# sweeps traced on from kept rays against full traces and the threads against
# copies traced at once, converge against one trace, `make fuzz` builds the
# fuzzers with clang and
# runs each one for FUZZ_SECONDS on the corpus in tests/fuzz/corpus, `make
# install` installs the server, the command and its manual pages (into PREFIX,
# below DESTDIR when given).
BUILD_DIR := build
SANITIZE_DIR := build/sanitize
WINDOWS_DIR := build/windows
FUZZ_DIR := build/fuzz
FUZZERS := sheet_reader short_run
FUZZ_SECONDS := 60
# Parallel jobs of the build and of the tests: make test JOBS=4
JOBS := $(shell nproc)
PREFIX := /usr/local

# Debian packages each target needs; tools/require-packages installs the missing
# ones (as root) or names the command that does. The server and the command need
# no test or benchmark library.
BUILD_PACKAGES := g++ cmake ninja-build make pkg-config libcairo2-dev fonts-dejavu-core \
  openmpi-bin libopenmpi-dev nlohmann-json3-dev libnlopt-dev libnlopt-cxx-dev libssl-dev
TEST_LIBRARIES := libgtest-dev libbenchmark-dev libxml2-utils libmpfr-dev poppler-utils \
  libcmark-gfm-dev libcmark-gfm-extensions-dev man-db groff-base
# LibreOffice Calc and the locales' sources, for the reference front end's
# headless tests (examples/frontend/); the font of the report's Japanese labels
# and the tools that read the sheets it prints.
FRONTEND_PACKAGES := libreoffice-calc locales fonts-ipaexfont-gothic poppler-utils
TEST_PACKAGES := $(BUILD_PACKAGES) $(TEST_LIBRARIES) $(FRONTEND_PACKAGES)
FUZZ_PACKAGES := $(BUILD_PACKAGES) $(TEST_LIBRARIES) clang-14 libclang-rt-14-dev
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev
# The Windows server needs only the cross compiler; its tests run under Wine, with
# GoogleTest built from Debian's sources.
WINDOWS_PACKAGES := cmake ninja-build make g++-mingw-w64-x86-64-posix dpkg-dev xz-utils
WINDOWS_TEST_PACKAGES := $(WINDOWS_PACKAGES) wine64 googletest
REQUIRE := tools/require-packages

# The tests and the benchmark are switched on by the targets that need them and
# then stay on in $(BUILD_DIR) (CMake keeps the setting), so that `make build`
# after `make test` rebuilds them too.
CONFIGURE := cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
COMPILE := cmake --build $(BUILD_DIR) --parallel $(JOBS)
# The Windows server's mathematics comes from LLVM's C library, fetched once and
# cached by tools/fetch-windows-math.
WINDOWS_CONFIGURE := libc=$$(tools/fetch-windows-math) && \
  cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DILLUMTRACE_LLVM_LIBC=$$libc
WINDOWS_COMPILE := cmake --build $(WINDOWS_DIR) --parallel $(JOBS)

.PHONY: all build test-build sanitize windows windows-test-build test demo bench fuzz install \
  format clean

all: build

build:
	$(REQUIRE) $(BUILD_PACKAGES)
	$(CONFIGURE)
	$(COMPILE)
	ln -sf $(BUILD_DIR)/compile_commands.json compile_commands.json

# The Release build's tests also run the Windows server under Wine, where there is one.
test-build:
	$(REQUIRE) $(TEST_PACKAGES)
	$(CONFIGURE) -DILLUMTRACE_TESTS=ON -DILLUMTRACE_BENCH=ON \
	  -DILLUMTRACE_WINDOWS_BUILD=$(abspath $(WINDOWS_DIR))
	$(COMPILE)
	ln -sf $(BUILD_DIR)/compile_commands.json compile_commands.json

sanitize:
	$(REQUIRE) $(TEST_PACKAGES)
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DILLUMTRACE_SANITIZE=ON -DILLUMTRACE_TESTS=ON
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)

# illumtrace-server.exe in $(WINDOWS_DIR)/bin, statically linked, without a console.
windows:
	$(REQUIRE) $(WINDOWS_PACKAGES)
	$(WINDOWS_CONFIGURE)
	$(WINDOWS_COMPILE)

# The same with its tests, and the Wine prefix they run in ($(WINDOWS_DIR)/wine-prefix).
windows-test-build:
	$(REQUIRE) $(WINDOWS_TEST_PACKAGES)
	$(WINDOWS_CONFIGURE) -DILLUMTRACE_TESTS=ON
	$(WINDOWS_COMPILE)

# ctest shows the output of failed tests only; the reasons of skipped ones are
# printed from its JUnit file (test-results.xml, in the build folder).
test: windows-test-build test-build sanitize
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --output-junit test-results.xml; \
	  status=$$?; tools/print-skipped-tests $(BUILD_DIR)/test-results.xml; exit $$status
	ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) --output-junit test-results.xml; \
	  status=$$?; tools/print-skipped-tests $(SANITIZE_DIR)/test-results.xml; exit $$status
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS) --output-junit test-results.xml; \
	  status=$$?; tools/print-skipped-tests $(WINDOWS_DIR)/test-results.xml; exit $$status

demo: build
	bash examples/demo.sh

bench:
	$(REQUIRE) $(BENCH_PACKAGES)
	$(CONFIGURE) -DILLUMTRACE_BENCH=ON
	$(COMPILE)
	$(BUILD_DIR)/bin/illumtrace-bench
	$(BUILD_DIR)/bin/illumtrace-sweep-bench
	$(BUILD_DIR)/bin/illumtrace-mpi-run-bench
	$(BUILD_DIR)/bin/illumtrace-answer-latency-bench
	$(BUILD_DIR)/bin/illumtrace-merit-bench
	$(BUILD_DIR)/bin/illumtrace-optimize-bench
	$(BUILD_DIR)/bin/illumtrace-converge-bench
	$(BUILD_DIR)/bin/illumtrace-tolerance-bench
	$(BUILD_DIR)/bin/illumtrace-variants-bench

# New inputs go to $(FUZZ_DIR)/corpus, findings to $(FUZZ_DIR)/crash-*; an input
# worth keeping is copied into tests/fuzz/corpus, where `make test` replays it.
fuzz:
	$(REQUIRE) $(FUZZ_PACKAGES)
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DILLUMTRACE_FUZZ=ON -DILLUMTRACE_TESTS=ON
	cmake --build $(FUZZ_DIR) --parallel $(JOBS) --target $(addsuffix _fuzzer,$(FUZZERS))
	for fuzzer in $(FUZZERS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$fuzzer && \
	  $(FUZZ_DIR)/bin/$${fuzzer}_fuzzer -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus/$$fuzzer tests/fuzz/corpus/$$fuzzer \
	    || exit 1; \
	done

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) compile_commands.json
