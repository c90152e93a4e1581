# The story's replays form a chain: each continues from the save the one before it kept, so each needs the one
# before it to have passed (ctest runs a replay only after its fixture's setup, and not at all when that failed).
# The links in the chain's order, as StoryReplayTest.cpp lists them.
set(lv_story_links story_1_village story_2_tesmar story_3_forest story_4_mistlake story_5_bamboo story_6_dravel
    story_7_sunfarm story_8_quendal)
set(lv_story_previous "")
foreach(lv_link IN LISTS lv_story_links)
  set(lv_test "Story/StoryReplay.PlaysTwiceAlikeToItsRecordedEnd/${lv_link}  # GetParam() = ${lv_link}")
  set_tests_properties("${lv_test}" PROPERTIES FIXTURES_SETUP "${lv_link}")
  if(lv_story_previous)
    set_tests_properties("${lv_test}" PROPERTIES FIXTURES_REQUIRED "${lv_story_previous}")
  endif()
  set(lv_story_previous "${lv_link}")
endforeach()
