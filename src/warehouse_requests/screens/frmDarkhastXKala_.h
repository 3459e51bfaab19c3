#pragma once
// The goods allowed per request kind ("درخواست / كالا"): the request kinds,
// and for the current kind its allowed goods, edited in the grid or added
// and removed at once by a range of goods codes or a goods group.

#include <QWidget>

class CXDataView;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmDarkhastXKala_ : public QWidget {
    Q_OBJECT
public:
    explicit frmDarkhastXKala_(QWidget *parent = nullptr);
    ~frmDarkhastXKala_() override;

    // The buttons' work; each returns whether it changed the list.
    bool cmdSel_Click();
    bool cmdDeSel_Click();
    bool cmdExcel_Click();
    // The goods filter of the grid's goods combo.
    void dcbKalaGroup_Validate();

    QComboBox *dcbKalaGroup, *dcbKalaGroupF;
    QGroupBox *fraSelect;
    QRadioButton *optKalaXGroup[2];
    QLineEdit *txtFrom, *txtTo;
    QPushButton *cmdSel, *cmdDeSel, *cmdExcel;
    QWidget *picKinds, *picKindsNav, *picGrid, *picCommands, *picNavigation;
    CXDataView *DVDarkhast = nullptr, *DVDarkhastXKala = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViews();
    // The kind the bulk commands act on; false (and said) when none, or
    // when the chosen criterion is incomplete.
    bool bulkReady(QVariant &kind);
    QVariantList criterion() const;
    void warn(const QString &text);
    void unload();
    bool m_unloaded = false;
};
