/*
 * Puts a question with a pick list and gives back the chosen text. Callers fill the list with
 * SetEntries and then call ask(), which clears the last answer. The modal dialog and the hook both
 * take a choice through OKButton_Click.
 */
#include "payments/screens/frmDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::function<QString(frmDialog &)> frmDialog::AnswerHook;

frmDialog::frmDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDialog"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    dbc = new QComboBox(this);
    dbc->setObjectName(QStringLiteral("dbc"));
    auto *ok = new QPushButton(QStringLiteral("قبول"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addWidget(dbc);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &frmDialog::OKButton_Click);
}

void frmDialog::SetEntries(const QStringList &texts)
{
    dbc->clear();
    dbc->addItems(texts);
    // Adding items to an empty combo box selects the first one; without this reset a bare "قبول"
    // would return it.
    dbc->setCurrentIndex(-1);
}

void frmDialog::OKButton_Click()
{
    strRet1 = dbc->currentIndex() >= 0 ? dbc->currentText() : QString();
    hide();
    accept();
}

QString frmDialog::ask()
{
    strRet1.clear();
    if (AnswerHook) {
        const QString chosen = AnswerHook(*this);
        // A hook text that is not in the list leaves strRet1 empty.
        const int i = dbc->findText(chosen);
        if (i >= 0) {
            dbc->setCurrentIndex(i);
            OKButton_Click();
        }
        return strRet1;
    }
    exec();
    return strRet1;
}
