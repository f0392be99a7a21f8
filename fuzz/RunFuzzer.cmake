# cmake -DFUZZER=... -DCORPUS=... -DSCRATCH=... -DARTIFACTS=... -DSECONDS=... -P RunFuzzer.cmake
# Fuzzes from a fresh copy of the seed corpus, so new inputs never land in the source tree.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${ARTIFACTS})
file(COPY ${CORPUS}/ DESTINATION ${SCRATCH})
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${ARTIFACTS}/ ${SCRATCH}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (exit ${rc}); the input is in ${ARTIFACTS}")
endif()
