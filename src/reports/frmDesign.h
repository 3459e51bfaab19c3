#pragma once
// The design form of a data view's printout ("طراحي"): two design areas,
// picHeader and picDetail, for the data-view library to draw in, "بازگشت"
// to close and "طراحي مجدد" to print the view again as it is now.

#include <QWidget>

class QFrame;
class QPushButton;

namespace reports {

class ReportControl;

class frmDesign : public QWidget {
    Q_OBJECT
public:
    explicit frmDesign(QWidget *parent = nullptr);

    // The report control (not owned; it outlives the form's use of it).
    void SetReportCtrl(ReportControl *control) { m_control = control; }

    QFrame *picHeader = nullptr;
    QFrame *picDetail = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdReDesign = nullptr;

private:
    ReportControl *m_control = nullptr;
};

} // namespace reports
