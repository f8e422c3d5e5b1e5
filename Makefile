# The two commands of the README, and a few more for developers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure sanitize fuzz soak bench clean

play: build
	./$(BUILD)/quillmere

test:
	@scripts/install-deps --test
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS) --target quillmere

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

# libFuzzer on the running game for FUZZ_SECONDS, from the committed seeds;
# new inputs go to $(FUZZ_BUILD)/corpus, a crash to $(FUZZ_BUILD)/crash-*.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz:
	@scripts/install-deps --fuzz
	CXX=clang++ cmake -S tests/fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus
	$(SANITIZE_ENV) $(FUZZ_BUILD)/quillmere_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=25 \
		-rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ \
		$(FUZZ_BUILD)/corpus tests/fuzz/seeds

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

deps:
	@scripts/install-deps

clean:
	rm -rf $(BUILD) build-*
