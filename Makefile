# make run       - install what building and running the game needs, build the game alone, start it
# make test      - install everything the tests need, build Release, Debug and a sanitizer build,
#                  the Windows and the web versions, and run every test
# make bench     - build Release and run the benchmarks, then time the start-up and the loop's
#                  cost in a scaled window under Xvfb
# make install   - build and install the game under PREFIX (/usr/local), or staged under DESTDIR;
#                  make uninstall (with the same DESTDIR) removes what it wrote
# make deb       - build the Debian package build/feltwick_VERSION_ARCH.deb (dpkg-buildpackage)
# make windows   - cross-build build/windows/feltwick.exe (and the suite as .exe) with mingw-w64
# make windows-zip - the exe with its licence and a read-me, as build/feltwick-VERSION-windows.zip
# make web       - build the web version into build/web (Emscripten)
# make serve     - build the web version and serve it on this machine
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings are errors in the builds make test makes, not in the plain one.
WERROR ?= OFF
test: WERROR = ON
PREFIX ?= /usr/local

.PHONY: deps deps-run deps-install deps-deb deb windows-zip game host-icon release debug sanitize test run bench fuzz install \
        uninstall clean windows web serve

deps:
	@bash scripts/install-deps.sh test

deps-run:
	@bash scripts/install-deps.sh run

deps-install:
	@bash scripts/install-deps.sh install

deps-deb:
	@bash scripts/install-deps.sh deb

# The game alone: no test library is looked for, nothing else is built.
game: deps-run
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DFELTWICK_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target feltwick

# build/release is configured here alone: the Windows build runs its icon
# painter from it, and make -j test must not configure the tree twice at once.
host-icon: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DFELTWICK_TESTS=ON -DFELTWICK_WERROR=$(WERROR) \
	  -DFELTWICK_WINDOWS_BUILD=$(CURDIR)/build/windows
	cmake --build build/release -j $(JOBS) --target feltwick_icon

release: host-icon
	cmake --build build/release -j $(JOBS)

debug: deps
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DFELTWICK_TESTS=ON -DFELTWICK_WERROR=$(WERROR)
	cmake --build build/debug -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite.
sanitize: deps
	cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DFELTWICK_TESTS=ON -DFELTWICK_WERROR=$(WERROR) -DFELTWICK_SANITIZE=ON
	cmake --build build/sanitize -j $(JOBS)

test: release debug sanitize windows windows-zip web deb
	ctest --test-dir build/release --output-on-failure -j $(JOBS)
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp \
	  ctest --test-dir build/sanitize --output-on-failure -j $(JOBS)

# The icon painter runs on this machine, from the Release build.
windows: host-icon
	cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release -DFELTWICK_WERROR=$(WERROR) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DFELTWICK_HOST_ICON_TOOL=$(CURDIR)/build/release/feltwick_icon -DFELTWICK_PACKAGE_DIR=$(CURDIR)/build
	cmake --build build/windows -j $(JOBS)

windows-zip: windows
	cmake --build build/windows --target feltwick_zip

run: game
	./build/release/feltwick

# The input fuzzer under libFuzzer for FUZZ_SECONDS (clang), from seeds that
# play whole frames; inputs may be as long as the longest seed and more
# (without -len_control=0 libFuzzer grows them only a few bytes at a time).
FUZZ_SECONDS ?= 120
fuzz: deps
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFELTWICK_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target input_fuzzer fuzz_seeds
	mkdir -p build/fuzz/corpus build/fuzz/seeds
	./build/fuzz/fuzz_seeds build/fuzz/seeds
	./build/fuzz/input_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=131072 -len_control=0 \
	  build/fuzz/corpus build/fuzz/seeds

# The web version: a separate Emscripten build of the same core. Debian's
# Emscripten finds its JavaScript optimizer's modules only on this path.
# Without Emscripten it is skipped, and so are the web tests.
export NODE_PATH := /usr/share/nodejs
web: deps
	@if command -v emcmake >/dev/null 2>&1; then \
	  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DFELTWICK_WERROR=$(WERROR) && \
	  cmake --build build/web -j $(JOBS); \
	else echo "make web: Emscripten not installed, the web version is not built"; fi

PORT ?= 8000
serve: web
	@echo "Feltwick on the web: http://127.0.0.1:$(PORT)/  (Ctrl+C stops the server)"
	python3 -m http.server $(PORT) --bind 127.0.0.1 --directory build/web

bench: release
	./build/release/feltwick_bench
	./build/release/feltwick_startup
	./build/release/feltwick_pacing --compare

# Its own build tree, so that the record make uninstall reads is the one of
# the last install: the root it wrote under (DESTDIR) and each file's
# contents. make uninstall removes those files under that root and refuses
# any other root.
INSTALL_BUILD ?= build/install
install: deps-install
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DFELTWICK_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR="$(abspath $(DESTDIR))" cmake --install $(INSTALL_BUILD)

uninstall:
	@bash scripts/uninstall.sh $(INSTALL_BUILD)/install_record.txt "$(abspath $(DESTDIR))"

# The Debian package, built offline from a copy of the tree in build/deb:
# dpkg-buildpackage writes its files into the folder above the tree it
# builds, which must not be the one above this tree.
deb: deps-deb
	rm -rf build/deb
	mkdir -p build/deb/feltwick
	tar -c --exclude=./build --exclude=./.git --exclude=./tests/web/node_modules . | \
	  tar -x -C build/deb/feltwick
	cd build/deb/feltwick && DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -us -uc -b
	rm -f build/feltwick_*.deb
	cp build/deb/feltwick_*.deb build/
	@ls build/feltwick_*.deb

clean:
	rm -rf build
