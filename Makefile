# Front door: `make run` and `make test` are all a fresh machine needs.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
# Real charts beside the source tree seed the chart fuzz targets where they exist.
FUZZ_CHARTS ?= ../shared/charts
ZELTRA_WERROR ?= OFF
JOBS ?= $(shell nproc)
# `make install` puts the player under PREFIX (inside DESTDIR when that is given).
PREFIX ?= /usr/local
DESTDIR ?=
CLI = $(BUILD)/cli/zeltra-cli
APP = $(BUILD)/app/zeltra
DEMO = $(BUILD)/resources/demo/demo.bme

.PHONY: all deps build run test install deb deb-check bench fuzz fuzz-build fuzz-long format docs clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DZELTRA_WERROR=$(ZELTRA_WERROR)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The window where there is a display; otherwise the demo plays in the terminal. Only what
# runs is built: the player with what it ships, and the chart tool.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zeltra zeltra-cli
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    $(APP) $(DEMO); \
	else \
	    echo "No display found: playing the demo chart in the terminal (Ctrl+C stops)."; \
	    $(CLI) play $(DEMO); \
	fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

# What the install rules take and nothing more, then the rules themselves.
install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target installable
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# A Debian package from the same rules, in $(BUILD)/packages; its Depends come from the
# libraries the programs link.
deb: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target installable
	cd $(BUILD) && cpack -G DEB

# Installs the package on this machine, runs it from /usr/bin and removes it again (root).
deb-check: deb
	./tests/install/check_deb.sh $(BUILD)/packages

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

# Every reader under libFuzzer with ASan and UBSan, the libraries it calls instrumented too:
# FUZZ_SECONDS (10) each, stopping at the first finding.
fuzz: fuzz-build
	@./scripts/run-fuzzers.sh $(FUZZ_BUILD) $(or $(FUZZ_SECONDS),10) "" $(FUZZ_CHARTS)

# A campaign: FUZZ_SECONDS (1200) each with FUZZ_WORKERS processes, going on past findings.
fuzz-long: fuzz-build
	@./scripts/run-fuzzers.sh $(FUZZ_BUILD) $(or $(FUZZ_SECONDS),1200) $(or $(FUZZ_WORKERS),$(JOBS)) $(FUZZ_CHARTS)

fuzz-build:
	@./scripts/install-deps.sh --fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DZELTRA_FUZZ=ON -DZELTRA_TESTS=OFF -DZELTRA_BENCH=OFF -DZELTRA_SANITIZE=address,undefined
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zeltra_fuzzers

# The picture of the player in the README.
docs: build
	QT_QPA_PLATFORM=offscreen $(CLI) frame $(DEMO) --at 2100 --demo --vline docs/frame.png
	./scripts/window_screenshot.sh $(BUILD) docs/window.png

format:
	@find base chart engine record playlist config input scores audio render app cli tests bench fuzz tools \
	    \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
