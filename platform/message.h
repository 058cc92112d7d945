// davaro2000 - engineering calculator for process plant design.
// Every failure the program reports goes through ShowMessage: in the program it is a message box
// (messagebox.h installs it), in davaro-calc a line on stderr, in tests a captured text.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

using MessageHandler = std::function<void(const QString &text)>;

// Reports a failure to the user. Without an installed handler the text goes to stderr.
void ShowMessage(const QString &text);

// Installs a handler and returns the one it replaces.
MessageHandler SetMessageHandler(MessageHandler handler);

// Captures every message shown while it lives; tests use it instead of modal boxes.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    const QStringList &messages() const { return m_messages; }
    QString last() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }
    void clear() { m_messages.clear(); }

private:
    QStringList m_messages;
    MessageHandler m_previous;
};
