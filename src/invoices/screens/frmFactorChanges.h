#pragma once
// The written authorisations to send a final store invoice back to
// temporary ("تغيير وضعيت فاكتورها"): store, supplier, one of their
// invoices, the date and the status. A temporary row changes with the
// user's rights; a final one only lets new rows be added. "نهايي" makes the
// current row final after a question.

#include "shell/ViewScreen.h"

class CXDataView;
class QComboBox;
class QPushButton;
namespace rowkit {
class FieldCollection;
}

// The registrar and editor columns every small register shows disabled:
// iUserid and iDate default to the user and today; uUserid and uDate are
// stamped by the database on every change.
void addEntryStamps(rowkit::FieldCollection &fields);

class frmFactorChanges : public ViewScreen {
    Q_OBJECT
public:
    explicit frmFactorChanges(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *dvFactor = nullptr;
    QPushButton *cmdFinal = nullptr;
    QComboBox *dbcFactorId = nullptr;

    // "نهايي"
    void cmdFinal_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void invoiceEntered();
    void rowShown(const QVariant &status);
};
