#pragma once
// The report dialogs' common design, beside the query screens
// (QueryScreen.h): a window of report options laid out top to bottom, then
// "تاييد", which runs the report into a report window of its own, and at the
// far end the button that closes the window.
//
// A dialog is a configuration: its design (names, captions, help page), its
// options, which go on options(), and what "تاييد" opens (run). The options
// that come before the buttons in the Tab order are made before settle(),
// which places the buttons and readies the window; options made after it
// (by a subclass of a dialog that settles itself) are still in place when
// the window is first shown, which is when its option frames are tuned.

#include "shell/ViewScreen.h"

class QPushButton;
class QVBoxLayout;
namespace reports {
class ReportWindow;
}

struct ReportDialogDesign {
    QString formName;      // the window's object name
    QString caption;       // the window caption
    QString helpPage = {}; // "Html\\<page>.htm" opened by F1; empty: none
    QString okName = QStringLiteral("cmdOk");
    QString exitName = QStringLiteral("cmdExit");
    QString exitCaption = QStringLiteral("خروج");
    bool roomAboveButtons = false; // free room under the options keeps the buttons at the foot
    bool enterMovesOn = false;     // Enter moves to the next control
    bool busyWhileRunning = false; // the hourglass while the report runs
    bool tunesFrames = true;       // option frames tuned (ClsManiFest) when shown, undone on closing
};

class ReportDialog : public ViewScreen {
    Q_OBJECT
public:
    // "تاييد": the report's window, or nullptr when refused or failed.
    reports::ReportWindow *cmdOk_Click();

    QPushButton *cmdOk = nullptr, *cmdExit = nullptr;

protected:
    ReportDialog(ReportDialogDesign design, QWidget *parent);

    // Where the options go, top to bottom above the buttons.
    QVBoxLayout *options() const { return m_options; }
    // Once the options that come first are made: "تاييد" and the closing
    // button placed after them, the window centred in the main window with
    // its fonts.
    void settle();

    // Whether the options can be read at all, before the hourglass shows;
    // false after telling the user why not.
    virtual bool optionsReadable() { return true; }
    // The report for the options now, shown in its window; nullptr after
    // telling the user why not.
    virtual reports::ReportWindow *run() = 0;

    // `text` right to left, titled `title`.
    static void tell(const QString &text, const QString &title = {});
    // A refusal: `text` as an error titled "خطا".
    static void refuse(const QString &text);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ReportDialogDesign m_design;
    bool m_tuned = false;
    QVBoxLayout *m_layout;
    QVBoxLayout *m_options;
};
