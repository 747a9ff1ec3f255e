# Front door. Every target installs what it needs first (scripts/setup.sh).
#   make demo    build the native launcher and run a small Java application in it
#   make test    build all three flavours and run every test
#   make dist    leave the deliverables in dist/
#   make fuzz    run every fuzz target for FUZZ_SECONDS each
#   make bench   print the speed and size figures
JOBS ?= $(shell nproc)
FLAVOURS := native win32 sanitize

FUZZ_SECONDS ?= 240

.PHONY: setup build test dist demo fuzz fuzz-brief bench clean \
	$(addprefix build-,$(FLAVOURS)) $(addprefix test-,$(FLAVOURS))

setup:
	@bash scripts/setup.sh

# Phony targets get no pattern rules, so each flavour is spelt out.
define flavour
build-$(1): setup
	cmake --preset $(1) >/dev/null
	cmake --build --preset $(1) -j $(JOBS)
endef
$(foreach f,$(FLAVOURS),$(eval $(call flavour,$(f))))

build: $(addprefix build-,$(FLAVOURS))

test-native: build-native
	ctest --preset native

# The Wine rig comes up once, before any Windows test runs.
test-win32: build-win32
	bash scripts/wine-rig.sh start
	ctest --preset win32

test-sanitize: build-sanitize
	ctest --preset sanitize

test: fuzz-brief test-native test-win32 test-sanitize

# A short run of each fuzz target keeps them building and alive.
fuzz-brief: setup
	bash scripts/fuzz.sh 20

fuzz: setup
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

bench: setup
	bash scripts/bench.sh

dist: build-native build-win32
	rm -rf dist
	mkdir -p dist/win32 dist/linux-x86_64
	cp build/win32/launcher/guilauncher.exe build/win32/launcher/conlauncher.exe dist/win32/
	cp build/win32/launchcheck/launchcheck.exe dist/win32/
	cp build/win32/bridge/pageloom2_win32.dll dist/win32/
	cp demo/sample.properties dist/win32/sample.properties
	cp build/native/launcher/guilauncher build/native/launcher/conlauncher dist/linux-x86_64/
	cp build/native/launchcheck/launchcheck dist/linux-x86_64/
	strip dist/linux-x86_64/guilauncher dist/linux-x86_64/conlauncher dist/linux-x86_64/launchcheck
	@ls -l dist/win32 dist/linux-x86_64

demo: setup
	bash scripts/demo.sh

clean:
	-bash scripts/wine-rig.sh stop
	rm -rf build dist
