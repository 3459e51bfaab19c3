#pragma once
// The mould allocation: the production plan's need listed for a year,
// months, goods kind and goods range, and the allocation of the whole plan
// to every mould, with a progress bar. Its three result screens read the
// allocation's scratch tables while this screen is open; closing it drops
// the tables and closes them.

#include "structures/AllocationQueries.h"

#include <QPointer>
#include <QWidget>

class CXViewer;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmTakhsisGhaleb : public QWidget {
    Q_OBJECT
public:
    explicit frmTakhsisGhaleb(QWidget *parent = nullptr);
    ~frmTakhsisGhaleb() override;

    // The choices the result screens start from.
    structures::allocation::Period period() const;
    structures::allocation::GoodsKind goodsKind() const;
    structures::allocation::CodeRange goodsRange() const;

    void cmdOk_Click();
    void cmdCalc_Click();

    QRadioButton *optBotri, *optdarb, *optDarbBotri;
    QComboBox *dbcFKala, *dbcTKala, *cmbSal, *cmbMah, *cmbToMah;
    QPushButton *cmdOk, *cmdCalc, *cmdBarAvard, *cmdZarfiat, *cmdNiazMavad, *cmdRefresh, *cmdExit;
    QProgressBar *ProgressBar1;
    CXViewer *Viewer = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindGoods();

    QPointer<QWidget> m_barAvard, m_zarfiat, m_niazMavad;
    bool m_dropped = false;
};

// Fills the year list (the current year shown) and the month lists, as the
// result screens also do.
void fillPeriodLists(QComboBox *year, QComboBox *fromMonth, QComboBox *toMonth);
// The code range of two goods boxes: a box counts only when its text is a
// code of its list.
structures::allocation::CodeRange codeRangeOf(QComboBox *from, QComboBox *to);
// Rebinds two goods boxes to the goods of the kind, emptied.
void bindGoodsBoxes(QComboBox *from, QComboBox *to, structures::allocation::GoodsKind kind);
