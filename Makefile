# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
SERVE_PORT ?= 8765

.PHONY: setup run test bench serve asan fuzz install package clean web serve-web

setup:
	@scripts/setup

run: setup
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORRO_BUILD_TESTS=OFF -DVORRO_BUILD_BENCH=OFF > /dev/null
	@cmake --build build/release --target vorro -j $(JOBS)
	@build/release/app/vorro $(ARGS)

test: setup
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug > /dev/null
	@cmake --build build/test -j $(JOBS)
	@(scripts/setup-web && JOBS=$(JOBS) scripts/web-build && cd tests/web && npm ci --no-audit --no-fund --silent) \
		|| echo "web: the page or its test tools could not be made; the browser tests skip"
	@cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: setup
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORRO_BUILD_TESTS=OFF > /dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

# The development content server on 127.0.0.1 (see the README's "Content server").
serve: setup
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORRO_BUILD_TESTS=OFF -DVORRO_BUILD_BENCH=OFF > /dev/null
	@cmake --build build/release --target vorro-content-server -j $(JOBS)
	@build/release/tools/content-server/vorro-content-server --port $(SERVE_PORT) $(ARGS)

# The game as a web page in build/web/ (Debian's Emscripten; the WebAssembly libraries are built
# once from Debian's sources into ~/.cache/vorro-web), and the content server serving it too.
WEB_PORT ?= 8780
web:
	@scripts/setup-web
	@JOBS=$(JOBS) scripts/web-build

serve-web: web
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORRO_BUILD_TESTS=OFF -DVORRO_BUILD_BENCH=OFF > /dev/null
	@cmake --build build/release --target vorro-content-server -j $(JOBS)
	@echo "serve-web: http://127.0.0.1:$(WEB_PORT)/ (content: add ?content=/&settings=/remote-settings)"
	@build/release/tools/content-server/vorro-content-server --port $(WEB_PORT) --web build/web $(ARGS)

asan: setup
	@cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORRO_SANITIZE=ON > /dev/null
	@cmake --build build/asan -j $(JOBS)
	@cc -shared -fPIC -o build/asan/keep-libraries-loaded.so scripts/keep-libraries-loaded.c
	@cd build/asan && LD_PRELOAD=$(CURDIR)/build/asan/keep-libraries-loaded.so ASAN_OPTIONS=verify_asan_link_order=0 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-system.supp:print_suppressions=0 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# libFuzzer (clang) over every fuzz target, FUZZ_SECONDS each (default 60), from its checked-in
# corpus; new inputs gather in build/fuzz/corpus/, crashing ones in build/fuzz/crashes/.
FUZZ_SECONDS ?= 60
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORRO_FUZZ=ON -DVORRO_BUILD_TESTS=OFF -DVORRO_BUILD_BENCH=OFF > /dev/null
	@cmake --build build/fuzz --target fuzz_all -j $(JOBS)
	@scripts/fuzz build/fuzz $(FUZZ_SECONDS)

# Install the game (program, assets, desktop entry, icons, metainfo) under PREFIX.
PREFIX ?= /usr/local
install: setup
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORRO_BUILD_TESTS=OFF -DVORRO_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) > /dev/null
	@cmake --build build/release --target vorro -j $(JOBS)
	@cmake --install build/release --prefix $(PREFIX)

# A Debian package of the same files: build/release/vorro_<version>_<arch>.deb.
package: setup
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORRO_BUILD_TESTS=OFF -DVORRO_BUILD_BENCH=OFF > /dev/null
	@cmake --build build/release --target vorro -j $(JOBS)
	@cd build/release && cpack -G DEB

clean:
	rm -rf build
