# Front door. Every target installs what it needs first (scripts/setup.sh).
#   make demo    build the native launcher and run a small Java application in it
#   make test    build every flavour and run every test
#   make dist    leave the deliverables in dist/ (launchstamp beside them); ICON=app.ico gives the
#                Windows launchers that icon (relative to this folder);
#                PRODUCT_NAME, PRODUCT_VERSION, COMPANY_NAME, FILE_DESCRIPTION
#                and COPYRIGHT give the Windows files a version block,
#                MANIFEST=app.manifest the launchers that manifest,
#                STACK_SIZE=64m the launchers' stack reserve (the stack main
#                runs on), FAILURE_DIALOG=1 a windowed launcher that shows
#                its failure in a message box when its output goes nowhere;
#                SIGN_PKCS12=FILE or SIGN_PKCS11_MODULE=FILE SIGN_KEY_ID=ID
#                SIGN_CERT=FILE, with SIGN_PASSWORD_FILE=FILE (and
#                SIGN_TIMESTAMP_URL=URL), sign the Windows files; the files'
#                time stamp is SOURCE_DATE_EPOCH, else HEAD's commit time
#   make release make dist, then the archives beside dist/ (one per platform,
#                and SHA256SUMS), the same bytes from any folder
#   make fuzz    run every fuzz target for FUZZ_SECONDS each, at random (the
#                campaign; make test replays the corpus and runs a fixed seed)
#   make bench   print the speed and size figures
# WINDOWS_TEST_VM=DIR names a folder of real Windows Java VMs (DIR/win32/jvm.dll,
# DIR/win64/jvm.dll): the Windows flavours' tests, make demo and make bench then
# run them too; without it those tests are reported as skipped.
JOBS ?= $(shell nproc)
FLAVOURS := native win32 win64 sanitize
DIST_FLAVOURS := native win32 win64

FUZZ_SECONDS ?= 240
# A value as one shell word, whatever its blanks, quotes or letters.
quote = '$(subst ','\'',$(1))'
# Absolute, so that every script and build tree reads the same folder. The
# shell resolves it: make's own path functions split a value at its blanks.
override WINDOWS_TEST_VM := $(if $(WINDOWS_TEST_VM),$(or \
	$(shell cd -- $(call quote,$(WINDOWS_TEST_VM)) 2>/dev/null && pwd),$(WINDOWS_TEST_VM)))
export WINDOWS_TEST_VM

.PHONY: setup check-identity check-release build test dist release demo fuzz fuzz-brief bench clean \
	$(addprefix build-,$(FLAVOURS)) $(addprefix test-,$(FLAVOURS)) \
	$(addprefix dist-build-,$(DIST_FLAVOURS))

setup:
	@bash scripts/setup.sh

# The launchers' icon file; empty for the project's own. Every flavour is
# told, so that a build without ICON returns to the project's icon.
ICON ?=

# The Windows files' identity, each value taken as it stands: no make
# expansion, and CMake reads it from the environment, so no quote, dollar or
# backslash in it is ever read as syntax. The check writes the values into
# an initial cache that every Windows flavour is configured with, so that a
# build without them returns to no version block and no manifest.
# STACK_SIZE (64m, say) and FAILURE_DIALOG=1 travel the same way.
IDENTITY := PRODUCT_NAME PRODUCT_VERSION COMPANY_NAME FILE_DESCRIPTION COPYRIGHT MANIFEST \
	STACK_SIZE FAILURE_DIALOG
$(foreach v,$(IDENTITY),$(eval override $(v) := $$(value $(v))))
export $(IDENTITY)
IDENTITY_CACHE ?= build/identity.cmake

# A bad value stops everything before any flavour is built.
check-identity:
	@mkdir -p "$$(dirname $(call quote,$(IDENTITY_CACHE)))"
	@cmake $(call quote,-DIDENTITY_CACHE=$(IDENTITY_CACHE)) -P cmake/check_identity.cmake

# Signing, taken as the identity is: each value as it stands, read by the
# signing script from the environment. Only file names pass through make and
# the script; the password or PIN stays in its file, and nothing of this
# reaches CMake.
SIGNING := SIGN_PKCS12 SIGN_PKCS11_MODULE SIGN_KEY_ID SIGN_CERT SIGN_PASSWORD_FILE \
	SIGN_TIMESTAMP_URL SOURCE_DATE_EPOCH
$(foreach v,$(SIGNING),$(if $(filter undefined,$(origin $(v))),,\
	$(eval override $(v) := $$(value $(v)))$(eval export $(v))))

# A bad time stamp or signing value stops make dist before anything is built.
check-release:
	@bash scripts/release-time.sh >/dev/null
	@bash scripts/sign-dist.sh --check

# Phony targets get no pattern rules, so each flavour is spelt out.
define configure
	cmake --preset $(1) $(call quote,-DLAUNCHER_ICON:FILEPATH=$(ICON)) \
		$(if $(filter win%,$(1)),$(call quote,-DWINDOWS_TEST_VM:PATH=$(WINDOWS_TEST_VM)) \
			-C $(call quote,$(IDENTITY_CACHE))) >/dev/null
endef
define flavour
build-$(1): setup check-identity
	$(call configure,$(1))
	cmake --build --preset $(1) -j $(JOBS)
endef
# make dist builds the shipped programs alone, not the tests, and the native
# flavour the build machine's pe_release_stamp, which stamps them.
DIST_TARGETS := guilauncher conlauncher launchcheck launchstamp
define dist_flavour
dist-build-$(1): setup check-identity check-release
	$(call configure,$(1))
	cmake --build --preset $(1) -j $(JOBS) --target $(DIST_TARGETS) \
		$(if $(filter win%,$(1)),pageloom2_win32) $(if $(filter native,$(1)),pe_release_stamp)
endef
$(foreach f,$(DIST_FLAVOURS),$(eval $(call dist_flavour,$(f))))
$(foreach f,$(FLAVOURS),$(eval $(call flavour,$(f))))

build: $(addprefix build-,$(FLAVOURS))

# As many tests at once as the machine has cores (JOBS): on two cores two,
# on fifteen fifteen. Tests that share something of the rig (its desktop's
# window order, the dictionary's mapping name) say so to CTest, which never
# runs them at the same time.
CTEST := ctest -j $(JOBS)

test-native: build-native
	$(CTEST) --preset native

# Each Wine rig comes up once, before any of its tests runs. The 64-bit
# tests also pair the 64-bit bridge with the 32-bit build's dictionary (and
# the reverse), so the 32-bit build comes first.
# What the rig noted meanwhile (a server that had stopped) is shown after
# the tests, passed or failed.
test-win32: build-win32
	bash scripts/wine-rig.sh start
	status=0; $(CTEST) --preset win32 || status=$$?; \
		[ ! -f build/wine/rig.log ] || sed 's/^/rig: /' build/wine/rig.log; exit $$status

test-win64: build-win64 build-win32
	LAUNCHER_WINE_ARCH=win64 bash scripts/wine-rig.sh start
	status=0; $(CTEST) --preset win64 || status=$$?; \
		[ ! -f build/wine64/rig.log ] || sed 's/^/rig: /' build/wine64/rig.log; exit $$status

test-sanitize: build-sanitize
	$(CTEST) --preset sanitize

test: fuzz-brief test-native test-win32 test-win64 test-sanitize

# Every committed seed and regression input once, then a fixed number of
# inputs of each target from a fixed seed: the same commit, the same verdict.
FUZZ_CHECK_RUNS ?= 50000
fuzz-brief: setup
	bash scripts/fuzz.sh --check $(FUZZ_CHECK_RUNS)

fuzz: setup
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

bench: setup
	bash scripts/bench.sh

# The Windows files carry the release's time stamp instead of the link's
# clock (scripts/release-time.sh, pe_release_stamp), then, when asked,
# their signatures (scripts/sign-dist.sh).
dist: $(addprefix dist-build-,$(DIST_FLAVOURS))
	rm -rf dist
	mkdir -p dist/win32 dist/win64 dist/linux-x86_64
	for w in win32 win64; do \
		cp build/$$w/launcher/guilauncher.exe build/$$w/launcher/conlauncher.exe dist/$$w/ && \
		cp build/$$w/launchcheck/launchcheck.exe dist/$$w/ && \
		cp build/$$w/launchstamp/launchstamp.exe dist/$$w/ && \
		cp build/$$w/bridge/pageloom2_win32.dll dist/$$w/ && \
		cp demo/sample.properties dist/$$w/sample.properties || exit 1; \
	done
	# A 64-bit runtime keeps its only VM in bin\server.
	sed -i 's/^java_jvmpath=jre\\bin\\client\\/java_jvmpath=jre\\bin\\server\\/' dist/win64/sample.properties
	cp build/native/launcher/guilauncher build/native/launcher/conlauncher dist/linux-x86_64/
	cp build/native/launchcheck/launchcheck build/native/launchstamp/launchstamp dist/linux-x86_64/
	strip dist/linux-x86_64/guilauncher dist/linux-x86_64/conlauncher dist/linux-x86_64/launchcheck \
		dist/linux-x86_64/launchstamp
	time=$$(bash scripts/release-time.sh) && \
		build/native/pe/pe_release_stamp "$$time" dist/win32/*.exe dist/win32/*.dll dist/win64/*.exe dist/win64/*.dll && \
		bash scripts/sign-dist.sh "$$time" dist
	@ls -l dist/win32 dist/win64 dist/linux-x86_64

# The archives' member times are the release's time stamp, the one the
# Windows files carry, so that two folders give the same bytes.
release: export SOURCE_DATE_EPOCH := $(shell bash scripts/release-time.sh)
release: dist
	bash scripts/release.sh

demo: setup
	bash scripts/demo.sh

clean:
	-bash scripts/wine-rig.sh stop
	-LAUNCHER_WINE_ARCH=win64 bash scripts/wine-rig.sh stop
	rm -rf build dist release
