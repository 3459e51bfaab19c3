#pragma once
// The invoice viewer ("نمايش فاكتور"): the invoices of a key list, or of
// the invoices tied to one warehouse receipt row, in six read-only lists
// that follow each other: the header; its lines with each line's receipt
// links and operations; its costs; its duties.

#include "db/Key.h"
#include "shell/ViewScreen.h"

#include <QVariant>

class CXViewer;
class QTabWidget;

class frmVFactorFormV : public ViewScreen {
    Q_OBJECT
public:
    explicit frmVFactorFormV(QWidget *parent = nullptr);

    // The invoices tied to the receipt row; nothing for an empty or zero key.
    void ShowFactor_RadifeSanadID(const QVariant &vRadifeSanadID);
    // The invoices of the key list (keys separated by commas); text that is
    // no key list shows none.
    void ShowFactor_FactorSNs(const QString &vInFactorsSN);

    QString pFilterFactorSNs;
    // The hidden key of each list's current row; 0 when it has no row.
    Key HiddenFactorSN, HiddenFactorHaSN, HiddenFactorHaAmaliatSN, HiddenAvarezeFactorSN, HiddenHazinehFactorSN,
        HiddenFactorHaXSanadSN;

    CXViewer *ViewerFactor = nullptr, *ViewerFactorHa = nullptr, *ViewerHazineh = nullptr, *ViewerAvarez = nullptr,
             *ViewerXSanad = nullptr, *ViewerAmaliat = nullptr;
    QTabWidget *SSTab1 = nullptr;

private:
    void headerMoved();
    void lineMoved();
    void childMoved();
    CXViewer *makeViewer(QWidget *grid, QWidget *navigation, const QString &view, const QString &key);

    bool m_shown = false;
};
