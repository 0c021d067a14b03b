# A front for CMake: `make` builds, `make run` opens the patch window on a demo data file,
# `make test` runs every test. Each installs what is missing first.
BUILD_DIR ?= build
SAN_DIR ?= build-sanitize
DEMO_DIR := $(BUILD_DIR)/demo
FIXTURE := tests/fixtures/orvadata.sql
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The program's file, named by the patch it applies (see scripts/patch-field.sh).
PROGRAM := ORVAPatch-$(shell scripts/patch-field.sh PATCH_NUMBER)
# CMake's and the compiler's output only, without make's "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all deps build program run demo demo-reset test test-sanitize windows release clean

# The commit's time stands for "now" in the build, so two builds of one commit are the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone, without the test executables.
program: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orvapatch

# The demo data file is made only when missing, so a patched demo stays patched.
$(DEMO_DIR)/ORVAData.mdb: | deps
	@mkdir -p $(DEMO_DIR)
	sqlite3 $@.tmp < $(FIXTURE) && mv $@.tmp $@

demo: program $(DEMO_DIR)/ORVAData.mdb
	cp $(BUILD_DIR)/$(PROGRAM) $(DEMO_DIR)/

demo-reset:
	rm -f $(DEMO_DIR)/ORVAData.mdb
	$(MAKE) demo

run: demo
	@scripts/run-demo.sh $(DEMO_DIR)/$(PROGRAM)

# The Windows programs' tests run the programs `make windows` puts under dist/.
test: build windows
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps windows
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORVA_SANITIZE=ON
	cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && ctest --output-on-failure -j $(JOBS)

# The Windows programs, 32-bit (the one for Microsoft's 32-bit Access driver) and 64-bit, each
# a CMake build of its own with MinGW-w64, put under dist/.
WINDOWS_PROGRAM := $(PROGRAM).exe

windows: dist/windows-x86/$(WINDOWS_PROGRAM) dist/windows-x64/$(WINDOWS_PROGRAM)

dist/windows-%/$(WINDOWS_PROGRAM): deps FORCE
	cmake -S . -B $(BUILD_DIR)/windows-$* -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64$(if $(filter x86,$*),-i686).cmake
	cmake --build $(BUILD_DIR)/windows-$* -j $(JOBS) --target orvapatch
	@mkdir -p $(@D)
	cp $(BUILD_DIR)/windows-$*/$(WINDOWS_PROGRAM) $@

FORCE:

# Both Windows programs built twice from the commit and compared, with SHA256SUMS, the
# administrator's guide and a release note, under dist/; signed when ORVA_SIGN_CERT names a
# certificate (see scripts/release.sh).
release: deps
	@scripts/release.sh

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) dist
