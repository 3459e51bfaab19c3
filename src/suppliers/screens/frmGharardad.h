#pragma once
// Production contracts ("قرارداد / تفاهم نامه"): the contract list and
// panel, with its parameters, rows, payment schedule and duties, and under
// each row its parameters, delivery schedule and warehouse-receipt links
// (picked in the receipt picker). No menu item opens it: the contracts
// report brings its one instance forward and positions it with
// SearchGharardad. Only rows marked as production contracts are listed,
// within the user's procurement sub-units.

#include "shell/ViewScreen.h"

#include <QVariant>

class CXDataView;
class QLineEdit;
class QMdiArea;
class QTabWidget;

class frmGharardad : public ViewScreen {
    Q_OBJECT
public:
    explicit frmGharardad(QWidget *parent = nullptr);

    // The open instance in `area`, brought forward, or a new one shown there.
    static frmGharardad *DefaultInstance(QMdiArea *area);

    // The contract to look for, and the search: the contract becomes the
    // list's current row, or "قرارداد پيدا نشد." is shown.
    QVariant pSearchGharardadSN;
    void SearchGharardad();

    // The "..." of a receipt link's number: the receipt picker for the
    // current contract row.
    void PickReceipt();

    CXDataView *DataViewGharardad = nullptr, *DataViewGharardadXParam = nullptr, *DataViewGharardadHa = nullptr,
               *DataViewZamanbandiePardakht = nullptr, *DataViewAvarezeGharardad = nullptr,
               *DataViewGharardadHaXParam = nullptr, *DataViewZamanbandieTahvil = nullptr,
               *DataViewGharardadHaXSanad = nullptr;
    QTabWidget *sstBase = nullptr, *SSTab2 = nullptr, *sstChild2 = nullptr;
    QLineEdit *ms1 = nullptr, *ms2 = nullptr;

private:
    void buildContract(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation);
    CXDataView *childView(const char *table, QWidget *const hosts[3], CXDataView *parent);
    void buildChildren();
    void baseTabChanged(int tab);
    void contractCommand(int command, bool &cancel);
    void totalsLeft(bool fromTotal);
    void showAmounts(bool shown);
    void rowSave(bool &cancel);
    int typeGroup() const;

    QWidget *m_hosts[7][3] = {};
    QWidget *m_navigation = nullptr;
};
