#pragma once
// Every question the program puts to the user goes through this one service:
// message boxes, the input prompt and the open/save file dialogs. All are laid
// out right to left with Persian button texts.
//
// Message boxes take the Windows message-box flags and return the Windows
// result, the values every screen tests against:
//   buttons (flags & 0x0F): 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore,
//                           3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel
//   icon    (flags & 0xF0): 16 critical, 32 question, 48 exclamation, 64 information
//   default (flags & 0xF00): 0 first button, 256 second, 512 third
//   524288 right alignment and 1048576 right-to-left reading are accepted;
//   every box is right to left anyway.
//   results: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No
//
// Tests replace the whole service with a Script (see tests/support/
// ScriptedPrompts.h): while one is installed no window is shown and every
// prompt is handed to it instead.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace rowkit::Prompts {

enum Flag : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
    MsgBoxRight = 524288,
    MsgBoxRtlReading = 1048576,
};

enum Result : int { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

enum class Kind { Message, Input, OpenFile, SaveFile };

// One question as it was put.
struct Prompt {
    Kind kind = Kind::Message;
    QString text; // message or input prompt; empty for file dialogs
    QString title;
    int flags = 0;        // message boxes only
    QString defaultValue; // input: the default text; file dialogs: the initial path
    QString folder;       // save dialogs: the folder the dialog opens in
    QString filter;       // file dialogs: Qt filter text ("Excel (*.xlsx);;All (*)")
};

// What a script answers: `button` for a message box (a Result value),
// `text` for the input prompt and the file dialogs (nullopt = cancelled).
struct Answer {
    int button = IdCancel;
    std::optional<QString> text;
};

class Script {
public:
    virtual ~Script() = default;
    virtual Answer answer(const Prompt &prompt) = 0;
};

// Installs a script (nullptr removes it); returns the one it replaces.
Script *setScript(Script *script);
Script *script();

// The button of a message box with `flags` that Enter presses: a Result.
int defaultResult(int flags);
// The message box; returns a Result.
int messageBox(const QString &prompt, int flags = OkOnly, const QString &title = {}, QWidget *parent = nullptr);
// The input prompt: the text typed, or nullopt when cancelled.
std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText = {},
                                QWidget *parent = nullptr);
// File dialogs: the chosen path, or empty when cancelled.
QString openFileName(const QString &title, const QString &filter, const QString &initialPath = {},
                     QWidget *parent = nullptr);
QString saveFileName(const QString &title, const QString &filter, const QString &initialPath = {},
                     QWidget *parent = nullptr);

// Save dialogs open in the folder the user last saved into, else in the
// user's documents folder; an initial path that names its folder opens
// there. A chosen file makes its folder the last one. The program keeps
// the last folder per user through the installed store; without one it is
// kept until the program ends.
struct FolderStore {
    std::function<QString()> load;
    std::function<void(const QString &folder)> save;
};
void setFolderStore(FolderStore store);
// The folder the next save dialog without a folder of its own opens in.
QString saveFolder();

// The title of a box or prompt put without one: the program's own name,
// which the program gives at start (unset, such a box has no title).
void setDefaultTitle(const QString &title);

// Whether a prompt is open now (a question waits for the user's answer).
// Timers that reload what the user is looking at wait while one is.
bool isOpen();

// The result of a box closed without a button (Escape): Cancel when it has
// one, No for Yes/No, Abort for Abort/Retry/Ignore, OK for OK alone.
int dismissResult(int flags);

} // namespace rowkit::Prompts
