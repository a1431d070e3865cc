// The program's resource ids: dialogs, controls, menu commands, strings, icon and pictures.
#pragma once

// Dialogs and their companions (a dialog's initialisation data shares the dialog's id).
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_BATTLE_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;  // the program icon, 32 x 32 and 16 x 16
inline constexpr int IDB_ABOUT_BANNER = 145;
inline constexpr int IDR_MENU = 146;

// The sprite pictures.
inline constexpr int IDB_BLUE_DESTROYER = 129;
inline constexpr int IDB_BLUE_SHUTTLE = 130;
inline constexpr int IDB_BLUE_LIGHT_FIGHTER = 131;
inline constexpr int IDB_BLUE_FIGHTER = 132;
inline constexpr int IDB_BLUE_BOMBER = 133;
inline constexpr int IDB_RED_BOMBER = 140;
inline constexpr int IDB_RED_DESTROYER = 141;
inline constexpr int IDB_RED_BOARDING_CRAFT = 142;
inline constexpr int IDB_RED_FIGHTER = 143;
inline constexpr int IDB_RED_LIGHT_FIGHTER = 144;
inline constexpr int IDB_BLUE_REPAIR = 147;
inline constexpr int IDB_RED_REPAIR = 148;
inline constexpr int IDB_RED_BASE = 149;
inline constexpr int IDB_BLUE_BASE = 150;

// Controls of the main dialog.
inline constexpr int IDC_BLUE_LIST = 1000;
inline constexpr int IDC_DAMAGE = 1002;
inline constexpr int IDC_EXPERIENCE = 1004;
inline constexpr int IDC_MORALE = 1005;
inline constexpr int IDC_TYPE = 1006;
inline constexpr int IDC_TROOPS = 1007;
inline constexpr int IDC_TROOP_EXPERIENCE = 1008;
inline constexpr int IDC_TROOPS_LABEL = 1009;
inline constexpr int IDC_TROOP_EXPERIENCE_LABEL = 1013;
inline constexpr int IDC_RED_LIST = 1014;
inline constexpr int IDC_STATIC = -1;  // a control nobody addresses

// Commands.
inline constexpr int IDM_ABOUTBOX = 16;  // the About entry of the system menu
inline constexpr int ID_FILE_EXIT = 32771;
inline constexpr int ID_APP_ABOUT = 32772;
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_HELP = 57670;
