# make run       - install what building and running the game needs, build the game alone, start it
# make test      - install everything the tests need, build Release, Debug and a sanitizer build,
#                  the Windows and the web versions, the Windows zip and the Debian package, and
#                  run every test
# make bench     - build Release, the web and the Windows versions and run the benchmarks, then
#                  time the start-up and the loop's cost in a scaled window under Xvfb, the web
#                  page against floor pages, and the Windows game under Wine against the native one
# make install   - build and install the game under PREFIX (/usr/local), or staged under DESTDIR;
#                  make uninstall (with the same DESTDIR) removes what it wrote
# make deb       - build the Debian package build/feltwick_VERSION_ARCH.deb (dpkg-buildpackage)
# make windows   - cross-build build/windows/feltwick.exe (and the suite as .exe) with mingw-w64
# make windows-zip - the exe with its licence and a read-me, as build/feltwick-VERSION-windows.zip
# make web       - build the web version (Emscripten); the site alone lands in build/web/site
# make arm64     - cross-build the core's suite and the tools for ARM64 Linux into build/arm64
#                  (and the desktop game where the arm64 SDL2 packages are installed)
# make serve     - build the web version and serve build/web/site on this machine
# make fuzz      - run the input fuzzer under libFuzzer (clang) for FUZZ_SECONDS (120)
# make clean     - remove every build under build/
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Each build's settings are its preset in CMakePresets.json (cmake --list-presets),
# given in full at every configure, so no build inherits another's cache.
# Warnings are errors in the builds make test makes, not in the plain ones
# and never in the game's own build (build/game).
WERROR ?= OFF
test: WERROR = ON
PREFIX ?= /usr/local

.PHONY: help deps deps-run deps-install deps-deb game host-icon release debug sanitize test run bench fuzz \
        install uninstall deb clean windows windows-zip web serve arm64 fuzz-shot-codes

# A bare make only says what there is to make: installing packages (with
# sudo) is for the targets that need them.
help:
	@awk '/^#/ { sub(/^# ?/, ""); print; next } { exit }' $(firstword $(MAKEFILE_LIST))

deps:
	@bash scripts/install-deps.sh test

deps-run:
	@bash scripts/install-deps.sh run

deps-install:
	@bash scripts/install-deps.sh install

deps-deb:
	@bash scripts/install-deps.sh deb

# The game alone, in a folder of its own: no test library is looked for,
# nothing else is built, and what make test configured cannot reach it.
game: deps-run
	cmake --preset game
	cmake --build --preset game -j $(JOBS) --target feltwick

# build/release is configured here alone: the Windows build runs its icon
# painter from it, and make -j test must not configure the tree twice at once.
host-icon: deps
	cmake --preset release -DFELTWICK_WERROR=$(WERROR)
	cmake --build --preset release -j $(JOBS) --target feltwick_icon

release: host-icon
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug -DFELTWICK_WERROR=$(WERROR)
	cmake --build --preset debug -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite.
sanitize: deps
	cmake --preset sanitize -DFELTWICK_WERROR=$(WERROR)
	cmake --build --preset sanitize -j $(JOBS)

test: release debug sanitize windows windows-zip web deb arm64
	ctest --preset release -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)
	@# The pixel loops held to four lanes, then to none: the same pixels.
	FELTWICK_LANES=four ./build/release/feltwick_tests --gtest_brief=1
	FELTWICK_LANES=plain ./build/release/feltwick_tests --gtest_brief=1
	@if [ -f build/arm64/CTestTestfile.cmake ]; then ctest --preset arm64 -j $(JOBS); \
	else echo "make test: ARM64 suite skipped (no aarch64-linux-gnu-g++ or qemu-aarch64)"; fi

# The icon painter runs on this machine, from the Release build.
windows: host-icon
	cmake --preset windows -DFELTWICK_WERROR=$(WERROR)
	cmake --build --preset windows -j $(JOBS)

# The ARM64 build, where the cross compiler and qemu-user are installed.
arm64: deps
	@if command -v aarch64-linux-gnu-g++ >/dev/null 2>&1 && command -v qemu-aarch64 >/dev/null 2>&1; then \
	  cmake --preset arm64 -DFELTWICK_WERROR=$(WERROR) && cmake --build --preset arm64 -j $(JOBS); \
	else echo "make arm64: aarch64-linux-gnu-g++ or qemu-aarch64 not installed, the ARM64 build is skipped"; fi

windows-zip: windows
	cmake --build build/windows --target feltwick_zip

run: game
	./build/game/feltwick

# The input fuzzer under libFuzzer for FUZZ_SECONDS (clang), from seeds that
# play whole frames; inputs may be as long as the longest seed and more
# (without -len_control=0 libFuzzer grows them only a few bytes at a time).
FUZZ_SECONDS ?= 120
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target input_fuzzer fuzz_seeds
	mkdir -p build/fuzz/corpus build/fuzz/seeds
	./build/fuzz/fuzz_seeds build/fuzz/seeds
	./build/fuzz/input_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=131072 -len_control=0 \
	  build/fuzz/corpus build/fuzz/seeds

# The shot-code decoder under libFuzzer for FUZZ_SECONDS, from the hundred
# recorded codes.
fuzz-shot-codes: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target shot_code_fuzzer
	mkdir -p build/fuzz/shot_corpus build/fuzz/shot_seeds
	n=0; while read -r seed code hash; do n=$$((n + 1)); printf '%s' "$$code" > build/fuzz/shot_seeds/$$n; \
	  done < tests/shot_codes/hundred.txt
	./build/fuzz/shot_code_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=400 \
	  build/fuzz/shot_corpus build/fuzz/shot_seeds

# The web version: a separate Emscripten build of the same core. Debian's
# Emscripten finds its JavaScript optimizer's modules only on this path.
# Without Emscripten it is skipped, and so are the web tests.
export NODE_PATH := /usr/share/nodejs
web: host-icon
	@if command -v emcmake >/dev/null 2>&1; then \
	  emcmake cmake --preset web -DFELTWICK_WERROR=$(WERROR) && \
	  cmake --build --preset web -j $(JOBS); \
	else echo "make web: Emscripten not installed, the web version is not built"; fi

PORT ?= 8000
serve: web
	@echo "Feltwick on the web: http://127.0.0.1:$(PORT)/  (Ctrl+C stops the server)"
	python3 -m http.server $(PORT) --bind 127.0.0.1 --directory build/web/site

bench: release web windows
	./build/release/feltwick_bench
	./build/release/feltwick_startup
	./build/release/feltwick_pacing --compare
	@# The page against floor pages in headless Chromium, and the Windows
	@# game under Wine against the native one (each skipped, with a line,
	@# where its build or tools are missing).
	@if command -v node >/dev/null 2>&1; then node bench/web/page_bench.mjs build/web/site; \
	else echo "make bench: node not installed, the web page is not timed"; fi
	bash bench/win32/against_native.sh build/release/feltwick_pacing build/windows/feltwick_pacing.exe

# Its own build tree, so that the record make uninstall reads is the one of
# the last install: the root it wrote under (DESTDIR) and each file's
# contents. make uninstall removes those files under that root and refuses
# any other root. The paths reach the scripts in the environment, unparsed
# (a space is kept, a line break refused): never spelled into a command.
INSTALL_BUILD ?= build/install
unexport PREFIX DESTDIR INSTALL_BUILD
install uninstall: export FELTWICK_PREFIX = $(value PREFIX)
install uninstall: export FELTWICK_DESTDIR = $(value DESTDIR)
install uninstall: export FELTWICK_INSTALL_BUILD = $(value INSTALL_BUILD)
install: export FELTWICK_JOBS = $(JOBS)
install: deps-install
	@bash scripts/install.sh

uninstall:
	@bash scripts/uninstall.sh "$$FELTWICK_INSTALL_BUILD/install_record.txt" "$$FELTWICK_DESTDIR"

# The Debian package, built offline from a copy of the tree in build/deb:
# dpkg-buildpackage writes its files into the folder above the tree it
# builds, which must not be the one above this tree.
deb: deps-deb
	rm -rf build/deb
	mkdir -p build/deb/feltwick
	tar -c --exclude=./build --exclude=./.git --exclude=./tests/web/node_modules . | \
	  tar -x -C build/deb/feltwick
	@# The build's log is kept beside the package (its test checks that the
	@# core's suite ran in it); the build's own status is make's.
	(cd build/deb/feltwick && DEB_BUILD_OPTIONS="parallel=$(JOBS) $$DEB_BUILD_OPTIONS" \
	  dpkg-buildpackage -us -uc -b; echo $$? > ../status) 2>&1 | tee build/deb/build.log
	@exit $$(cat build/deb/status)
	rm -f build/feltwick_*.deb build/feltwick_*.build
	cp build/deb/feltwick_*.deb build/
	for deb in build/feltwick_*.deb; do cp build/deb/build.log "$${deb%.deb}.build"; done
	@ls build/feltwick_*.deb

clean:
	rm -rf build
