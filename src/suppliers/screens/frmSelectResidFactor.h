#pragma once
// The warehouse-receipt picker ("انتخاب رسيد فاكتور"): a modal list of the
// receipt rows of a warehouse party and goods with what is left of them.
//  - SelectRadifeSanad: for an invoice line (its key, so that its own links
//    are left out), with the whole and the used quantity of each row;
//  - SelectRadifeSanadForGharardad: for a contract row.
// The caller makes a new instance, may set its caption, calls one of the two,
// shows it modally and, when SelectedSN is above 0, reads the current row of
// Viewer (RadifeSanadSN, AnbarID, Shomareh, Date_Text, MegdareMandeh).
// "انصراف" leaves SelectedSN as it was.

#include "db/Key.h"
#include "platform/rowkit/Record.h"

#include <QDialog>

class CXViewer;
class QPushButton;

class frmSelectResidFactor : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectResidFactor(QWidget *parent = nullptr);

    void SelectRadifeSanad(Key aFactorHaSN, Key aTarafeSanadSN, Key aKalaSN, qint16 aGroupSarjam);
    void SelectRadifeSanadForGharardad(Key aGharardadHaSN, Key aTarafeSanadSN, Key aKalaSN, qint16 aGroupSarjam);

    Key SelectedSN;
    CXViewer *Viewer = nullptr;
    QPushButton *cmdSelect, *cmdCancel;

    // The list's current row; empty when the list has none.
    rowkit::Record CurrentRow() const;

    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { InvoiceLine = 1, ContractRow = 2 };
    void fill(Mode mode, const QString &procedure, Key holder, Key party, Key goods, qint16 group);
    void formatGrid();

    Mode m_mode = Mode::InvoiceLine;
};
