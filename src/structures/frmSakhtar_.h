#pragma once
// The structure screens: the container structures (frmSakhtar_, every goods,
// the bottle/cap frame and the copy of a version) and the product structures
// (frmSakhtarN_, a grid of goods types on top and the versions of goods of
// the chosen type). One class; the product flag is its configuration.

#include "shell/ViewScreen.h"

class CXDataView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class frmSakhtar_ : public ViewScreen {
    Q_OBJECT
public:
    explicit frmSakhtar_(bool product = false, QWidget *parent = nullptr);

    CXDataView *DataViewNoeKala = nullptr;   // product screen only
    CXDataView *DataViewSakhtar = nullptr;
    CXDataView *DataViewSakhtarHa = nullptr;
    QCheckBox *chkLastVer;
    QPushButton *cmdOk;
    QPushButton *cmdIsDone;
    QPushButton *cmdCopy = nullptr;          // container screen only
    QGroupBox *fraVaziyat;
    QGroupBox *fraIsDone;
    QComboBox *dbcGKalaID = nullptr;
    QComboBox *dbcKalaID = nullptr;

    void cmdOk_Click();
    void cmdCopy_Click();
    void cmdIsDone_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTypes(QWidget *grid);
    void buildVersions(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildLines(QWidget *grid, QWidget *commands, QWidget *navigation);
    void applyFilter();
    void versionShown(bool fetched);
    void versionSave(bool &cancel);
    void limitGoodsToType();
    // The raw-material list of a line being entered: the active goods of the
    // chosen group (none without one), or every active goods.
    void bindMaterials(bool byGroup);
    bool linesEditing() const;

    bool m_product;
};
