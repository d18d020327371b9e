# The two commands of the README: `make run` and `make test`.
JOBS ?= 2
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
BENCH_DIR := build/bench
GENERATOR := -G Ninja

.PHONY: run test setup build-release build-debug bench clean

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

clean:
	rm -rf build

# Benchmarks (not part of `make test`): Release build with Google Benchmark.
bench: setup
	@scripts/setup.sh bench
	cmake -S . -B $(BENCH_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPLINTHORA_TESTS=OFF -DPLINTHORA_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target plinthora_bench
	$(BENCH_DIR)/bench/plinthora_bench $(BENCH_ARGS)
