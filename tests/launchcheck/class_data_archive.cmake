# The class-data archive rows: the archive made by launchcheck --make-archive,
# the check's verdict on it, each beside the launcher's real start. A
# runtime made by jlink without --generate-cds-archive lacks the default
# archive that an application's archive builds on.
set(archive_fixtures ${CMAKE_CURRENT_BINARY_DIR}/archive_fixtures)
set(archive_outputs ${archive_fixtures}/probe.jar ${archive_fixtures}/ArchiveProbe.class
    ${archive_fixtures}/extra.jar)
set(archive_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${archive_fixtures}/classes
    COMMAND ${LAUNCHCHECK_JAVAC} --release 8 -Xlint:-options -d ${archive_fixtures}/classes
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveProbe.java
            ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ArchiveExtra.java
    COMMAND ${CMAKE_COMMAND} -E copy ${archive_fixtures}/classes/ArchiveProbe.class
            ${archive_fixtures}/ArchiveProbe.class
    COMMAND ${LAUNCHCHECK_JAR} --create --file ${archive_fixtures}/probe.jar
            -C ${archive_fixtures}/classes ArchiveProbe.class
    COMMAND ${LAUNCHCHECK_JAR} --create --file ${archive_fixtures}/extra.jar
            -C ${archive_fixtures}/classes ArchiveExtra.class)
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
    OWN_VM="${own_vm}"
    RUNTIME_WITHOUT_ARCHIVE="${runtime_without_archive}")
add_test(NAME launchcheck_archive COMMAND launchcheck_archive --gtest_color=no)
set_tests_properties(launchcheck_archive PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
