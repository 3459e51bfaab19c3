#pragma once
// The goods search: goods of the warehouse by a piece of their code, name or
// group name, with every descriptive column and their request kind.

#include "shell/ViewScreen.h"

class CXDataView;
class QComboBox;
class QPushButton;

class frmKalaSearch : public ViewScreen {
    Q_OBJECT
public:
    explicit frmKalaSearch(QWidget *parent = nullptr);

    // Lists the goods matching the text ("" lists every goods).
    void Search(const QString &text);
    // Offers the names of the goods in the search combo.
    void ListNames();

    QComboBox *dbcKakaSearch;
    QWidget *picG, *picC, *picN;
    QPushButton *cmdShowHideCols, *cmdExcel, *cmdExit;
    CXDataView *DataView = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
