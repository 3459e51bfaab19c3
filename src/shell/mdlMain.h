#pragma once
// The process's life: start-up (Main), today's date kept at start-up, and the
// helpers every screen uses on loading (centring) and the request lists use
// for their row colours.

#include <QDate>
#include <QString>

class QAbstractItemModel;
class QWidget;

namespace rowkit {
class Grid;
}

namespace mdlMain {

// The program's version, shown on the splash screen and the status bar.
inline const QString ProgramVersion = QStringLiteral("5.1.87");

// Start-up in order: the application (right to left, Qt's Persian texts,
// the screen font) and the program's name, then Run. Returns the exit code.
int Main(int argc, char **argv);
// The start once the application exists: one running copy per workstation
// user, the keys, the site (SiteStart: made, brought up to date or refused),
// the data-view library's system object, the log and settings files, today's
// date, then the main window on `commandLine` until it is closed. Returns
// the exit code: 1 when the start was refused.
int Run(const QString &commandLine);

// The program's name from its file path: without folder and extension, and
// a trailing "Exe" (any case) cut off: ".../KelvandarExe" -> "Kelvandar".
QString ExeNameFromPath(const QString &path);
// Where the log and settings files go: the program's folder when it is
// writable, else the user's application-data folder.
QString FilesFolder(const QString &programFolder);

// Today's date as the program started.
void SetToday(const QDate &date);
QDate SysDate();
QString SysDateShamsi(); // eight-digit Jalali text
int SysYear();
void SetSysYear(int year);
int SysMonth();
int SysDay();

// Centres a screen in the main window's frame (its sub-window when it has
// one), gives it the screen font and the main window's icon. A dialog that is
// a window of its own (the login form, the location picker) is centred on the
// main window, or on the screen when there is none, each time it shows.
void CenterForm(QWidget *form);

// Paints the background of every cell of each row by the row's status text
// in `statusColumn`: "5" drafted, "1" sent, "2" confirmed, "4" approved, "6"
// cancelled; other statuses are left as they are. A model with fewer than
// three columns is left alone. The model must accept Qt::BackgroundRole.
void ColorGridRowsByStatus(QAbstractItemModel *model, int statusColumn);
// The same over a data view's grid, by the grid column (grid numbering) that
// holds the status: every row, loaded now or later, is painted by its status
// as it is drawn (a colour rule of the grid, not one colour per cell).
void ColorGridRowsByStatus(rowkit::Grid *grid, int statusColumn);

} // namespace mdlMain
