# zavuve_add_test(NAME [SERVER] source... LIBS lib...): one QtTest program registered with CTest.
# The user's XDG folders point into the build tree, so that no test meets a real register.
# SERVER registers the program a second time as NAME_pg, on the throwaway PostgreSQL server of
# the run: TestDatabase then gives each case a fresh database there instead of an SQLite file.

# The throwaway server (scripts/pg-test-server), started before and removed after the tests that
# need it. Without the server programs one test says so and is counted as skipped.
# Its folder lies in /tmp, where the server's own user can reach it wherever the build tree is
# (a home folder is often closed to others), one folder per build tree.
string(MD5 ZAVUVE_BUILD_HASH ${CMAKE_BINARY_DIR})
string(SUBSTRING ${ZAVUVE_BUILD_HASH} 0 12 ZAVUVE_BUILD_HASH)
set(ZAVUVE_PG_TEST_DIR /tmp/zavuve-pg-test-${ZAVUVE_BUILD_HASH})
set(ZAVUVE_PG_SERVER_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/pg-test-server)
execute_process(COMMAND ${ZAVUVE_PG_SERVER_SCRIPT} check RESULT_VARIABLE ZAVUVE_PG_MISSING)
if(ZAVUVE_PG_MISSING)
  add_test(NAME postgres_server_tests COMMAND sh -c
    "echo 'SKIPPED: the PostgreSQL 15 server programs are not installed (scripts/packages.txt); the _pg tests did not run'; exit 77")
  set_tests_properties(postgres_server_tests PROPERTIES SKIP_RETURN_CODE 77)
else()
  add_test(NAME postgres_server_start COMMAND ${ZAVUVE_PG_SERVER_SCRIPT} start ${ZAVUVE_PG_TEST_DIR})
  add_test(NAME postgres_server_stop COMMAND ${ZAVUVE_PG_SERVER_SCRIPT} stop ${ZAVUVE_PG_TEST_DIR})
  set_tests_properties(postgres_server_start PROPERTIES FIXTURES_SETUP pgserver)
  set_tests_properties(postgres_server_stop PROPERTIES FIXTURES_CLEANUP pgserver)
endif()

function(zavuve_add_test name)
  cmake_parse_arguments(ARG "SERVER" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  set(environment "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  if(ARG_SERVER AND NOT ZAVUVE_PG_MISSING)
    add_test(NAME ${name}_pg COMMAND ${name})
    set_tests_properties(${name}_pg PROPERTIES ENVIRONMENT "${environment};ZAVUVE_TEST_PGHOST=${ZAVUVE_PG_TEST_DIR}"
                         FIXTURES_REQUIRED pgserver)
  endif()
endfunction()
