#pragma once
// Small shared routines of the shell: help pages, the workstation user,
// amounts, the server's Jalali year, the program's file name and the check
// that the data-view library answers.

#include "db/Decimal.h"

#include <QString>

class HelpWindow;
class QWidget;

namespace mdlPublic {

// The help folder: "<program folder>/Help".
QString HelpFolder();
// The file of a help topic: "Html\Search Kala.htm" -> "<help folder>/Search Kala.htm".
QString HelpPagePath(const QString &topic);
// Opens the topic's page in the help window (one window, reused and brought
// forward). A missing page shows the window's not-found text.
HelpWindow *ShowHelp(QWidget *parent, const QString &topic, const QString &unused = {});

// The operating-system login name of the workstation user.
QString GetWindowsUserName();
// 0 -> "0", otherwise whole amount with "," thousands signs.
QString FormatAmount(Decimal value);
// The Jalali year of the database server's date in two digits ("05"); empty
// when there is no open main connection or the server does not answer.
QString ServerShamsiYear();
// The program's file name with its extension, without its folder.
QString GetExeFileName();
// The text after the last "/" or "\" (all of it when there is none); the
// argument is emptied.
QString GetPathTail(QString &path);

// Asks the system object for today's Jalali date. When it cannot answer:
// "Template not registered !?" (title "ERROR Registering Template", critical,
// OK/Cancel) and false.
bool CheckTemplate();

} // namespace mdlPublic
