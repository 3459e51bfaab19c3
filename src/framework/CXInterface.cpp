/*
 * Answers the library's questions about command icons, captions and report forms. Library calls
 * arrive with a command number, which is turned into a name; from there they share iconByName and
 * its cache with the buttons that screens style by name. The form makers are kept outside the
 * instance, in function statics that the static setters fill.
 */
#include "framework/CXInterface.h"

#include "framework/CommandIcons.h"

#include <QAbstractButton>

namespace {

CXInterface::FormFactory &reportFormFactory()
{
    // Made at first use, so a maker can be registered even while other static objects are still
    // being set up.
    static CXInterface::FormFactory f;
    return f;
}

CXInterface::FormFactory &designFormFactory()
{
    static CXInterface::FormFactory f;
    return f;
}

bool isBatch(const QString &commandName)
{
    return commandName == QLatin1String("BatchSave") || commandName == QLatin1String("BatchAbort");
}

} // namespace

CXInterface &CXInterface::instance()
{
    static CXInterface i;
    return i;
}

void CXInterface::Install()
{
    rowkit::setCommandStyle(&instance());
}

QIcon CXInterface::iconByName(const QString &commandName)
{
    const QString name = CommandIcons::IconName(commandName);
    if (name.isEmpty())
        return {};
    auto it = m_icons.find(name);
    // Cached by icon name, so commands that share an icon load it once.
    if (it == m_icons.end())
        it = m_icons.insert(name, CommandIcons::Icon(name));
    return *it;
}

QIcon CXInterface::icon(int command)
{
    return iconByName(rowkit::commandName(command));
}

QString CXInterface::toolTip(int command)
{
    return rowkit::commandCaption(command);
}

bool CXInterface::keepsCaption(int command)
{
    return isBatch(rowkit::commandName(command));
}

void CXInterface::SetCommandProperties(QObject *object, const QString &commandName)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button)
        return;
    const QIcon i = iconByName(commandName);
    // Without an icon the caption stays, or the button would be blank.
    if (i.isNull())
        return;
    button->setIcon(i);
    // Has to come before the caption is cleared, since the tooltip is taken from it.
    if (button->toolTip().isEmpty())
        button->setToolTip(button->text());
    if (!isBatch(commandName))
        button->setText(QString());
}

void CXInterface::SetReportFormFactory(FormFactory factory)
{
    reportFormFactory() = std::move(factory);
}

void CXInterface::SetDesignFormFactory(FormFactory factory)
{
    designFormFactory() = std::move(factory);
}

QWidget *CXInterface::GetReportForm()
{
    // The first pair of parentheses fetches the stored maker, the second calls it.
    return reportFormFactory() ? reportFormFactory()() : nullptr;
}

QWidget *CXInterface::GetDesignForm(QString &detailName, QString &headerName)
{
    QWidget *form = designFormFactory() ? designFormFactory()() : nullptr;
    // Without a form the caller's two strings keep their old values.
    if (form) {
        detailName = QStringLiteral("picDetail");
        headerName = QStringLiteral("picHeader");
    }
    return form;
}
