#pragma once
// The program's answer to the data-view library's questions about the look
// of its command bars and about its report forms. One instance lives for the
// whole process; Install hands it to the library at start-up.
//
// Command buttons show the program's own icon with the button's caption as
// tooltip; the caption itself is left off, except on the batch buttons
// (BatchSave, BatchAbort), which keep it beside the icon. Commands are
// matched by their exact button name ("New"; "new" is no command).

#include "platform/rowkit/CommandStyle.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>

class QObject;
class QWidget;

class CXInterface : public rowkit::CommandStyle {
public:
    // The process's instance.
    static CXInterface &instance();
    // Makes the instance the library's command style.
    static void Install();

    // rowkit::CommandStyle
    QIcon icon(int command) override;
    QString toolTip(int command) override;
    bool keepsCaption(int command) override;

    // Styles a command button the library or a screen made: for a listed
    // command name the button gets its icon, takes its caption as tooltip
    // when it has none, and loses its caption (the batch buttons keep it).
    // Any other name, or an object that is no button, stays as it is.
    void SetCommandProperties(QObject *button, const QString &commandName);

    // The report forms through which the library prints a grid and designs
    // a report. The report windows register their makers; without one the
    // answer is nullptr.
    using FormFactory = std::function<QWidget *()>;
    static void SetReportFormFactory(FormFactory factory);
    static void SetDesignFormFactory(FormFactory factory);
    QWidget *GetReportForm();
    // The design form and the names of its detail and header areas.
    QWidget *GetDesignForm(QString &detailName, QString &headerName);

private:
    QIcon iconByName(const QString &commandName);
    QHash<QString, QIcon> m_icons;
};
