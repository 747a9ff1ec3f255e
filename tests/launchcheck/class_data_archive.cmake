# The class-data archive rows: the archive made by launchcheck --make-archive,
# the check's verdict on it, each beside the launcher's real start. A
# runtime made by jlink without --generate-cds-archive lacks the default
# archive that an application's archive builds on.
set(archive_fixtures ${CMAKE_CURRENT_BINARY_DIR}/archive_fixtures)
set(archive_outputs ${archive_fixtures}/probe.jar ${archive_fixtures}/ArchiveProbe.class
    ${archive_fixtures}/extra.jar ${archive_fixtures}/extra_two.jar
    ${archive_fixtures}/ArchiveOld.class)
# ArchiveExtra rebuilt with another version string: a class, and a jar of
# its entries stored with one time, of the same size.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveExtra.java archive_extra_source)
string(REPLACE "\"one\"" "\"two\"" archive_extra_two "${archive_extra_source}")
file(CONFIGURE OUTPUT ${archive_fixtures}/two/ArchiveExtra.java CONTENT "${archive_extra_two}"
    @ONLY)
set(archive_stored_jar ${LAUNCHCHECK_JAR} --create --no-compress --date=2020-01-01T00:00:02Z)
set(archive_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${archive_fixtures}/classes
    COMMAND ${LAUNCHCHECK_JAVAC} --release 8 -Xlint:-options -d ${archive_fixtures}/classes
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveProbe.java
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveExtra.java
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveOld.java
    COMMAND ${CMAKE_COMMAND} -E make_directory ${archive_fixtures}/classes_two
    COMMAND ${LAUNCHCHECK_JAVAC} --release 8 -Xlint:-options -d ${archive_fixtures}/classes_two
            ${archive_fixtures}/two/ArchiveExtra.java
    COMMAND ${CMAKE_COMMAND} -E copy ${archive_fixtures}/classes/ArchiveProbe.class
            ${archive_fixtures}/ArchiveProbe.class
    COMMAND ${CMAKE_COMMAND} -E copy ${archive_fixtures}/classes/ArchiveOld.class
            ${archive_fixtures}/ArchiveOld.class
    COMMAND ${LAUNCHCHECK_JAR} --create --file ${archive_fixtures}/probe.jar
            -C ${archive_fixtures}/classes ArchiveProbe.class
    COMMAND ${archive_stored_jar} --file ${archive_fixtures}/extra.jar
            -C ${archive_fixtures}/classes ArchiveExtra.class
    COMMAND ${archive_stored_jar} --file ${archive_fixtures}/extra_two.jar
            -C ${archive_fixtures}/classes_two ArchiveExtra.class)
set(runtime_without_archive "")
if(NOT WIN32)
    find_program(LAUNCHCHECK_JLINK jlink PATHS "${JDK_HOME}/bin" NO_DEFAULT_PATH REQUIRED)
    set(runtime_without_archive ${archive_fixtures}/runtime_without_archive)
    list(APPEND archive_outputs ${runtime_without_archive}/release)
    list(APPEND archive_commands
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${runtime_without_archive}
        COMMAND ${LAUNCHCHECK_JLINK} --add-modules java.base --output ${runtime_without_archive})
endif()
add_custom_command(OUTPUT ${archive_outputs} ${archive_commands}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveProbe.java
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveExtra.java
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveOld.java
    COMMENT "Making the class-data archive rows' fixtures"
    VERBATIM)
add_custom_target(launchcheck_archive_fixtures DEPENDS ${archive_outputs})

add_executable(launchcheck_archive class_data_archive_test.cpp)
target_link_libraries(launchcheck_archive PRIVATE test_support ${GTEST_TARGETS} project_warnings)
add_dependencies(launchcheck_archive launchcheck conlauncher launchcheck_archive_fixtures)
target_compile_definitions(launchcheck_archive PRIVATE
    LAUNCHCHECK="$<TARGET_FILE:launchcheck>"
    CONLAUNCHER="$<TARGET_FILE:conlauncher>"
    PROBE_JAR="${archive_fixtures}/probe.jar"
    PROBE_CLASS="${archive_fixtures}/ArchiveProbe.class"
    EXTRA_JAR="${archive_fixtures}/extra.jar"
    EXTRA_TWO_JAR="${archive_fixtures}/extra_two.jar"
    OLD_CLASS="${archive_fixtures}/ArchiveOld.class"
    OWN_VM="${own_vm}"
    RUNTIME_WITHOUT_ARCHIVE="${runtime_without_archive}")
add_test(NAME launchcheck_archive COMMAND launchcheck_archive --gtest_color=no)
set_tests_properties(launchcheck_archive PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
