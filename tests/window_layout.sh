# SPDX-License-Identifier: GPL-3.0-or-later
# The main window's layout on the screen, made from ui/main_window/window_layout.h by
# tools/gen_window_layout.cpp (a test checks that they agree): the client area's corner, and
# each control's rectangle from it.
client_x=145
client_y=29
client_w=781
client_h=586
Label1_x=96 Label1_y=8 Label1_w=521 Label1_h=49
img_sorge_x=56 img_sorge_y=56 img_sorge_w=145 img_sorge_h=121
img_mezz_x=264 img_mezz_y=80 img_mezz_w=150 img_mezz_h=103
img_tram_x=488 img_tram_y=56 img_tram_w=177 img_tram_h=123
lbl_localita_x=328 lbl_localita_y=48 lbl_localita_w=80 lbl_localita_h=23
Label2_x=80 Label2_y=208 Label2_w=97 Label2_h=25
Label3_x=280 Label3_y=208 Label3_w=145 Label3_h=25
Label4_x=520 Label4_y=208 Label4_w=121 Label4_h=25
lbl_sorge_x=80 lbl_sorge_y=240 lbl_sorge_w=105 lbl_sorge_h=33
lbl_mezz_x=304 lbl_mezz_y=240 lbl_mezz_w=105 lbl_mezz_h=33
lbl_tram_x=536 lbl_tram_y=240 lbl_tram_w=105 lbl_tram_h=33
Fra_param_x=72 Fra_param_y=288 Fra_param_w=593 Fra_param_h=145
Txt_giorno_x=192 Txt_giorno_y=312 Txt_giorno_w=65 Txt_giorno_h=27
Txt_mese_x=192 Txt_mese_y=344 Txt_mese_w=65 Txt_mese_h=27
txt_anno_x=192 txt_anno_y=376 txt_anno_w=65 txt_anno_h=27
cmb_paesi_x=296 cmb_paesi_y=376 cmb_paesi_w=345 cmb_paesi_h=26
Cmd_calcola_x=248 Cmd_calcola_y=448 Cmd_calcola_w=121 Cmd_calcola_h=41
cmd_mappa_x=392 cmd_mappa_y=448 cmd_mappa_w=121 cmd_mappa_h=41
cmd_tabella_x=536 cmd_tabella_y=448 cmd_tabella_w=121 cmd_tabella_h=41
Label7_x=96 Label7_y=376 Label7_w=89 Label7_h=25
Label6_x=96 Label6_y=344 Label6_w=89 Label6_h=25
Label5_x=96 Label5_y=312 Label5_w=89 Label5_h=25
Label8_x=328 Label8_y=304 Label8_w=329 Label8_h=25
Label9_x=336 Label9_y=328 Label9_w=313 Label9_h=25
Label10_x=344 Label10_y=352 Label10_w=313 Label10_h=25
lbl_info_x=72 lbl_info_y=504 lbl_info_w=657 lbl_info_h=57
