#pragma once
// The words data views and viewers share: command codes, states, the access
// mask and the option bits of Init.
//
// ---------------------------------------------------------------------------
// Init options (the last argument of CDataView::Init). The hosts handed to
// Init decide which panels exist: the grid is drawn in the grid host, the
// detail panel in the detail host, the command buttons in the command-bar
// host and the navigation buttons in the navigation host; a null host means
// no such panel. The option bits decide which buttons those bars carry:
//
//   bit  value  button(s)                         bar
//   0      1    New                               command bar
//   1      2    Edit                              command bar
//   2      4    Delete                            command bar
//   3      8    Refresh                           command bar
//   4     16    Find (search the loaded rows)     command bar
//   5     32    Filter (the saved-filter form)    command bar
//   6     64    First, Prev, Next, Last           navigation bar
//   7    128    Print                             command bar
//
// Save and Abort are on the command bar whenever New or Edit is (bit 1 or 2);
// they are enabled only while a row is being entered or edited. Close and the
// batch buttons are never drawn. A button is drawn only when the view's
// effective access mask also allows its command (see AccessRight below).
// The option bits only choose buttons: a screen's own call of AddNew, Edit,
// Delete or Save is governed by the access mask alone.
//
// The usual sets: 127 a list grid without bars (no command-bar or navigation
// host is given); 207 grid, detail panel, command bar (New, Edit, Delete,
// Refresh, Print, Save, Abort) and navigation; 95 a grid edited in place with
// command bar (New, Edit, Delete, Refresh, Find, Save, Abort) and navigation;
// 15 New, Edit, Delete, Refresh; 223 all of 95 plus Print.
// ---------------------------------------------------------------------------

#include <QString>

namespace rowkit {

// Command codes, passed to CommandClick/AfterCommandClick and taken by
// CommandEnabled/CommandVisible.
enum Command : int {
    cmdNew = 0,
    cmdEdit = 1,
    cmdDelete = 2,
    cmdRefresh = 3,
    cmdSave = 4,
    cmdAbort = 5,
    cmdBatchSave = 6,
    cmdBatchAbort = 7,
    cmdPrint = 8,
    cmdFirst = 9,
    cmdPrev = 10,
    cmdNext = 11,
    cmdLast = 12,
    cmdFind = 13,
    cmdFilter = 14,
    cmdClose = 15,
};
inline constexpr int CommandCount = 16;

// The button name of a command as the command-bar styling knows it: "New",
// "Edit", "Delete", "Refresh", "Save", "Abort", "BatchSave", "BatchAbort",
// "Print", "First", "Prev", "Next", "Last", "Find", "Filter", "Close".
QString commandName(int command);

// States, read through State().
enum State : int {
    stBrowse = 0, // browsing
    stNew = 1,    // a new row is being entered
    stEdit = 2,   // the current row is being edited
    stDelete = 3, // the current row is being deleted
};

// Access mask of a view: 8 view, 1 insert, 2 update, 4 delete; 15 all.
// A view whose mask was never set may only show rows (8). The effective mask
// is the view's mask AND its connection's AccessRight. Without the view bit
// the view loads no rows.
enum Access : int {
    accInsert = 1,
    accUpdate = 2,
    accDelete = 4,
    accView = 8,
    accAll = 15,
};

// Init option bits (table above).
enum InitOption : int {
    optNew = 1,
    optEdit = 2,
    optDelete = 4,
    optRefresh = 8,
    optFind = 16,
    optFilter = 32,
    optNavigation = 64,
    optPrint = 128,
};

// Field modes, the third argument of Fields::Add.
enum FieldMode : int {
    fmNormal = 0,
    fmNoGrid = 1,     // not a grid column (still loaded and kept with the row)
    fmDate = 2,       // Jalali date text "yyyymmdd", shown "yyyy/mm/dd"
    fmDateNoGrid = 3, // both
};

// The kind of statement AfterSPExecute reports.
enum WriteKind : int {
    wkInsert = 1,
    wkUpdate = 2,
    wkDelete = 3,
};

} // namespace rowkit
