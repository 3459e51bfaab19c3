#include "platform/rowkit/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

namespace rowkit::Prompts {

namespace {

Script *g_script = nullptr;

const char *const ResultProperty = "windowsResult";

struct ButtonDef {
    int result;
    QMessageBox::ButtonRole role;
};

QString buttonText(int result)
{
    switch (result) {
    case IdOk: return QStringLiteral("تاييد");
    case IdCancel: return QStringLiteral("انصراف");
    case IdAbort: return QStringLiteral("لغو");
    case IdRetry: return QStringLiteral("تلاش مجدد");
    case IdIgnore: return QStringLiteral("ناديده گرفتن");
    case IdYes: return QStringLiteral("بله");
    case IdNo: return QStringLiteral("خير");
    }
    return {};
}

// The buttons of a flag value, in the Windows order.
QList<ButtonDef> buttonsOf(int flags)
{
    using R = QMessageBox::ButtonRole;
    switch (flags & 0x0F) {
    case OkCancel: return {{IdOk, R::AcceptRole}, {IdCancel, R::RejectRole}};
    case AbortRetryIgnore: return {{IdAbort, R::RejectRole}, {IdRetry, R::AcceptRole}, {IdIgnore, R::AcceptRole}};
    case YesNoCancel: return {{IdYes, R::YesRole}, {IdNo, R::NoRole}, {IdCancel, R::RejectRole}};
    case YesNo: return {{IdYes, R::YesRole}, {IdNo, R::NoRole}};
    case RetryCancel: return {{IdRetry, R::AcceptRole}, {IdCancel, R::RejectRole}};
    default: return {{IdOk, R::AcceptRole}};
    }
}

QMessageBox::Icon iconOf(int flags)
{
    // A box that asks Yes or No is a question, whatever icon its flags name.
    const int buttons = flags & 0x0F;
    if (buttons == YesNo || buttons == YesNoCancel)
        return QMessageBox::Question;
    switch (flags & 0xF0) {
    case Critical: return QMessageBox::Critical;
    case Question: return QMessageBox::Question;
    case Exclamation: return QMessageBox::Warning;
    case Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// A prompt's parent: the given widget, else the active window, else the
// program's main window; the prompt is centred on that parent's window (on the
// screen when there is none).
QWidget *parentOr(QWidget *parent)
{
    if (parent)
        return parent;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

// Makes a message box wide enough for its whole title: the title's text and
// room for the frame's icon and buttons beside it. The box takes its width
// from its layout, so a spacer in an empty row of its own sets the least.
void fitTitle(QMessageBox &box)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true); // window managers often draw titles in bold
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 6 * metrics.height();
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

QString g_sessionFolder; // the last folder while no store is installed
QString g_defaultTitle;  // the title of a box put without one

QString titleOr(const QString &title)
{
    return title.isEmpty() ? g_defaultTitle : title;
}

FolderStore &folderStore()
{
    static FolderStore store;
    return store;
}

// A save dialog's start: the initial path when it names its folder, else its
// name (if any) in the last folder or the documents folder.
QString startPath(const QString &initialPath, QString *folder)
{
    const QFileInfo given(initialPath);
    if (!initialPath.isEmpty() && (given.isAbsolute() || initialPath.contains(u'/') || initialPath.contains(u'\\'))) {
        *folder = given.isDir() ? given.absoluteFilePath() : given.absolutePath();
        return initialPath;
    }
    *folder = saveFolder();
    return initialPath.isEmpty() ? *folder : QDir(*folder).filePath(initialPath);
}

void rememberFolder(const QString &chosen)
{
    if (chosen.isEmpty())
        return;
    const QString folder = QFileInfo(chosen).absolutePath();
    if (folderStore().save)
        folderStore().save(folder);
    else
        g_sessionFolder = folder;
}

QString fileDialog(Kind kind, const QString &title, const QString &filter, const QString &initialPath, QWidget *parent)
{
    QString folder;
    const QString start = kind == Kind::SaveFile ? startPath(initialPath, &folder) : initialPath;
    if (g_script) {
        Prompt p;
        p.kind = kind;
        p.title = title;
        p.defaultValue = initialPath;
        p.folder = folder;
        p.filter = filter;
        const QString chosen = g_script->answer(p).text.value_or(QString());
        if (kind == Kind::SaveFile)
            rememberFolder(chosen);
        return chosen;
    }
    QFileDialog dlg(parentOr(parent), title, start, filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog); // the native dialog ignores the layout direction
    dlg.setLayoutDirection(Qt::RightToLeft);
    if (kind == Kind::SaveFile) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    dlg.setLabelText(QFileDialog::Reject, buttonText(IdCancel));
    if (dlg.exec() != QDialog::Accepted)
        return {};
    const QString chosen = dlg.selectedFiles().value(0);
    if (kind == Kind::SaveFile)
        rememberFolder(chosen);
    return chosen;
}

} // namespace

Script *setScript(Script *script)
{
    Script *old = g_script;
    g_script = script;
    return old;
}

Script *script()
{
    return g_script;
}

namespace {

int g_open = 0;

// Marks a prompt open for its lifetime.
struct OpenPrompt {
    OpenPrompt() : window(QApplication::activeWindow()), focus(QApplication::focusWidget()) { ++g_open; }
    ~OpenPrompt()
    {
        --g_open;
        // The keyboard goes back where the user was, so that the next
        // command key (Ctrl+S again) reaches his screen.
        if (window && window->isVisible() && !QApplication::activeWindow())
            window->activateWindow();
        if (focus && focus->isVisible() && !QApplication::focusWidget())
            focus->setFocus(Qt::OtherFocusReason);
    }
    OpenPrompt(const OpenPrompt &) = delete;
    OpenPrompt &operator=(const OpenPrompt &) = delete;
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};

} // namespace

bool isOpen()
{
    return g_open > 0;
}

int dismissResult(int flags)
{
    switch (flags & 0x0F) {
    case OkCancel:
    case YesNoCancel:
    case RetryCancel: return IdCancel;
    case AbortRetryIgnore: return IdAbort;
    case YesNo: return IdNo;
    default: return IdOk;
    }
}

int defaultResult(int flags)
{
    const QList<ButtonDef> defs = buttonsOf(flags);
    return defs.value((flags & 0xF00) >> 8, defs.first()).result;
}

void setDefaultTitle(const QString &title)
{
    g_defaultTitle = title;
}

int messageBox(const QString &prompt, int flags, const QString &titleGiven, QWidget *parent)
{
    const OpenPrompt open;
    const QString title = titleOr(titleGiven);
    if (g_script) {
        Prompt p;
        p.kind = Kind::Message;
        p.text = prompt;
        p.title = title;
        p.flags = flags;
        return g_script->answer(p).button;
    }

    QMessageBox box(parentOr(parent));
    box.setLayoutDirection(Qt::RightToLeft);
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    box.setWindowTitle(title);
    box.setIcon(iconOf(flags));

    const QList<ButtonDef> defs = buttonsOf(flags);
    QList<QPushButton *> buttons;
    for (const ButtonDef &d : defs) {
        QPushButton *b = box.addButton(buttonText(d.result), d.role);
        b->setProperty(ResultProperty, d.result);
        buttons.append(b);
        if (d.result == dismissResult(flags))
            box.setEscapeButton(b);
    }
    for (QPushButton *b : buttons)
        if (b->property(ResultProperty).toInt() == defaultResult(flags))
            box.setDefaultButton(b);
    fitTitle(box);

    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    return clicked ? clicked->property(ResultProperty).toInt() : dismissResult(flags);
}

std::optional<QString> inputBox(const QString &prompt, const QString &titleGiven, const QString &defaultText,
                                QWidget *parent)
{
    const OpenPrompt open;
    const QString title = titleOr(titleGiven);
    if (g_script) {
        Prompt p;
        p.kind = Kind::Input;
        p.text = prompt;
        p.title = title;
        p.defaultValue = defaultText;
        return g_script->answer(p).text;
    }
    QInputDialog dlg(parentOr(parent));
    dlg.setLayoutDirection(Qt::RightToLeft);
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(buttonText(IdOk));
    dlg.setCancelButtonText(buttonText(IdCancel));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

QString openFileName(const QString &title, const QString &filter, const QString &initialPath, QWidget *parent)
{
    return fileDialog(Kind::OpenFile, title, filter, initialPath, parent);
}

QString saveFileName(const QString &title, const QString &filter, const QString &initialPath, QWidget *parent)
{
    return fileDialog(Kind::SaveFile, title, filter, initialPath, parent);
}

void setFolderStore(FolderStore store)
{
    folderStore() = std::move(store);
}

QString saveFolder()
{
    const QString last = folderStore().load ? folderStore().load() : g_sessionFolder;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace rowkit::Prompts
