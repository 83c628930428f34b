# Front door: `make run` and `make test` are all a fresh machine needs.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
ZELTRA_WERROR ?= OFF
JOBS ?= $(shell nproc)
CLI = $(BUILD)/cli/zeltra-cli
APP = $(BUILD)/app/zeltra
DEMO = $(BUILD)/resources/demo/demo.bme

.PHONY: all deps build run test bench fuzz format docs clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DZELTRA_WERROR=$(ZELTRA_WERROR)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The window where there is a display; otherwise the demo plays in the terminal.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    $(APP) $(DEMO); \
	else \
	    echo "No display found: playing the demo chart in the terminal (Ctrl+C stops)."; \
	    $(CLI) play $(DEMO); \
	fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

fuzz:
	@./scripts/install-deps.sh --fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DZELTRA_FUZZ=ON -DZELTRA_TESTS=OFF -DZELTRA_BENCH=OFF -DZELTRA_SANITIZE=address,undefined
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	    name=$$(basename $$f); corpus=fuzz/corpus-$$name; mkdir -p $$corpus; \
	    seeds=fuzz/seeds; [ -d fuzz/seeds-$$name ] && seeds=fuzz/seeds-$$name; \
	    echo "== $$name ($(FUZZ_SECONDS) s)"; \
	    $$f -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 $$corpus $$seeds || exit 1; \
	done

# The picture of the player in the README.
docs: build
	QT_QPA_PLATFORM=offscreen $(CLI) frame $(DEMO) --at 2100 --demo --vline docs/frame.png
	./scripts/window_screenshot.sh $(BUILD) docs/window.png

format:
	@find chart engine record render playlist app cli tests bench fuzz tools \
	    \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
