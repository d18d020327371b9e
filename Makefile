# The two commands of the README: `make run` and `make test`.
JOBS ?= 2
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
GENERATOR := -G Ninja

.PHONY: run test setup build-release build-debug bench fuzz clean

setup:
	@scripts/setup.sh build

build-release: setup
	cmake -S . -B $(RELEASE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPLINTHORA_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build-release
	$(RELEASE_DIR)/src/plinthora-cli run examples/welcome.txt

build-debug: setup
	cmake -S . -B $(DEBUG_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPLINTHORA_SANITIZE=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)

test: build-debug
	cd $(DEBUG_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Builds the libFuzzer targets with clang and the sanitizers and runs each for FUZZ_SECONDS.
fuzz:
	@scripts/setup.sh build fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPLINTHORA_TESTS=OFF -DPLINTHORA_FUZZ=ON -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
