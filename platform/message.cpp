// davaro2000 - engineering calculator for process plant design.
#include "platform/message.h"

#include <QStringList>
#include <cstdio>

namespace {

MessageHandler &CurrentHandler()
{
    static MessageHandler handler;
    return handler;
}

QuestionHandler &CurrentQuestionHandler()
{
    static QuestionHandler handler;
    return handler;
}

} // namespace

void ShowMessage(const QString &text)
{
    ShowMessage(text, QString());
}

void ShowMessage(const QString &text, const QString &informative)
{
    if (const MessageHandler &handler = CurrentHandler()) {
        handler(text, informative);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    if (!informative.isEmpty())
        std::fprintf(stderr, "%s\n", informative.toUtf8().constData());
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

bool AskYesNo(const QString &question)
{
    if (const QuestionHandler &handler = CurrentQuestionHandler())
        return handler(question);
    return false;
}

QuestionHandler SetQuestionHandler(QuestionHandler handler)
{
    QuestionHandler previous = std::move(CurrentQuestionHandler());
    CurrentQuestionHandler() = std::move(handler);
    return previous;
}

MessageCapture::MessageCapture()
{
    m_previous = SetMessageHandler([this](const QString &text, const QString &informative) {
        m_messages.append(text);
        m_informative.append(informative);
    });
}

MessageCapture::~MessageCapture()
{
    SetMessageHandler(std::move(m_previous));
}

QuestionCapture::QuestionCapture(bool answer)
    : m_answer(answer)
{
    m_previous = SetQuestionHandler([this](const QString &question) {
        m_questions.append(question);
        return m_answer;
    });
}

QuestionCapture::~QuestionCapture()
{
    SetQuestionHandler(std::move(m_previous));
}
