#pragma once
// The one stand-in for the user in the app tests: answers the question as told, records
// every question and message with the depth of the wait cursor at that moment, and counts
// the passes through the event loop (optionally running a pass of its own).
#include "app/engine/UserDialogs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tallora::testing {

class FakeDialogs : public UserDialogs {
public:
    struct Message {
        QString kind;  // "question", "inform", "error"
        QString text;
        QString caption;
        QString detail;
        int waitDepth;
    };

    explicit FakeDialogs(bool answer = true) : answer_(answer) {}

    bool AskYesNo(const QString& text, const QString& caption) override
    {
        messages.push_back({QStringLiteral("question"), text, caption, QString(), waitDepth});
        return answer_;
    }
    void Inform(const QString& text, const QString& caption, const QString& detail) override
    {
        messages.push_back({QStringLiteral("inform"), text, caption, detail, waitDepth});
    }
    void ShowError(const QString& text, const QString& title, const QString& detail) override
    {
        messages.push_back({QStringLiteral("error"), text, title, detail, waitDepth});
    }
    void ProcessEvents() override
    {
        ++passes;
        if (onPass)
            onPass();
    }
    void BeginWait() override
    {
        ++waitDepth;
        ++waitsBegun;
    }
    void EndWait() override { --waitDepth; }

    // The texts of the messages of one kind, in the order they came.
    QStringList Texts(const QString& kind) const
    {
        QStringList texts;
        for (const Message& message : messages)
            if (message.kind == kind)
                texts << message.text;
        return texts;
    }

    std::vector<Message> messages;
    int waitDepth = 0;
    int waitsBegun = 0;
    int passes = 0;
    // Runs at every pass through the event loop (e.g. the real event loop in window tests).
    std::function<void()> onPass;

private:
    bool answer_;
};

} // namespace tallora::testing
