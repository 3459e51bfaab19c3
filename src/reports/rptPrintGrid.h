#pragma once
// Any grid printed on A4 landscape: each column ColWidth + 50 twips wide,
// 144 twips apart, the grid's caption rows as the first lines.
//
// Above the list a caller may fill the request's boxes, each printed with
// its caption: "txtDarkhastNo", "txtDarkhastSharh", "txtDate",
// "txtDarkhastKonnade", "txtFAnbar", "txtTAnbar". They print only when one
// of them is set.

#include "reports/GridPrintWindow.h"

#include <QMap>

namespace reports {

class rptPrintGrid : public GridPrintWindow {
    Q_OBJECT
public:
    explicit rptPrintGrid(QWidget *parent = nullptr);

    // False for a name that is not one of the boxes.
    bool SetHeaderBox(const QString &name, const QString &text);

protected:
    void beforeRun() override;

private:
    QMap<QString, QString> m_boxes;
};

} // namespace reports
