#pragma once
// The approvals cartable: the price lists waiting at the user's stages, their
// rows with the previous prices and the national stock, their referrals;
// sends a list to the next stage, back to the previous one with a reason,
// makes it final at the end stage, and asks for the quick send to the stores.

#include "db/Key.h"
#include "shell/ViewScreen.h"

#include <optional>

class CXDataView;
class QCheckBox;
class QPushButton;
class QTabWidget;
class ShamsiD;

class frmGharardadKartable : public ViewScreen {
    Q_OBJECT
public:
    explicit frmGharardadKartable(QWidget *parent = nullptr);

    CXDataView *dvGharardad = nullptr;
    CXDataView *dvCycle = nullptr;
    CXDataView *DvGharardadHa = nullptr;
    ShamsiD *txtDate;
    QCheckBox *chkVaziyat;
    QTabWidget *SSTab1;
    QPushButton *cmdRefresh, *cmdNextStatus, *cmdPreStatus, *cmdFinal, *cmdSendToStore, *cmdPrint;

    // The lists at the user's stages from the date box (temporary only when
    // the box is ticked).
    void applyFilter();

private:
    void buildLists(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildHistory(QWidget *grid, QWidget *details, QWidget *navigation);
    void buildRows(QWidget *grid, QWidget *navigation);
    void listShown();
    void colourScopeAndStage();
    void sendNext();
    void sendBack();
    void makeFinal();
    void sendToStores();
    // Runs a stage procedure on the current list and shows the lists again.
    void move(const QString &procedure, QVariantMap arguments);
    Key currentList() const;
    std::optional<Key> currentStage() const;

    std::optional<Key> m_firstStage, m_endStage;
};
