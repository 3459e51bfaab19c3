#pragma once
// The earlier requests of a request row ("ليست درخواست هاي قبلي"): the
// earlier rows of the same department, request kind and goods (or goods
// group, for a row without goods), newest request first, within a date range
// and a status. Not in the menu: the stage screens open the one instance for
// their current row through Open, which also runs the list.

#include "db/Key.h"
#include "requests/DarkhastOldQuery.h"
#include "shell/QueryScreen.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
class QRadioButton;

// What the earlier-documents list of a document is: its window, captions,
// status options and query. The request list is the default; the earlier
// permits (frmVMojavezOldV) are another.
struct OldListDescription {
    QString formName = QStringLiteral("frmVDarkhastOldV");
    QString caption = QStringLiteral("ليست درخواست هاي قبلي");
    QString dateCaption = QStringLiteral("تاريخ درخواست");
    QString kindLabel = QStringLiteral("نوع درخواست");
    QStringList columnCaptions;    // empty: the request list's
    bool allStatusesOption = true; // "همه حالات"
    bool printOffered = true;      // "چاپ گزارش"
    std::function<std::optional<requests::DarkhastOldQuery>(const requests::DarkhastOldFilter &)> query;
};

class frmVDarkhastOldV : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVDarkhastOldV(QWidget *parent = nullptr);

    // The one instance (made when none is open: a sub-window of the main
    // window when there is one, else a window of its own), given the row's
    // values and shown; then its "تاييد" runs. A second call while it is open
    // keeps its dates and status choice. `caller` is the calling screen; the
    // list does not depend on it.
    static frmVDarkhastOldV *Open(QWidget *caller, const QString &types, Key dep, Key kind, Key group, Key kala,
                                  Key row, const QString &kindText, const QString &depText);
    // The open instance, or nullptr.
    static frmVDarkhastOldV *Instance();

    // The request-list designer over the list's own query.
    void CmdPrint_Click() override;

    // The filter the screen's members and controls make now.
    requests::DarkhastOldFilter Filter() const;

    // Set by the caller before "تاييد".
    QString pDarkhastType;
    Key pDepID, pTKHadamatSN, pGorooheKalaSN, pKalaSN, pDarkhastHaSN;

    QLineEdit *txtNoeDarkhast, *txtVahed;
    QGroupBox *fraVaziat;
    QRadioButton *optAll, *optNotTaeed, *optNotTasvib, *optTasvib, *optBatel;

    // The column choice is kept under this option name.
    static QString ColsOptionName();

protected:
    frmVDarkhastOldV(OldListDescription description, QWidget *parent);
    // Shows the window (a sub-window of the main window when there is one),
    // gives it the focus and runs the list; `isNew` centres it.
    void showAndRun(bool isNew);
    // The caller's row: the members and the two information boxes.
    void takeRow(const QString &types, Key dep, Key kind, Key group, Key kala, Key row, const QString &kindText,
                 const QString &depText);
    std::optional<db::ReportQuery> composeQuery() override;

private:
    OldListDescription m_description;
};
