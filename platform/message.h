// davaro2000 - engineering calculator for process plant design.
// Every failure the program reports goes through ShowMessage: in the program it is a message box
// (messagebox.h installs it), in davaro-calc a line on stderr, in tests a captured text. A message
// may carry a second, informative text (the box shows it under the first); a question asked with
// AskYesNo goes the same way.
#pragma once

#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <utility>

// Where messages go: a function of the text, or of the text and the informative text.
class MessageHandler
{
public:
    MessageHandler() = default;
    template <typename F>
    requires(!std::same_as<F, MessageHandler> && std::invocable<F &, const QString &, const QString &>)
        MessageHandler(F handler)
        : m_handler(std::move(handler))
    {
    }
    template <typename F>
    requires(
        !std::same_as<F,
            MessageHandler> && std::invocable<F &, const QString &> && !std::invocable<F &, const QString &, const QString &>)
        MessageHandler(F handler)
        : m_handler([handler = std::move(handler)](const QString &text, const QString &) mutable { handler(text); })
    {
    }

    explicit operator bool() const { return static_cast<bool>(m_handler); }
    void operator()(const QString &text, const QString &informative = {}) const { m_handler(text, informative); }

private:
    std::function<void(const QString &text, const QString &informative)> m_handler;
};

// Reports a failure to the user. Without an installed handler the text goes to stderr.
void ShowMessage(const QString &text);
// The same with an informative text (what it concerns, such as the table's name).
void ShowMessage(const QString &text, const QString &informative);

// Installs a handler and returns the one it replaces.
MessageHandler SetMessageHandler(MessageHandler handler);

// Asks the user a question that Yes or No answers, No being the default. Without an installed
// handler the answer is No, so nothing is done unasked.
bool AskYesNo(const QString &question);
using QuestionHandler = std::function<bool(const QString &question)>;
QuestionHandler SetQuestionHandler(QuestionHandler handler);

// Captures every message shown while it lives; tests use it instead of modal boxes.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    const QStringList &messages() const { return m_messages; }
    // The informative text of each message, in the same order (empty where it had none).
    const QStringList &informativeTexts() const { return m_informative; }
    QString last() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }
    void clear()
    {
        m_messages.clear();
        m_informative.clear();
    }

private:
    QStringList m_messages;
    QStringList m_informative;
    MessageHandler m_previous;
};

// Answers every question asked while it lives with the answer given, and keeps the questions.
class QuestionCapture
{
public:
    explicit QuestionCapture(bool answer);
    ~QuestionCapture();
    QuestionCapture(const QuestionCapture &) = delete;
    QuestionCapture &operator=(const QuestionCapture &) = delete;

    void SetAnswer(bool answer) { m_answer = answer; }
    const QStringList &questions() const { return m_questions; }

private:
    bool m_answer;
    QStringList m_questions;
    QuestionHandler m_previous;
};
