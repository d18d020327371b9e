# The two commands of the README: `make run` and `make test`.
JOBS ?= 2
PREFIX ?= /usr/local
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
GENERATOR := -G Ninja

.PHONY: run test setup build-release build-debug bench fuzz clean install

setup:
	@scripts/setup.sh build

build-release: setup
	cmake -S . -B $(RELEASE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPLINTHORA_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The desktop program on the welcome sketch; without a display, a picture of that sketch instead.
run: build-release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(RELEASE_DIR)/src/app/plinthora examples/welcome.zyl; \
	else \
		echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): drawing examples/welcome.zyl into $(RELEASE_DIR)/welcome.png instead."; \
		$(RELEASE_DIR)/src/plinthora-cli render examples/welcome.zyl -o $(RELEASE_DIR)/welcome.png && \
		echo "Wrote $(RELEASE_DIR)/welcome.png"; \
	fi

# The program, plinthora-cli, the desktop entry, the document types, the icon and the help pages under PREFIX;
# the desktop's caches are refreshed when their tools are there (not when staging into DESTDIR).
install: build-release
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE_DIR) --prefix $(PREFIX)
	@if [ -z "$(DESTDIR)" ]; then \
		if command -v update-mime-database >/dev/null; then update-mime-database $(PREFIX)/share/mime; fi; \
		if command -v update-desktop-database >/dev/null; then update-desktop-database $(PREFIX)/share/applications; fi; \
		if command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor || true; fi; \
	fi

build-debug: setup
	cmake -S . -B $(DEBUG_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPLINTHORA_SANITIZE=ON -DPLINTHORA_WERROR=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)

test: build-debug
	cd $(DEBUG_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Builds the libFuzzer targets with clang and the sanitizers and runs each for FUZZ_SECONDS, seeded
# with the markup template corpus, the sample documents, the menu definitions and every input found
# before; new failing
# inputs land in $(FUZZ_DIR)/artifacts (keep each as a regression fixture under tests/data).
fuzz:
	@scripts/setup.sh build fuzz
	cmake -S . -B $(FUZZ_DIR) $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DPLINTHORA_SANITIZE=ON -DPLINTHORA_FUZZ=ON -DPLINTHORA_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target mfs_fuzzer document_fuzzer menu_fuzzer expression_fuzzer clipboard_fuzzer preferences_fuzzer
	rm -rf $(FUZZ_DIR)/seeds/mfs_fuzzer && mkdir -p $(FUZZ_DIR)/seeds/mfs_fuzzer
	grep -v '^#' tests/data/mfs/corpus.txt | awk '{ f = sprintf("$(FUZZ_DIR)/seeds/mfs_fuzzer/line%03d", NR); printf "%s", $$0 > f; close(f) }'
	scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build

# Benchmarks (not part of `make test`): Release build with Google Benchmark. Each word of BENCH_ARGS
# reaches the program quoted, so a filter such as W0|W1 is not read by the shell as a pipe.
bench: setup
	@scripts/setup.sh bench
	cmake -S . -B $(BENCH_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPLINTHORA_TESTS=OFF -DPLINTHORA_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target plinthora_bench
	$(BENCH_DIR)/bench/plinthora_bench $(foreach arg,$(BENCH_ARGS),'$(arg)')
