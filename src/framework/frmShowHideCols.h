#pragma once
// The column chooser: the user picks which columns of a list grid are shown,
// and the choice is kept per program user and per list in the per-user
// settings, section "ViewerSettings\<user number>\<option name>", one value
// per column: its key, "True" shown or "False" hidden. The option name is
// the list screen's name (with a mode number where one screen shows one
// grid in several modes).
//
// The grid is any QTableView: its columns are the model's columns, a
// column's caption is the model's horizontal header text and its key the
// header's Qt::UserRole value.
//
// A column takes part when its caption (trimmed, in upper case) does not
// begin with "HIDDEN" or "_H_I_D_D_E_N_" and its key is not "TimeStamp";
// the dialog lists it when its caption is not empty, saving and loading
// take it when its key is not empty.

#include <QDialog>

class QPushButton;
class QTableView;
class QTableWidget;

class frmShowHideCols : public QDialog {
    Q_OBJECT
public:
    explicit frmShowHideCols(QWidget *parent = nullptr);

    // What a list screen's "نمايش ستونها" button does: the dialog over the
    // grid, modal; then the grid's choice is saved, also when the user
    // cancelled.
    static void Choose(QTableView *grid, const QString &optionName, QWidget *parent = nullptr);

    // Keeps the grid and lists its columns: key, caption, shown. The key
    // column is shown to the super user only.
    void ShowCols(QTableView *grid);
    // Writes the grid's current choice.
    static void SaveColsSetting(QTableView *grid, const QString &optionName);
    // Applies the saved choice; a column never saved is shown when the
    // dialog would list it, otherwise hidden.
    static void LoadColsSetting(QTableView *grid, const QString &optionName);

    // The dialog's parts.
    QTableWidget *FGrid = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdSelectAll = nullptr;
    QPushButton *cmdDeselectAll = nullptr;

private:
    void apply();
    void tickAll(bool shown);

    QTableView *m_grid = nullptr;
};
