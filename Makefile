# Entry points for a newcomer: `make run` builds and starts the program, `make test` runs every suite.
PRESETS := dev noqt asan fuzz

.PHONY: run test fuzz bench deps deps-run $(addprefix build-,$(PRESETS)) $(addprefix configure-,$(PRESETS))

# What running needs, and what testing needs besides.
deps-run:
	@scripts/install-deps run
deps:
	@scripts/install-deps test

# Configure only until a build file exists (a failed configure leaves a cache but no build.ninja);
# after that ninja re-runs cmake by itself when a CMakeLists changes.
$(addprefix configure-,$(PRESETS)): configure-%: deps-run
	@test -f build/$*/build.ninja || cmake --preset $*

$(addprefix build-,$(PRESETS)): build-%: configure-%
	cmake --build --preset $*

# Only what it starts: the program and the sample module beside it, not the tests.
run: configure-dev
	cmake --build --preset dev --target quorvane sample_module
	build/dev/bin/quorvane

test: deps
	@set -e; export QT_QPA_PLATFORM=offscreen; \
	for p in $(PRESETS); do \
	  echo "== preset $$p"; \
	  $(MAKE) --no-print-directory build-$$p; \
	  ctest --preset $$p --parallel $${CTEST_PARALLEL_LEVEL:-$$(nproc)}; \
	done

# The fuzz targets for a minute each, building on the inputs earlier runs found; `make test`
# gives them a few seconds from the seeds alone. Findings land in build/fuzz/fuzz/work/<target>/.
fuzz: deps build-fuzz
	QZ_FUZZ_SECONDS=60 QZ_FUZZ_KEEP=1 ctest --preset fuzz --parallel 4

# The benches and the sample; the start-up bench runs in a fresh copy of the sample module, so
# it neither reads nor adds to the learner's records beside the program.
BENCHES := qz_bench_startup qz_bench_steps qz_bench_player qz_bench_player_qt
bench: configure-dev
	cmake --build --preset dev --target $(BENCHES) sample_module
	@set -e; folder=$$(mktemp -d); trap 'rm -rf "$$folder"' EXIT; \
	build/dev/tools/qz_samplegen sample "$$folder"; cp build/dev/bench/qz_bench_startup "$$folder/"; \
	"$$folder/qz_bench_startup" 15
	build/dev/bench/qz_bench_steps
	build/dev/bench/qz_bench_player
	build/dev/bench/qz_bench_player_qt
