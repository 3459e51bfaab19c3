#pragma once
// The entry screen of approved price lists: the list header, its goods rows
// and the stores it applies to; sends a list into the approval chain and
// starts the amendment of a final list. The same screen, configured on the
// unit's local lists (frmGharardadLocal), keeps lists without the approval
// chain: a local list goes from temporary to final here, for the stores the
// unit chooses.

#include "db/Decimal.h"
#include "db/Key.h"
#include "shell/ViewScreen.h"
#include "suppliers/PriceLists.h"

#include <optional>

class CXDataView;
class QComboBox;
class QLabel;
class QPushButton;
class ShamsiD;

// What one configuration of the screen works on.
struct GharardadScreenConfig {
    bool local = false;
    QString formName, header, rows, stores;
    QString insertProcedure, deleteProcedure, rowInsertProcedure;
    QString printReport;

    static GharardadScreenConfig main();
    static GharardadScreenConfig localLists();
};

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
    QPushButton *cmdFinal; // the local lists' "نهايي"

    // The lists shown: from the date box; of the main lists also of the
    // chosen supplier, and on a store's server only its store's.
    void applyFilter();

    // "دريافت از Excel": the import dialog over the current list, modal.
    void importFromExcel();

protected:
    frmGharardadPos(const GharardadScreenConfig &config, QWidget *parent);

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
    void makeLocalFinal();
    // The local lists' combos follow the header: the goods of its supplier,
    // the stores the user may give lists to.
    void limitLocalCombos();
    void headerShownLocal(bool saved, bool final);

    GharardadScreenConfig m_config;
    QLabel *m_supplierLabel = nullptr;

    suppliers::pricelists::MarginThresholds m_margins;
};

// The unit's local price lists.
class frmGharardadLocal : public frmGharardadPos {
    Q_OBJECT
public:
    explicit frmGharardadLocal(QWidget *parent = nullptr);
};
