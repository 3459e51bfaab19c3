#pragma once
// The structure screens: the container structures (frmSakhtar_, every goods,
// the bottle/cap frame and the copy of a version), the product structures
// (frmSakhtarN_, a grid of goods types on top and the versions of goods of
// the chosen type) and the raw-material formulas (frmSakhtarMavad, a raw
// material made of others: no versions bar, saved straight to its tables,
// a line's percentage computed from its amount). One class; the kind is
// its configuration.

#include "shell/ViewScreen.h"

class CXDataView;
namespace rowkit {
class FieldCollection;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class frmSakhtar_ : public ViewScreen {
    Q_OBJECT
public:
    enum class Kind { Containers, Products, Formulas };
    explicit frmSakhtar_(Kind kind = Kind::Containers, QWidget *parent = nullptr);

    CXDataView *DataViewNoeKala = nullptr; // product screen only
    CXDataView *DataViewSakhtar = nullptr;
    CXDataView *DataViewSakhtarHa = nullptr;
    QCheckBox *chkLastVer = nullptr; // not on the formula screen
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdIsDone = nullptr;
    QPushButton *cmdCopy = nullptr; // container screen only
    QGroupBox *fraVaziyat;
    QGroupBox *fraIsDone = nullptr;
    QComboBox *dbcGKalaID = nullptr;
    QComboBox *dbcKalaID = nullptr;

    void cmdOk_Click();
    void cmdCopy_Click();
    void cmdIsDone_Click();

    // Who entered a row and when, as the structure, formula and label
    // tables keep it: read-only, filled for a new row.
    static void addRegistrarFields(rowkit::FieldCollection &f);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTypes(QWidget *grid);
    void buildVersions(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildLines(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildFormulas(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildFormulaLines(QWidget *grid, QWidget *commands, QWidget *navigation);
    void formulaSave(bool &cancel);
    void formulaLineSave();
    void applyFilter();
    void versionShown(bool fetched);
    void versionSave(bool &cancel);
    void limitGoodsToType();
    // The raw-material list of a line being entered: the active goods of the
    // chosen group (none without one), or every active goods.
    void bindMaterials(bool byGroup);
    bool linesEditing() const;

    Kind m_kind;
    bool m_product;
    // The tables of the kind: versions or formulas, and their lines.
    QString m_table, m_linesTable, m_statusColumn;
};
