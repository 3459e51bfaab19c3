#pragma once
// A small modal question with one pick list: a caption label, the list and
// "قبول". strRet1 is the text of the chosen entry after "قبول", and empty
// when nothing of the list was chosen or the dialog was closed otherwise.

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;

class frmDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmDialog(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QComboBox *dbc = nullptr;
    QString strRet1;

    // The list's entries; none chosen at first.
    void SetEntries(const QStringList &texts);
    void OKButton_Click();

    // Tests answer the dialog instead of a user: the text to choose, or
    // empty to close it without a choice.
    static std::function<QString(frmDialog &)> AnswerHook;
    // Shows it modally (or asks the hook) and returns strRet1.
    QString ask();
};
