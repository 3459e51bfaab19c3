/*
 * Puts itself in the place of the prompt service while it lives and answers from a queue filled by
 * the answer functions. Each prompt comes in through answer(), which takes the head of the queue
 * or falls back to a dismissal noted as unexpected. The destructor hands the service back and
 * turns the notes nobody acknowledged into a test failure.
 */
#include "support/ScriptedPrompts.h"

#include <QtTest>

namespace testsupport {

using rowkit::Prompts::Answer;
using rowkit::Prompts::Kind;
using rowkit::Prompts::Prompt;

namespace {

const char *kindName(Kind k)
{
    switch (k) {
    case Kind::Message: return "message box";
    case Kind::Input: return "input prompt";
    case Kind::OpenFile: return "open-file dialog";
    case Kind::SaveFile: return "save-file dialog";
    }
    return "prompt";
}

QString describe(const Prompt &p)
{
    return QStringLiteral("%1 \"%2\" (title \"%3\", flags %4)")
        .arg(QString::fromLatin1(kindName(p.kind)), p.text, p.title)
        .arg(p.flags);
}

} // namespace

ScriptedPrompts::ScriptedPrompts()
{
    m_previous = rowkit::Prompts::setScript(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    // Scripts nest: the inner one answers until it ends, then the outer one resumes, so they must
    // end in reverse order.
    rowkit::Prompts::setScript(m_previous);
    // The list only grows between clears, so the acknowledged count is also the index of the first
    // open prompt: with 3 unexpected and 2 acknowledged, one is reported, at index 2.
    if (m_unexpected.size() > m_acknowledged && !QTest::currentTestFailed()) {
        const QString msg = QStringLiteral("%1 unexpected prompt(s); first: %2")
                                .arg(m_unexpected.size() - m_acknowledged)
                                .arg(describe(m_unexpected.at(m_acknowledged)));
        QTest::qFail(qPrintable(msg), __FILE__, __LINE__);
    }
}

ScriptedPrompts &ScriptedPrompts::answerButton(int result)
{
    Queued q;
    q.forMessage = true;
    q.answer.button = result;
    m_answers.enqueue(q);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerButtonAfter(int result, std::function<void()> whileOpen)
{
    Queued q;
    q.forMessage = true;
    q.answer.button = result;
    q.whileOpen = std::move(whileOpen);
    m_answers.enqueue(q);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerText(const QString &text)
{
    Queued q;
    q.forMessage = false;
    q.answer.text = text;
    m_answers.enqueue(q);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerCancel()
{
    Queued q;
    q.forMessage = false;
    q.answer.text = std::nullopt;
    m_answers.enqueue(q);
    return *this;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const Prompt &p : m_prompts)
        out << p.text;
    return out;
}

void ScriptedPrompts::clear()
{
    m_answers.clear();
    m_prompts.clear();
    m_unexpected.clear();
    // Left at its old value, it would hide as many later unexpected prompts.
    m_acknowledged = 0;
}

Answer ScriptedPrompts::answer(const Prompt &prompt)
{
    m_prompts << prompt;
    const bool isMessage = prompt.kind == Kind::Message;
    // Only the head is looked at. A message box that meets a queued text is unexpected, and the
    // text stays for the next input prompt.
    if (!m_answers.isEmpty() && m_answers.head().forMessage == isMessage) {
        // Taken off the queue before whileOpen runs, so a prompt put meanwhile gets the answer
        // after this one.
        const Queued q = m_answers.dequeue();
        if (q.whileOpen)
            q.whileOpen();
        return q.answer;
    }

    m_unexpected << prompt;
    qWarning("Unexpected %s", qPrintable(describe(prompt)));
    Answer cancel;
    cancel.button = rowkit::Prompts::dismissResult(prompt.flags);
    cancel.text = std::nullopt;
    return cancel;
}

} // namespace testsupport
