#pragma once
// The program's application object. Its event delivery is the last guard of
// the event loop: a failure that a screen, a timer or a slot let through (a
// database error above all) is shown to the user as one Persian message and
// its text goes to the log; the program keeps running.

#include <QApplication>

class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Gives the program its icon: the main window, every screen and dialog
    // and the reports carry it (a window without one of its own shows it).
    static void setProgramIcon();

    // Shows a failure that stopped a piece of work (`message`, a general one
    // when empty) and writes `logLine` to the log. While one such message is
    // open, further ones are logged only: a failing repaint does not stack
    // boxes.
    static void reportFailure(const QString &message, const QString &logLine);

    // While one lives (on the GUI thread), the first failure that reaches
    // event delivery is kept here instead of being shown, and later ones are
    // logged: the work that set it up decides what the user reads (a screen
    // that failed to load is closed and the failure shown once).
    class FailureCatch {
    public:
        FailureCatch();
        ~FailureCatch();
        FailureCatch(const FailureCatch &) = delete;
        FailureCatch &operator=(const FailureCatch &) = delete;

        bool caught() const { return m_caught; }
        // Keeps a failure unless one is kept already (then it is logged).
        void keep(const QString &message, const QString &logLine);
        // Shows and logs the kept failure.
        void report() const;

    private:
        FailureCatch *m_outer;
        bool m_caught = false;
        QString m_message, m_logLine;
    };
};
