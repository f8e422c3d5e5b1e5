# The two commands of the README, and a few more for developers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure sanitize fuzz soak bench coverage mutate install uninstall deb man-check metadata-check release-check fresh-check clean

play: build
	./$(BUILD)/quillmere

# Every test but the minute-long soak, which CI runs apart (ctest -L soak).
test:
	@scripts/install-deps --test
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE soak

build: deps
	cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS) --target quillmere manpage changelog

# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the run.
SANITIZE_BUILD ?= build-asan
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

sanitize:
	@scripts/install-deps --test
	cmake -S . -B $(SANITIZE_BUILD) -DBUILD_TESTING=ON -DQUILLMERE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)
	# Each binary whole too: a test that leaks what it made shows only there.
	$(SANITIZE_ENV) scripts/run-unit-binaries $(SANITIZE_BUILD)

# libFuzzer for FUZZ_SECONDS in all, shared by its two targets: the running
# game fed keys, and the engine's own state driven through its API and
# checked against a model. Each starts from its committed seeds; new inputs
# go to $(FUZZ_BUILD)/corpus-*, a crash to $(FUZZ_BUILD)/crash-*.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS = -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/

fuzz:
	@scripts/install-deps --fuzz
	CXX=clang++ cmake -S tests/fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus-game $(FUZZ_BUILD)/corpus-engine
	$(SANITIZE_ENV) ASAN_SYMBOLIZER_PATH=$$(command -v llvm-symbolizer) $(FUZZ_BUILD)/quillmere_fuzz \
		-max_total_time=$$(( $(FUZZ_SECONDS) / 2 )) $(FUZZ_FLAGS) $(FUZZ_BUILD)/corpus-game tests/fuzz/seeds
	$(SANITIZE_ENV) ASAN_SYMBOLIZER_PATH=$$(command -v llvm-symbolizer) $(FUZZ_BUILD)/quillmere_fuzz_engine \
		-max_total_time=$$(( $(FUZZ_SECONDS) - $(FUZZ_SECONDS) / 2 )) $(FUZZ_FLAGS) \
		$(FUZZ_BUILD)/corpus-engine tests/fuzz/engine-seeds

# The real program under tmux with random keys: SOAK_MINUTES at 80x24 and 200x60.
SOAK_MINUTES ?= 10

soak: build
	scripts/soak $(SOAK_MINUTES) $(BUILD)/quillmere

# Every benchmark, built for speed; a benchmark's own options go in BENCH_ARGS
# (say --benchmark_filter=EngineFrame). The whole program: scripts/measure.
bench:
	@scripts/install-deps --bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS) || exit 1; done

# Line coverage of engine/ and game/ over the whole test suite, in
# $(COVERAGE_BUILD)/coverage.html too. The tests that run the game as nobody
# write their counts into the build tree too, so it is opened to every user,
# and so is every counts file the tests make. The counters' own complaints go
# to gcov-errors.txt, not to the stderr the tests read, and are shown after.
COVERAGE_BUILD ?= build-coverage

coverage:
	@scripts/install-deps --test --coverage
	cmake -S . -B $(COVERAGE_BUILD) -DBUILD_TESTING=ON -DQUILLMERE_BENCHMARKS=OFF \
		-DQUILLMERE_COVERAGE=ON
	cmake --build $(COVERAGE_BUILD) -j $(JOBS)
	find $(COVERAGE_BUILD) -name '*.gcda' -delete
	rm -f $(COVERAGE_BUILD)/gcov-errors.txt
	chmod -R a+rwX $(COVERAGE_BUILD)
	cd $(COVERAGE_BUILD) && umask 0 && GCOV_ERROR_FILE=$(CURDIR)/$(COVERAGE_BUILD)/gcov-errors.txt \
		ctest --output-on-failure -j $(JOBS)
	@if [ -s $(COVERAGE_BUILD)/gcov-errors.txt ]; then cat $(COVERAGE_BUILD)/gcov-errors.txt; fi
	gcovr -r . $(COVERAGE_BUILD) --filter 'engine/' --filter 'game/' --print-summary \
		--html-details $(COVERAGE_BUILD)/coverage.html

# The faults of tests/mutants/list planted one at a time in a scratch tree
# (build-mutate/, seeded from build/), each run against the tests; options of
# scripts/mutate in MUTATE_ARGS (say --sample 10 --seed 7, or mutant ids).
MUTATE_ARGS ?= --jobs 4

mutate:
	@scripts/install-deps --test --mutate
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	scripts/mutate $(MUTATE_ARGS)

# The game and its manual page under PREFIX (DESTDIR=/some/root to stage).
PREFIX ?= /usr/local

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what install put under the same PREFIX and DESTDIR.
uninstall: build
	scripts/uninstall $(BUILD) $(PREFIX) "$(DESTDIR)"

# A Debian package in build-deb/: the game in /usr/games, linked against the
# system's C++ library, dependencies found by dpkg-shlibdeps; the same bytes
# from any checkout at any time (the time stamps are the checked-out commit's
# unless SOURCE_DATE_EPOCH is set). Its version is the project's with
# +local1, never a distribution's. The source package: dpkg-buildpackage.
DEB_BUILD ?= build-deb

deb:
	@scripts/install-deps --deb
	cmake -S . -B $(DEB_BUILD) -DBUILD_TESTING=OFF -DQUILLMERE_BENCHMARKS=OFF -DQUILLMERE_STATIC_RUNTIME=OFF \
		-DCMAKE_INSTALL_PREFIX=/usr -DQUILLMERE_INSTALL_BINDIR=games
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# The manual page, with every warning groff and man can give treated as an error.
man-check: build
	@scripts/install-deps --man
	@out=$$( { groff -ww -man -z $(BUILD)/quillmere.6; LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l $(BUILD)/quillmere.6 >/dev/null; } 2>&1 ); \
		if [ -n "$$out" ]; then echo "$$out"; exit 1; fi; echo "man-check: $(BUILD)/quillmere.6 is clean"

# The desktop entry and the AppStream metainfo, as software centres read them.
metadata-check: build
	@scripts/install-deps --metadata
	desktop-file-validate data/quillmere.desktop
	appstreamcli validate --pedantic --no-net $(BUILD)/invalid.quillmere.quillmere.metainfo.xml

# Before a release: debian/ agrees with the version and the package CMake gives.
release-check:
	@scripts/install-deps --deb
	scripts/release-check

# As root: the README's steps on a freshly built minimal Debian system.
fresh-check:
	scripts/fresh-machine-check

deps:
	@scripts/install-deps

clean:
	rm -rf $(BUILD) build-*
