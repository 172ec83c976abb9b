# A thin front for the CMake presets. ONLY=folder narrows `test`, `sanitize` and `bench`, SKIP=folder|folder leaves
# those folders' tests out;
# MATCH=regex narrows tests and benchmarks by name; PRESET=quick builds without optimization. A run that these narrow
# to nothing fails, as does a soak whose seeds or counts are not whole numbers.
PRESET ?= default
BUILD = $(if $(filter default,$(PRESET)),build,build/$(PRESET))
GROUP = $(if $(ONLY),-$(subst /,-,$(ONLY)))
SOURCES = $(shell find $(wildcard src tests benchmarks fuzz) -name '*.cpp' -o -name '*.h')
FUZZ_SECONDS ?= 60
SOAK_EVENTS ?= 100000
SOAK_KILLS ?= 200
# The seed that once found faults, and one that this run chooses; both are printed, so that a failure can be repeated.
ifndef SOAK_SEEDS
SOAK_SEEDS := 29,$(shell od -An -N4 -tu4 /dev/urandom | tr -d ' ')
endif

export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure run run-launcher test check format tidy sanitize soak fuzz bench clean

all: configure
	cmake --build $(BUILD)

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

run: configure
	cmake --build $(BUILD) --target quintor resources samples
	$(BUILD)/bin/quintor $(BUILD)/samples/titration

run-launcher: configure
	cmake --build $(BUILD) --target quintor quintor-standin resources samples
	scripts/run-launcher $(BUILD)

test: configure
	cmake --build $(BUILD) --target $(if $(ONLY),,all) tests$(GROUP) -- -k 0
	ctest --test-dir $(BUILD) --parallel $(shell nproc) --output-on-failure --no-tests=error \
		$(if $(ONLY),--label-regex '^$(ONLY)(/|$$)') $(if $(SKIP),--label-exclude '^($(SKIP))(/|$$)') \
		$(if $(MATCH),--tests-regex '$(MATCH)')

check: deps
	@scripts/check-layers
	@echo $(SOURCES) | xargs -P $(shell nproc) -n 50 clang-format-19 --dry-run --Werror

format: deps
	@echo $(SOURCES) | xargs -P $(shell nproc) -n 50 clang-format-19 -i

tidy: all
	run-clang-tidy-19 -quiet -p $(BUILD) 'src/$(ONLY).*\.cpp$$'

sanitize:
	@$(MAKE) test PRESET=sanitize

# The sample lab under the sanitizers: a long restless learner, then the program killed while it saves.
soak: PRESET = sanitize
soak: configure
	cmake --build $(BUILD) --target tests-samples
	@echo "Soak seeds: $(SOAK_SEEDS) of $(SOAK_EVENTS) events (make soak SOAK_SEEDS=$(SOAK_SEEDS) SOAK_EVENTS=$(SOAK_EVENTS) SOAK_KILLS=$(SOAK_KILLS) repeats them; the saves of a failure are kept in $(BUILD)/soak-kept)"
	QUINTOR_SOAK_EVENTS=$(SOAK_EVENTS) QUINTOR_SOAK_SEEDS=$(SOAK_SEEDS) QUINTOR_KILLS=$(SOAK_KILLS) \
		$(BUILD)/bin/test-samples --gtest_filter='*TitrationSoakTest.*:TitrationFaultTest.*'

fuzz: PRESET = fuzz
fuzz: configure
	cmake --build $(BUILD) --target fuzzers
	scripts/run-fuzzers $(BUILD) $(FUZZ_SECONDS) $(ONLY)

bench: PRESET = release
bench: configure
	cmake --build $(BUILD) --target benchmarks$(GROUP)
	scripts/run-benchmarks $(BUILD) '$(subst /,-,$(ONLY))' '$(MATCH)'

clean:
	rm -rf build
