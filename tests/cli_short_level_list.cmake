# yoink on a copy of the game's data whose level list holds two levels: three levels of autoplay
# win the two and then the first again (past the end a short list cycles whole).
set(dir ${WORK}/cli-short-level-list)
file(REMOVE_RECURSE ${dir})
file(COPY ${ASSETS}/ DESTINATION ${dir}/assets)
file(WRITE ${dir}/assets/records/levels.json
     [[{"assets": [{"type": "LevelGroup", "name": "LevelGroupA", "fields": {"levels": [{"template": "Level01"}, {"template": "Level02"}]}}]}]])
execute_process(COMMAND ${CMAKE_COMMAND} -E env YOINK_ASSETS=${dir}/assets
                        ${YOINK} --headless --autoplay --levels 3 --seed 1 --json --data-dir ${dir}/profile
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "expected status 0, got ${rc}: ${err}")
endif()
if(NOT out MATCHES "\"won\":3,\"lost\":0")
  message(FATAL_ERROR "three levels not won: ${out}")
endif()
if(NOT err MATCHES "past the end of a list of 2 levels \\(cycling takes 5\\): level 1")
  message(FATAL_ERROR "the third level is not the first again: ${err}")
endif()
file(REMOVE_RECURSE ${dir})
