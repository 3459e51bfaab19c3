#pragma once
// "مشاهده گزارشات ذخيره شده": a viewer of saved report pages with the
// report version.

#include <QWidget>

class QLabel;

namespace reporting {
class ReportViewer;
}

namespace reports {

class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget *parent = nullptr);

    reporting::ReportViewer *ARViewer1 = nullptr;
    QLabel *lblReportVersion = nullptr;
};

} // namespace reports
