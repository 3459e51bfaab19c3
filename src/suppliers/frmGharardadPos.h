#pragma once
// The entry screen of approved price lists: the list header, its goods rows
// and the stores it applies to; sends a list into the approval chain and
// starts the amendment of a final list.

#include "db/Decimal.h"
#include "db/Key.h"
#include "shell/ViewScreen.h"

#include <optional>

class CXDataView;
class QComboBox;
class QPushButton;
class ShamsiD;

class frmGharardadPos : public ViewScreen {
    Q_OBJECT
public:
    explicit frmGharardadPos(QWidget *parent = nullptr);

    CXDataView *dvGharardad = nullptr;
    CXDataView *dvKelvandar = nullptr;
    CXDataView *DvGharardadHa = nullptr;
    ShamsiD *txtDate;
    QComboBox *dcbPeymankar;
    QPushButton *cmdRefresh, *cmdSendToKartable, *cmdvDiscount, *CmdDeleteAll, *cmdFromExcel, *cmdMashmool;

    // The lists shown: from the date box, of the chosen supplier, and on a
    // store's server only its store's.
    void applyFilter();

private:
    void buildHeader(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation);
    void buildStores(QWidget *grid, QWidget *commands);
    void buildRows(QWidget *grid, QWidget *commands, QWidget *navigation);
    void fillSuppliers();
    void headerShown();
    void headerCommand(int command, bool &cancel);
    void rowSave(bool &cancel);
    void rowShown();
    void followType();
    void rentTyped();
    Key currentList() const;
    void callOnList(const QString &procedure, bool reloadHeader);
    void toggleTaxable();

    std::optional<Decimal> m_minMarginValue, m_minMarginWarning;
};
