#pragma once
// The request stage screen: a tab of the current request's header with its
// status buttons, a tab of the list (request kinds, requests, the lower date
// bound), and under them the rows of the current request. Every drafting,
// confirmation, approval and approved-list screen of every request type is
// this screen made with its StageConfig; the screens named in the menu are
// small subclasses that only pass their configuration.

#include "db/Key.h"
#include "requests/StageConfig.h"

#include <QHash>
#include "shell/ViewScreen.h"

class CXDataView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ShamsiD;

namespace rowkit {
class DateCtrl;
class FieldCollection;
class Record;
} // namespace rowkit

class frmDarkhastStage : public ViewScreen {
    Q_OBJECT
    Q_PROPERTY(Key curDrakhastSN MEMBER curDrakhastSN)
    Q_PROPERTY(Key curTKhadamatSN MEMBER curTKhadamatSN)
public:
    ~frmDarkhastStage() override;

    const requests::StageConfig &config() const { return m_config; }

    // Mode members, read when the screen first shows.
    Key curDrakhastSN, curTKhadamatSN;

    // Layout.
    QTabWidget *sstParent = nullptr;
    QWidget *picDetails = nullptr, *picCommands = nullptr, *picNavigation = nullptr;
    QWidget *picGrid_1 = nullptr, *picGrid = nullptr, *picFilter = nullptr;
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QGroupBox *Frame1 = nullptr;
    QWidget *picGrid1 = nullptr, *picCommands1 = nullptr, *picNavigation1 = nullptr;
    QPushButton *cmdDarkhastHaHaml = nullptr, *cmdOldDarkhast = nullptr, *cmdCloseDarkhastHa = nullptr;
    QHash<requests::StatusButton, QPushButton *> statusButtons;
    QPushButton *cmdTanzim = nullptr, *cmdRet = nullptr, *cmdTaeed = nullptr, *cmdTasvib = nullptr, *cmdEbtal = nullptr;

    // The header's detail panel.
    QLineEdit *txtDarkhastSN = nullptr, *txtDarkhastNO = nullptr, *txtTozih = nullptr, *txtDalilEbtal = nullptr;
    ShamsiD *txtDate = nullptr;
    QComboBox *dbcDepID = nullptr, *dbcDarkhastKonandeh = nullptr, *dbcTaeedKonandeh = nullptr,
              *dbcTasvibKonandeh = nullptr;
    QGroupBox *fraVaziat = nullptr;
    QRadioButton *opnVaziyat[6] = {};
    // The header combos of the type's own columns, by column (FAnbarID ...).
    QHash<QString, QComboBox *> headerExtraBoxes;
    // The type's own buttons under the rows, in the configuration's order.
    QList<QPushButton *> extraRowButtons;
    // The follow-up marks of procurement's list ("وضعيت اقدام", "وضعيت خريد").
    QGroupBox *fraVaz = nullptr, *fraKha = nullptr;

    CXDataView *DataViewTKhadamat = nullptr, *DataViewDarkhast = nullptr, *DataViewDarkhastHa = nullptr;
    // The row grid's combo boxes (group, goods, unit).
    QComboBox *dbcGKalaID = nullptr, *dbcKalaID = nullptr, *dbcVahedeSanjeshID = nullptr;

    // The status button handlers and the other buttons.
    void StatusButtonClick(requests::StatusButton button);
    void cmdCloseDarkhastHa_Click();
    void cmdFilter_Click();
    void cmdDarkhastHaHaml_Click();
    void cmdOldDarkhast_Click();
    // The goods cascade of the row grid (what the combo boxes' focus does).
    void dbcGKalaID_LostFocus();
    void dbcKalaID_GotFocus();
    void dbcKalaID_LostFocus();
    // Rows made from warehouse-request rows: the picker on the "انتخاب درخواست"
    // cell of a row being added or edited fills the row from the row taken.
    void PickSourceRow();

    // The current header's status (0 when empty) and the rights the user
    // holds for it (all false without a current request).
    int CurrentStatus() const;
    requests::Roles CurrentRoles() const;

protected:
    frmDarkhastStage(requests::StageConfig config, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // What a document adds to the frame. The defaults are the requests'.
    // The header's joins, order and fields, and the rows' (with their joins,
    // insert procedure and order).
    virtual void addHeaderFields();
    virtual void addRowFields();
    // The header's key, number, kind, department, date, signers and the
    // type's own columns, in the document's words.
    void addLeadingHeaderFields();
    // The header view's command before the library runs it (save checks).
    virtual void headerCommand(int command, bool &cancel);
    virtual void headerSave(bool &cancel);
    virtual void rowSave(bool &cancel);
    virtual void headerShown(bool fetched);
    virtual void rowShown(bool fetched);
    // What the user may edit on the header shown now.
    virtual requests::EditRights editRightsNow();
    // "درخواستهاي قديم" of the row shown.
    virtual void earlierDocuments();
    // The goods list of a row of `group`, and the row's lists.
    virtual void bindGoodsAndUnits(const QVariant &group, bool restrictGoodsToKind);
    virtual void rebindRowCombos(bool restrictGoodsToKind);

    void applyButtonRules();
    void applyEditRules();
    bool hasRows() const;
    bool rowsEditing() const;
    Key currentKind() const;
    QString currentKindText() const;
    void showError(const QString &text);
    // Who inserted or last changed a header or row, and when.
    static void stampAudit(rowkit::FieldCollection &f, int state);

    requests::StageConfig m_config;
    requests::StageUser m_user;

private:
    void buildLayout();
    void buildDetailPanel();
    void buildFollowUpFrames(class QGridLayout *grid, int row);
    int followUpMaskOfUser() const;
    void load();
    void buildKindsView();
    void buildHeaderView();
    void buildRowsView();
    void connectHeaderEvents();
    void connectRowEvents();
    void connectRowPicking();
    // A row taken from a warehouse-request row that takes more than is left
    // of it: asks the user, and on Yes records his agreement for the write.
    // False when he answered No.
    bool agreesToTakeMoreThanLeft();

    void colorRequestGrid();
    void print();
    void tabClicked(int tab);
    void endDateCtrl();

    bool m_loaded = false;
    bool m_dateEnded = false;
    bool m_showNoeAnbar = false;
    requests::Condition m_headerBase;
    rowkit::DateCtrl *m_dateCtrl = nullptr;
    int m_lastTab = -1;
    bool m_puttingBack = false;
    QString m_sourceNumberJoin;
};
