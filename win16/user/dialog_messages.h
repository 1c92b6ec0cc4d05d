/*
 * Gives the numbers that dialogs, their controls and programs exchange in messages and their
 * answers. Each window class numbers its own messages from about 0x0400 up, so a number has a
 * meaning only together with the receiver's class: 0x0401 is DM_SETDEFID to a dialog, BM_SETCHECK
 * to a button and LB_ADDSTRING to a list box. The types follow the use: UINT for message numbers,
 * WORD for codes packed into half of a LONG, LRESULT for answers. The dialog's key handling reads
 * a control's DLGC_ answer before it decides whose key it is.
 */
#pragma once

// Messages, codes and results of dialogs and their controls, with Windows
// 3.1's numbers.

#include "win16/kernel/types.h"

inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;

// The answer carries the id in its low word and DC_HASDEFID in its high word, so a default id of 3
// comes back as 0x534B0003. With another high word the Enter key falls back to IDOK.
inline constexpr UINT DM_GETDEFID = 0x0400;
inline constexpr UINT DM_SETDEFID = 0x0401;
// DM_GETDEFID's high word when a default id is set.
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE's answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so an answer cannot tell the two apart; either name hands the
// key to the control before Tab, Enter or Esc is looked at.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
// Keeps WM_CHAR from the mnemonic search but not WM_SYSCHAR, so Alt with a letter still works
// while such a control has the focus.
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Command ids of the standard buttons, and MessageBox's answers.
inline constexpr int IDOK = 1;
// Esc sends this id even to a dialog that has no control with it.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Buttons.
inline constexpr UINT BM_GETCHECK = 0x0400;
inline constexpr UINT BM_SETCHECK = 0x0401;
inline constexpr UINT BM_GETSTATE = 0x0402;
inline constexpr UINT BM_SETSTATE = 0x0403;
inline constexpr UINT BM_SETSTYLE = 0x0404;
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// Statics.
inline constexpr UINT STM_SETICON = 0x0400;
inline constexpr UINT STM_GETICON = 0x0401;

// Edits.
inline constexpr UINT EM_GETSEL = 0x0400;
// The range goes in lParam, start in the low word and end in the high word; MAKELONG(0, 0xFFFF)
// selects the whole text.
inline constexpr UINT EM_SETSEL = 0x0401;
inline constexpr UINT EM_LIMITTEXT = 0x0415;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x041C;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// List boxes.
inline constexpr UINT LB_ADDSTRING = 0x0401;
inline constexpr UINT LB_INSERTSTRING = 0x0402;
inline constexpr UINT LB_DELETESTRING = 0x0403;
inline constexpr UINT LB_RESETCONTENT = 0x0405;
inline constexpr UINT LB_SETSEL = 0x0406;
inline constexpr UINT LB_SETCURSEL = 0x0407;
inline constexpr UINT LB_GETSEL = 0x0408;
inline constexpr UINT LB_GETCURSEL = 0x0409;
inline constexpr UINT LB_GETTEXT = 0x040A;
inline constexpr UINT LB_GETTEXTLEN = 0x040B;
inline constexpr UINT LB_GETCOUNT = 0x040C;
inline constexpr UINT LB_SELECTSTRING = 0x040D;
inline constexpr UINT LB_GETTOPINDEX = 0x040F;
inline constexpr UINT LB_FINDSTRING = 0x0410;
inline constexpr UINT LB_GETSELCOUNT = 0x0411;
inline constexpr UINT LB_GETSELITEMS = 0x0412;
inline constexpr UINT LB_SETTABSTOPS = 0x0413;
inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0414;
inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0415;
inline constexpr UINT LB_SETTOPINDEX = 0x0418;
inline constexpr UINT LB_GETITEMRECT = 0x0419;
inline constexpr UINT LB_GETITEMDATA = 0x041A;
inline constexpr UINT LB_SETITEMDATA = 0x041B;
inline constexpr UINT LB_SETCARETINDEX = 0x041F;
inline constexpr UINT LB_GETCARETINDEX = 0x0420;
inline constexpr UINT LB_SETITEMHEIGHT = 0x0421;
inline constexpr UINT LB_GETITEMHEIGHT = 0x0422;
inline constexpr LRESULT LB_OKAY = 0;
// Negative, so that it cannot be taken for an index or a count; LB_OKAY, in contrast, equals the
// index of the first item.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Combo boxes.
inline constexpr UINT CB_GETEDITSEL = 0x0400;
inline constexpr UINT CB_LIMITTEXT = 0x0401;
inline constexpr UINT CB_SETEDITSEL = 0x0402;
inline constexpr UINT CB_ADDSTRING = 0x0403;
inline constexpr UINT CB_DELETESTRING = 0x0404;
inline constexpr UINT CB_GETCOUNT = 0x0406;
inline constexpr UINT CB_GETCURSEL = 0x0407;
inline constexpr UINT CB_GETLBTEXT = 0x0408;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0409;
inline constexpr UINT CB_INSERTSTRING = 0x040A;
inline constexpr UINT CB_RESETCONTENT = 0x040B;
inline constexpr UINT CB_SETCURSEL = 0x040E;
inline constexpr UINT CB_GETITEMDATA = 0x0410;
inline constexpr UINT CB_SETITEMDATA = 0x0411;
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;
inline constexpr WORD CBN_SELCHANGE = 1;

// Owner drawing.
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
// Bits that can be combined, unlike the ODT_ values: a selected item with the focus is 0x0011.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
