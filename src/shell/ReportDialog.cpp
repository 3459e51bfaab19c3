/*
 * Builds an option window in two steps and runs its report. The constructor lays out an empty
 * options column, and settle() then appends the buttons under it; cmdOk and cmdExit stay null
 * until that call. Showing the window tunes its frames and closing it allows the next show to tune
 * them again. A click on "تاييد" passes through optionsReadable() before run() is reached.
 */
#include "shell/ReportDialog.h"

#include "framework/ClsManiFest.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenWindow.h"
#include "shell/mdlMain.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

// The base is initialised before m_design, so design.helpPage is read before the move; the body
// must use m_design.
ReportDialog::ReportDialog(ReportDialogDesign design, QWidget *parent)
    : ViewScreen(parent, design.helpPage), m_design(std::move(design))
{
    screenwindow::setUp(this, m_design.formName, m_design.caption);
    SetEnterMovesOn(m_design.enterMovesOn);

    m_layout = new QVBoxLayout(this);
    m_options = new QVBoxLayout;
    m_layout->addLayout(m_options);
}

void ReportDialog::settle()
{
    cmdOk = screenparts::button(this, m_design.okName, QStringLiteral("تاييد"));
    cmdExit = screenparts::button(this, m_design.exitName, m_design.exitCaption);
    if (m_design.roomAboveButtons)
        m_layout->addStretch(1);
    m_layout->addLayout(screenparts::buttonRow({cmdOk}, cmdExit));
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    mdlMain::CenterForm(this);
}

void ReportDialog::showEvent(QShowEvent *event)
{
    // Every option is made by now, those of a subclass too.
    if (m_design.tunesFrames && !m_tuned) {
        // Keeps a further show without a close in between from tuning the frames twice.
        m_tuned = true;
        ClsManiFest::ChangeCtlContainer(this, true);
    }
    ViewScreen::showEvent(event);
}

void ReportDialog::closeEvent(QCloseEvent *event)
{
    ViewScreen::closeEvent(event); // undoes the tuning
    m_tuned = false;
}

reports::ReportWindow *ReportDialog::cmdOk_Click()
{
    if (!optionsReadable())
        return nullptr;
    // Declared outside the if so that the wait cursor lives until run() has returned.
    std::optional<screenparts::WaitCursor> busy;
    if (m_design.busyWhileRunning)
        busy.emplace();
    return run();
}

void ReportDialog::tell(const QString &text, const QString &title)
{
    using namespace rowkit::Prompts;
    mdlTemplate::MsgBox(text, MsgBoxRight | MsgBoxRtlReading, title);
}

void ReportDialog::refuse(const QString &text)
{
    using namespace rowkit::Prompts;
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}
