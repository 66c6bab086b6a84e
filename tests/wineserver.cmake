# cmake -P script, the setup (ACTION=start) and cleanup (ACTION=stop) of the
# Wine tests. Both first end the prefix's server, if one is up. The setup
# then makes the Wine prefix with a first run of PROGRAM, starts the
# prefix's server anew to keep it up while the tests run (it ends by itself
# a minute after the last program, should nothing stop it), and runs PROGRAM
# again to start the prefix's services under it. So no program under test
# pays for these starts, and no server or service inherits a test's pipes,
# which it would hold open for its whole life. Nor is a pipe given to them
# here: this script would wait on it.
# Expects WINE, WINESERVER and PROGRAM; WINEPREFIX and WINEDEBUG are set
# in the environment.
function(run)
  execute_process(COMMAND ${ARGV} INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null
                  RESULT_VARIABLE status)
  set(status ${status} PARENT_SCOPE)
endfunction()

function(check)
  run(${ARGV})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGV}: ${status}")
  endif()
endfunction()

run(${WINESERVER} -k) # fails when no server is up
run(${WINESERVER} -w)
if(ACTION STREQUAL "stop")
  return()
endif()
check(${WINE} ${PROGRAM})
check(${WINESERVER} -w)
check(${WINESERVER} -p60)
check(${WINE} ${PROGRAM})
