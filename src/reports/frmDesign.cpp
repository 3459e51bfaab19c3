/*
 * Builds the design form: the header area above the detail area, which takes the spare height, and
 * the two buttons below. One button closes the form, the other restarts the report control handed
 * in through SetReportCtrl.
 */
#include "reports/frmDesign.h"

#include "reports/ReportControl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

frmDesign::frmDesign(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDesign"));
    setWindowTitle(QStringLiteral("طراحي"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing also deletes the form, so it must be created with new, and a pointer kept to it is
    // invalid after "بازگشت".
    setAttribute(Qt::WA_DeleteOnClose);

    picHeader = new QFrame(this);
    picHeader->setObjectName(QStringLiteral("picHeader"));
    picHeader->setFrameShape(QFrame::StyledPanel);
    picHeader->setMinimumHeight(60);
    picDetail = new QFrame(this);
    picDetail->setObjectName(QStringLiteral("picDetail"));
    picDetail->setFrameShape(QFrame::StyledPanel);
    picDetail->setMinimumHeight(160);
    cmdCancel = new QPushButton(QStringLiteral("بازگشت"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdReDesign = new QPushButton(QStringLiteral("طراحي مجدد"), this);
    cmdReDesign->setObjectName(QStringLiteral("cmdReDesign"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdReDesign);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto *box = new QVBoxLayout(this);
    box->addWidget(picHeader);
    box->addWidget(picDetail, 1);
    box->addLayout(buttons);

    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    // The control is looked up at the click, so it may be set after construction; until then the
    // button does nothing.
    connect(cmdReDesign, &QPushButton::clicked, this, [this] {
        if (m_control)
            m_control->Restart();
    });
}

} // namespace reports
