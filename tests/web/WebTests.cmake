# The browser build's own tests beside the unit tests under node (read by the
# browser build's CMake once the site target exists):
#   web_sim_parity  the simulator for node against the native one (needs
#                   BROADSIDE_NATIVE_BUILD, the desktop build folder)
#   web_phone       the game in headless Chromium as a phone, played by touch
#   web_offline     the manifest, the service worker, a visit without network
#   web_harbour     the page served by a harbour (the native build's): a won
#                   run submitted and ranked, then watched from the World tab
#   web_idle        the GPU work of the idle menu and map, and of play
# The browser tests end as "skipped" (code 77) with one line when Chromium
# cannot start; their pictures and figures go to <build>/web-test-output.
set(BROADSIDE_NATIVE_BUILD "" CACHE PATH "the desktop build folder (its simulator is the reference)")
set(_web_tests ${PROJECT_SOURCE_DIR}/tests/web)
set(_web_out ${PROJECT_BINARY_DIR}/web-test-output)
find_program(BROADSIDE_NODE NAMES node nodejs REQUIRED)
# node 20 has its WebSocket behind a flag, node 22 has it plainly; older ones
# do without (the tests bring a small client of their own).
set(_web_node_flags)
execute_process(COMMAND ${BROADSIDE_NODE} --experimental-websocket -e 0 RESULT_VARIABLE _ws OUTPUT_QUIET ERROR_QUIET)
if(_ws EQUAL 0)
  list(APPEND _web_node_flags --experimental-websocket)
endif()

if(BROADSIDE_NATIVE_BUILD)
  add_test(NAME web_sim_parity
    COMMAND ${BROADSIDE_NODE} ${_web_tests}/sim-parity.mjs ${BROADSIDE_NATIVE_BUILD}/tools/sim/broadside-sim
            $<TARGET_FILE:broadside-sim>)
  set_tests_properties(web_sim_parity PROPERTIES TIMEOUT 900)
  # Skipped when the native build has no harbour (configured without it).
  add_test(NAME web_harbour
    COMMAND ${BROADSIDE_NODE} ${_web_node_flags} --no-warnings ${_web_tests}/harbour.test.mjs ${PROJECT_BINARY_DIR}/site
            ${BROADSIDE_NATIVE_BUILD}/harbour/broadside-harbour)
  set_tests_properties(web_harbour PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
    ENVIRONMENT "BROADSIDE_WEB_OUT=${_web_out}")
endif()

foreach(t IN ITEMS phone offline fingers idle)
  add_test(NAME web_${t}
    COMMAND ${BROADSIDE_NODE} ${_web_node_flags} --no-warnings ${_web_tests}/${t}.test.mjs ${PROJECT_BINARY_DIR}/site)
  set_tests_properties(web_${t} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
    ENVIRONMENT "BROADSIDE_WEB_OUT=${_web_out}")
endforeach()
# The phone test measures the page's own figures (time to the first frame,
# frames per second): alone on the machine.
set_tests_properties(web_phone PROPERTIES RUN_SERIAL ON)
# The idle test measures the GPU process's CPU: alone too.
set_tests_properties(web_idle PROPERTIES RUN_SERIAL ON)
