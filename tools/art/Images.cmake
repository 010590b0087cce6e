# Every picture the game loads (file names without .png under assets/images).
# The art baker checks its own list against this one; keep them in step and
# keep tools/ASSETS.md in step with both.
set(BROADSIDE_IMAGES)
foreach(i RANGE 0 7)
  list(APPEND BROADSIDE_IMAGES ball_${i} exp_${i})
endforeach()
foreach(i RANGE 0 25)
  list(APPEND BROADSIDE_IMAGES bg_${i})
endforeach()
foreach(i RANGE 0 5)
  list(APPEND BROADSIDE_IMAGES map_page_${i})
endforeach()
foreach(set LevelNum LevelScore LevelHScore WinNum ScoreNum2 ScoreNum3 ScoreNum4 ScoreNum5)
  list(APPEND BROADSIDE_IMAGES digits_${set})
endforeach()
foreach(i RANGE 0 11)
  list(APPEND BROADSIDE_IMAGES hint_${i})
endforeach()
list(APPEND BROADSIDE_IMAGES hint_0_keys hint_0_pad hint_4_keys hint_4_pad scene_hint_short scene_hint_long popup_bg_short)
# The game's icon: the window, the desktop entry and the browser build's manifest.
foreach(size 16 32 48 64 128 192 256 512)
  list(APPEND BROADSIDE_IMAGES icon_${size})
endforeach()
list(APPEND BROADSIDE_IMAGES
  power_0 power_1 power_2
  cannon cannon_base cannon_fire cannon_active
  hole_0 hole_1 track_entry
  coin coin_particle
  intro_arrow intro_dot intro_star
  blast_flash blast_spark blast_smoke blast_fire
  deco_palm deco_rope deco_gulls deco_barrel
  loading_bg loading_wheel
  header_bar btn_pause frame_level frame_score frame_best
  label_combo label_chain label_coin new_record
  win_pause win_gameover win_complete win_settings
  btn_resume btn_menu btn_back btn_next btn_close btn_sound tick
  menu_bg menu_title btn_play btn_rank btn_settings menu_play_glow
  menu_icon menu_part2 menu_part3 menu_part6
  thumb thumb_lock thumb_star road_point you_marker you_glow page_lock
  btn_flip_prev btn_flip_next btn_map_menu frame_highscore
  star_small spark_0 spark_1 rowbomb_flash trail_head
  popup_title_0 popup_title_1 popup_title_2
  popup_message_0 popup_message_1 popup_message_2
  popup_button_0 popup_button_1 popup_button_2 popup_button_3
  popup_bg popup_bottom popup_icon_frame
  hint_bg hint_arrow
  focus_ring focus_ring_round btn_quit win_quit btn_yes btn_no btn_music slider_track slider_fill slider_knob
  win_rank rank_glyphs rank_empty
  world_glyphs win_world btn_world btn_mine btn_watch btn_world_prev btn_world_next replay_ribbon
  scene_font
)
# Helping the player: playing a level again, the stars of a win, the aim
# guide, the progress to the target and its switch in the settings window.
list(APPEND BROADSIDE_IMAGES
  btn_retry btn_restart btn_replay btn_calm calm_mark win_star
  guide_dot guide_ring
  bar_track bar_fill bar_mark
  btn_aimguide label_aimguide btn_menu_short
)
