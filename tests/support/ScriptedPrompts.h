#pragma once
// Replaces the prompt service for one test: no window is shown; every
// message box, input prompt and file dialog takes the next queued answer and
// is recorded. A prompt without a queued answer (or of the wrong kind) is
// unexpected: it is recorded, gets the box's dismiss result (or a cancel),
// is printed as a warning, and fails the running test when the script goes
// out of scope, unless the test called acknowledgeUnexpected().
//
//   testsupport::ScriptedPrompts prompts;
//   prompts.answerButton(rowkit::Prompts::IdYes);
//   ... click ...
//   QCOMPARE(prompts.prompts().size(), 1);
//   QCOMPARE(prompts.prompts().at(0).text, QStringLiteral("..."));

#include "platform/rowkit/Prompts.h"

#include <QList>
#include <QQueue>
#include <functional>

namespace testsupport {

class ScriptedPrompts : public rowkit::Prompts::Script {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    // The next message box returns `result` (rowkit::Prompts::IdYes, ...).
    ScriptedPrompts &answerButton(int result);
    // The same, after running `whileOpen` as if the user took his time:
    // timers, other workstations and screens act while the box is open.
    ScriptedPrompts &answerButtonAfter(int result, std::function<void()> whileOpen);
    // The next input prompt or file dialog returns `text`.
    ScriptedPrompts &answerText(const QString &text);
    // The next input prompt or file dialog is cancelled.
    ScriptedPrompts &answerCancel();

    // Every prompt put so far, in order.
    const QList<rowkit::Prompts::Prompt> &prompts() const { return m_prompts; }
    QStringList texts() const;
    // Prompts that had no fitting queued answer.
    const QList<rowkit::Prompts::Prompt> &unexpected() const { return m_unexpected; }
    bool hadUnexpected() const { return !m_unexpected.isEmpty(); }
    // The test expected the unexpected prompts: no failure at the end.
    void acknowledgeUnexpected() { m_acknowledged = m_unexpected.size(); }
    // Answers queued and not used.
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

    rowkit::Prompts::Answer answer(const rowkit::Prompts::Prompt &prompt) override;

private:
    struct Queued {
        bool forMessage = true;
        rowkit::Prompts::Answer answer;
        std::function<void()> whileOpen;
    };
    rowkit::Prompts::Script *m_previous = nullptr;
    QQueue<Queued> m_answers;
    QList<rowkit::Prompts::Prompt> m_prompts;
    QList<rowkit::Prompts::Prompt> m_unexpected;
    qsizetype m_acknowledged = 0;
};

} // namespace testsupport
